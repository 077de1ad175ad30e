// Damaged and hostile entry data: every decoder must end with a result code,
// never read or write outside its buffers, and never report success with
// bytes other than the entry's.

#include <gtest/gtest.h>

#include "TestFiles.h"
#include "TestZip.h"
#include "UnitUnzip.h"

namespace {

// Feeds damaged, shortened and random data to the decoders and checks that each call ends with an
// expected code and stays within its buffer. Samples collects one entry per case, from real
// archives and from two made on the spot, reduced to local header and data so that extraction
// starts at offset 0. The fixture's Extract writes such bytes to a file and decodes them between
// guard bytes. The tests cut or flip the sample data, or replace it with generated bytes, and look
// at the code and the output.
uint16_t Le16(const std::vector<uint8_t>& b, size_t at)
{
    return uint16_t(b[at] | b[at + 1] << 8);
}

// The upper half is widened to unsigned before the shift, so a value of 0x8000 or more there does
// not run into a sign bit.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at)
{
    return Le16(b, at) | uint32_t(Le16(b, at + 2)) << 16;
}

// One entry of a real archive, or of one made here, as the bytes of its
// local header and data alone (so that it starts at offset 0).
struct TSample {
    std::string What;
    std::vector<uint8_t> Bytes;
    size_t DataStart = 0;
    size_t DataLength = 0;
    std::vector<uint8_t> Content;
};

TSample FromArchive(const std::string& rel, uint32_t offset, std::vector<uint8_t> content)
{
    const std::vector<uint8_t> all = ReadFileBytes(TestDataDir() + "/zip/" + rel);
    TSample s;
    s.What = rel;
    // Name and extra lengths stand at 26 and 28 of the local header. A 9-letter name without extra
    // field puts the data at 39. The position is relative to the entry, not to the archive.
    s.DataStart = 30 + Le16(all, offset + 26) + Le16(all, offset + 28);
    // Taken from the local header, so an entry used here must have its real compressed size there
    // and not just in a data descriptor.
    s.DataLength = Le32(all, offset + 18);
    s.Bytes.assign(all.begin() + offset, all.begin() + offset + long(s.DataStart + s.DataLength));
    s.Content = std::move(content);
    return s;
}

std::vector<uint8_t> ExtractWhole(const std::string& archive, const std::string& name, uint32_t& offset)
{
    TZipEntry e;
    for (int r = FindFirstEntry(archive, e); r == 0; r = FindNextEntry(e)) {
        if (name == e.FileName) {
            CloseEntrySearch(e);
            std::vector<uint8_t> data(e.Size);
            int32_t size = int32_t(e.Size);
            // The buffer has the entry's full size, so code 0 includes a matching CRC. That makes
            // these bytes fit to serve as the expected content.
            EXPECT_EQ(ExtractToMemory(archive, data.data(), size, int32_t(e.HeaderOffset)), 0);
            offset = e.HeaderOffset;
            return data;
        }
    }
    ADD_FAILURE() << name;
    return {};
}

std::vector<TSample> Samples()
{
    std::vector<TSample> samples;
    const std::pair<const char*, const char*> real[] = {
        {"zip2/shrink.zip", "FIRST.TXT"},
        {"commons-compress/SHRUNK.ZIP", "TEST2.XML"},
        {"zip2/reduce.zip", "first.txt"},
        {"oldunzip/example-r.zip", "R.BIN"},
        {"defacto2-server/PKZ80B1-SMALL.ZIP", "TEST.GIF"},
        {"zip2/implode.zip", "first.txt"},
        {"commons-compress/imploding-4Kdict-2trees.zip", "HEADER.TXT"},
        {"oldunzip/example-i.zip", "I.BIN"},
    };
    for (const auto& [rel, name] : real) {
        // Filled in by ExtractWhole and needed next by FromArchive, so the two calls must stay in
        // this order.
        uint32_t offset = 0;
        std::vector<uint8_t> content = ExtractWhole(TestDataDir() + "/zip/" + rel, name, offset);
        samples.push_back(FromArchive(rel, offset, std::move(content)));
    }
    std::vector<uint8_t> text;
    for (int i = 0; i < 300; ++i) {
        // The changing number keeps the lines from being identical: the first three have 0, 919
        // and 838.
        const std::string line = "ligne " + std::to_string(i * 7919 % 1000) + " du sc\xE9nario\n";
        text.insert(text.end(), line.begin(), line.end());
    }
    for (uint16_t method : {0, 8}) {
        TTestZip zip;
        zip.Add("made.txt", text, method);
        TSample s;
        s.What = "made here, method " + std::to_string(method);
        s.Bytes = zip.Build();
        // 30 fixed bytes plus the 8 letters of "made.txt".
        s.DataStart = 30 + 8;
        s.DataLength = Le32(s.Bytes, 18);
        // Removes the directory and end record, so that cutting or changing the data acts on the
        // last bytes of the file.
        s.Bytes.resize(s.DataStart + s.DataLength);
        s.Content = text;
        samples.push_back(std::move(s));
    }
    return samples;
}

class ZipHostile : public ::testing::Test {
protected:
    // Extracts the entry at offset 0 of Bytes into a buffer of Capacity bytes
    // guarded on both sides.
    int Extract(const std::vector<uint8_t>& bytes, size_t capacity, std::vector<uint8_t>& out)
    {
        WriteFileBytes(file, bytes);
        // 16 bytes of 0xA5 lie on either side of the capacity, so a write just before or just
        // after the buffer shows up.
        std::vector<uint8_t> guarded(capacity + 32, 0xA5);
        int32_t size = int32_t(capacity);
        const int code = ExtractToMemory(file, guarded.data() + 16, size, 0);
        for (size_t i = 0; i < 16; ++i) {
            EXPECT_EQ(guarded[i], 0xA5);
            EXPECT_EQ(guarded[16 + capacity + i], 0xA5);
        }
        EXPECT_GE(size, 0);
        EXPECT_LE(size_t(size), capacity);
        out.assign(guarded.begin() + 16, guarded.begin() + 16 + std::max(size, 0));
        return code;
    }
    TScratchDir dir;
    // Initialized from dir, which therefore has to be declared first.
    std::string file = dir.File("hostile.zip");
};

TEST_F(ZipHostile, DataCutShortGivesCode3)
{
    for (const TSample& s : Samples()) {
        SCOPED_TRACE(s.What);
        // Tries each length up to 64, then widens the steps by about a 64th of the position: 2 at
        // 64, 11 at 640. Short cuts are covered densely while long samples stay affordable.
        for (size_t keep = 0; keep < s.DataLength; keep += 1 + keep / 64) {
            std::vector<uint8_t> cut(s.Bytes.begin(), s.Bytes.begin() + long(s.DataStart + keep));
            std::vector<uint8_t> out;
            // The buffer asks for the whole content, so no cut can be hidden by stopping early.
            ASSERT_EQ(Extract(cut, s.Content.size(), out), 3) << keep;
        }
    }
}

TEST_F(ZipHostile, CorruptedBytesNeverPassForTheEntry)
{
    for (const TSample& s : Samples()) {
        SCOPED_TRACE(s.What);
        int failures = 0;
        // Every byte of the short samples, evenly spread ones of the long.
        const size_t step = 1 + s.DataLength / 600;
        for (size_t at = 0; at < s.DataLength; at += step) {
            // One flip changes a single bit, the other all eight.
            for (uint8_t flip : {0x01, 0xFF}) {
                std::vector<uint8_t> bad = s.Bytes;
                bad[s.DataStart + at] ^= flip;
                std::vector<uint8_t> out;
                const int code = Extract(bad, s.Content.size(), out);
                // 6 and 7 are not accepted, because the header with its method and flags is left
                // as it was.
                ASSERT_TRUE(code == 0 || code == 1 || code == 3 || code == 4) << at << ": " << code;
                // Success is allowed if the output is still right, since a changed bit may have no
                // effect on the decoded bytes.
                if (code == 0)
                    ASSERT_EQ(out, s.Content) << "success with wrong data, byte " << at;
                else
                    ++failures;
            }
        }
        // There are two tries per position, so this asks for failures in about half of them. With
        // 709 bytes the step is 2, giving 355 positions, 710 tries and a minimum of 355 failures.
        EXPECT_GT(failures, int(s.DataLength / step)); // most damage is noticed
    }
}

TEST_F(ZipHostile, RandomDataEndsWithACodeForEveryMethod)
{
    struct TMethod {
        uint16_t Method;
        uint16_t Flags;
    };
    // Method 6 appears with each combination of flag bits 1 and 2, which select its dictionary
    // size and number of trees.
    const TMethod methods[] = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {6, 2}, {6, 4}, {6, 6}, {8, 0}};
    uint32_t x = 99;
    auto next = [&] { return x = x * 1664525u + 1013904223u; };
    for (const TMethod& m : methods) {
        SCOPED_TRACE(testing::Message() << m.Method << "/" << m.Flags);
        for (int round = 0; round < 60; ++round) {
            std::vector<uint8_t> garbage(next() % 3000);
            // Some streams lean to zeros or ones, which make long codes and runs.
            const uint32_t bias = next() % 3;
            // Combining two random bytes with "and" leaves a bit set one time in four, with "or"
            // three times in four.
            for (uint8_t& b : garbage)
                b = uint8_t(bias == 0 ? next() >> 24 : bias == 1 ? (next() >> 24) & (next() >> 24) : (next() >> 24) | (next() >> 24));
            for (bool streamed : {false, true}) {
                TTestZip zip;
                TTestZipEntry& e = zip.Add("garbage", std::vector<uint8_t>(1), m.Method);
                e.Compressed = garbage;
                e.Flags = m.Flags;
                // 1 MiB is more than the buffer of 200000, so a decoder that keeps producing
                // output is stopped by the buffer and may report 0.
                e.Size = 1 << 20;
                if (streamed) {
                    // Sizes unknown: the decoder may run on to the end of the file.
                    e.Descriptor = TTestZipEntry::DescriptorWithSignature;
                    e.ZeroLocalSizes = true;
                }
                std::vector<uint8_t> out;
                const int code = Extract(zip.Build(), 200000, out);
                EXPECT_TRUE(code == 0 || code == 1 || code == 3 || code == 4) << code;
            }
        }
    }
}

} // namespace
