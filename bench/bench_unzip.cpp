// Deflate extraction of a 64 MiB entry through ExtractToMemory, against
// zlib inflating the same Deflate stream from memory in the same run: alone
// (the floor), and as a gzip member, where zlib also checks the CRC-32 that
// ExtractToMemory must compute. Goal: ExtractToMemory within 1.1 x zlib.
// The CRC-32 alone, ours against zlib's table, shows where that cost went.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>
#include <zlib.h>

#include "BenchStats.h"
#include "UnitUnzip.h"
#include "unzip/ZipCrc.h"

namespace {

// Equals 67,108,864 bytes, which fits the int32_t, uint32_t and uInt values it is cast to further
// down.
constexpr size_t EntrySize = size_t(64) << 20;

// Appends the low byte first, the order that both ZIP and gzip use. Put32 builds on it, so
// 0x04034B50 comes out as 50 4B 03 04.
void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Text-like content: words of a small vocabulary with numbers between them,
// which deflates to about a fifth of its size.
std::vector<uint8_t> Content()
{
    // The literal with "cors" is split in two because a hex escape takes every hex digit after it:
    // unsplit, the c would be read as part of \xE9.
    static const char* const words[] = {"le ", "sc\xE9nario ", "d\xE9" "cors ", "sprite ", "texture ", "action ",
                                        "bruitage ", "porte ", "for\xEAt ", "ch\xE2teau ", "\n", "12 ", "340 "};
    std::vector<uint8_t> data;
    data.reserve(EntrySize);
    // The fixed seed gives the same content in every run, so results can be compared between runs.
    uint32_t x = 1;
    while (data.size() < EntrySize) {
        x = x * 1103515245u + 12345u;
        // The index comes from the upper bits, since the low bits of such a generator repeat after
        // short periods.
        const char* w = words[(x >> 16) % std::size(words)];
        data.insert(data.end(), w, w + std::strlen(w));
        if (((x >> 8) & 7) == 0)
            data.push_back(uint8_t('0' + (x >> 20) % 10));
    }
    // The last word may run past the end; the cut makes the content exactly EntrySize long.
    data.resize(EntrySize);
    return data;
}

struct TFixture {
    std::vector<uint8_t> Deflated;  // raw Deflate stream of the content
    std::vector<uint8_t> Gzip;      // the same stream as a gzip member
    std::string Archive;            // a ZIP file holding it as one entry
    uint32_t Crc = 0;

    TFixture()
    {
        const std::vector<uint8_t> content = Content();
        Crc = uint32_t(crc32_z(0, content.data(), content.size()));
        z_stream z{};
        // Negative window bits give a bare Deflate stream without header or checksum, which can
        // then be wrapped by hand as gzip and as ZIP.
        deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        // With deflateBound's worst-case size, the single Z_FINISH call below has room for the
        // whole stream.
        Deflated.resize(deflateBound(&z, uLong(content.size())));
        z.next_in = const_cast<Bytef*>(content.data());
        z.avail_in = uInt(content.size());
        z.next_out = Deflated.data();
        z.avail_out = uInt(Deflated.size());
        deflate(&z, Z_FINISH);
        Deflated.resize(z.total_out);
        deflateEnd(&z);

        // A gzip header without optional fields, then the stream, then the CRC-32 and the
        // uncompressed length, which zlib checks when it inflates.
        Gzip = {0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 3};
        Gzip.insert(Gzip.end(), Deflated.begin(), Deflated.end());
        Put32(Gzip, Crc);
        Put32(Gzip, uint32_t(content.size()));

        std::vector<uint8_t> zip;
        const std::string name = "big.txt";
        // The local header can carry the CRC and both sizes because they are already known, so no
        // data descriptor follows the stream.
        Put32(zip, 0x04034B50);
        for (uint32_t v : {20u, 0u, 8u})
            Put16(zip, v);
        Put32(zip, 0);
        Put32(zip, Crc);
        Put32(zip, uint32_t(Deflated.size()));
        Put32(zip, uint32_t(content.size()));
        Put16(zip, uint32_t(name.size()));
        Put16(zip, 0);
        zip.insert(zip.end(), name.begin(), name.end());
        zip.insert(zip.end(), Deflated.begin(), Deflated.end());
        // Taken before the central directory is written, because the end record must give its
        // offset: 30 header bytes, 7 for the name, then the stream.
        const uint32_t directory = uint32_t(zip.size());
        Put32(zip, 0x02014B50);
        for (uint32_t v : {20u, 20u, 0u, 8u})
            Put16(zip, v);
        Put32(zip, 0);
        Put32(zip, Crc);
        Put32(zip, uint32_t(Deflated.size()));
        Put32(zip, uint32_t(content.size()));
        for (uint32_t v : {uint32_t(name.size()), 0u, 0u, 0u, 0u})
            Put16(zip, v);
        Put32(zip, 0);
        // The local header's offset, zero because the archive starts with it.
        Put32(zip, 0);
        zip.insert(zip.end(), name.begin(), name.end());
        // One entry of 46 fixed bytes and a 7-byte name, so 53.
        const uint32_t directorySize = uint32_t(zip.size()) - directory;
        Put32(zip, 0x06054B50);
        for (uint32_t v : {0u, 0u, 1u, 1u})
            Put16(zip, v);
        Put32(zip, directorySize);
        Put32(zip, directory);
        Put16(zip, 0);

        // The process id keeps two runs at the same time from sharing a file.
        Archive = (std::filesystem::temp_directory_path() / ("bench-unzip-" + std::to_string(::getpid()) + ".zip")).string();
        std::FILE* f = std::fopen(Archive.c_str(), "wb");
        // The order matters: fclose is reached only after a full write, and its result counts
        // because buffered bytes may fail only then.
        if (!f || std::fwrite(zip.data(), 1, zip.size(), f) != zip.size() || std::fclose(f) != 0) {
            std::fprintf(stderr, "cannot write %s\n", Archive.c_str());
            std::exit(1);
        }
    }
    ~TFixture() { std::remove(Archive.c_str()); }
};

// Built on the first call, which the benchmarks make before their timed loops, so compression and
// file writing are not measured.
TFixture& Fixture()
{
    static TFixture fixture;
    return fixture;
}

// The destination, its pages touched once so that no run pays for them.
std::vector<uint8_t>& Output()
{
    // The spare byte lets a stream longer than EntrySize show up in total_out.
    static std::vector<uint8_t> out(EntrySize + 1, 1);
    return out;
}

// The sign and size of windowBits choose the framing: -15 for the raw stream, 31 for gzip with its
// CRC check. Setup and teardown of the zlib state are inside the timed loop.
void Inflate(benchmark::State& state, const std::vector<uint8_t>& stream, int windowBits)
{
    std::vector<uint8_t>& out = Output();
    for (auto _ : state) {
        z_stream z{};
        inflateInit2(&z, windowBits);
        z.next_in = const_cast<Bytef*>(stream.data());
        z.avail_in = uInt(stream.size());
        z.next_out = out.data();
        z.avail_out = uInt(out.size());
        // All input and enough output are supplied at once, so one call must reach Z_STREAM_END; a
        // wrong gzip CRC gives an error instead.
        const int r = inflate(&z, Z_FINISH);
        inflateEnd(&z);
        if (r != Z_STREAM_END || z.total_out != EntrySize)
            state.SkipWithError("zlib failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(EntrySize));
}

void BM_ZlibInflate(benchmark::State& state)
{
    Inflate(state, Fixture().Deflated, -MAX_WBITS);
}

void BM_ZlibInflateCheckingCrc(benchmark::State& state)
{
    Inflate(state, Fixture().Gzip, 16 + MAX_WBITS);
}

void BM_ExtractToMemory(benchmark::State& state)
{
    TFixture& fixture = Fixture();
    std::vector<uint8_t>& out = Output();
    for (auto _ : state) {
        // Set again in each pass, because the value is compared after the call.
        int32_t size = int32_t(EntrySize);
        const int r = ExtractToMemory(fixture.Archive, out.data(), size, 0);
        if (r != 0 || size_t(size) != EntrySize)
            state.SkipWithError("extraction failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(EntrySize));
}

// Reads whatever Output holds: the extracted content after the earlier benchmarks, or the initial
// ones when a filter runs this alone. The spare byte is left out.
template <typename TCrc32>
void Crc32(benchmark::State& state, TCrc32 crc32)
{
    const std::vector<uint8_t>& data = Output();
    for (auto _ : state)
        benchmark::DoNotOptimize(crc32(0, data.data(), EntrySize));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(EntrySize));
}

void BM_Crc32Zlib(benchmark::State& state)
{
    Crc32(state, [](uint32_t crc, const uint8_t* p, size_t n) { return uint32_t(crc32_z(crc, p, n)); });
}

void BM_Crc32(benchmark::State& state)
{
    Crc32(state, ZipCrc32);
}

// The "min" statistic is reported only when the run uses repetitions.
#define RPG_BENCH(name, seconds) BENCHMARK(name)->Unit(benchmark::kMillisecond)->MinTime(seconds)->ComputeStatistics("min", Fastest)

RPG_BENCH(BM_ZlibInflate, 2);
RPG_BENCH(BM_ZlibInflateCheckingCrc, 2);
RPG_BENCH(BM_ExtractToMemory, 2);
RPG_BENCH(BM_Crc32Zlib, 1);
RPG_BENCH(BM_Crc32, 1);

} // namespace

BENCHMARK_MAIN();
