#include "HostileFiles.h"

#include <cstring>
#include <zlib.h>

#include "TestZip.h"

namespace {

void Put32(std::vector<uint8_t>& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}

} // namespace

TRecordBytes& TRecordBytes::Section(const std::string& Name)
{
    FBytes.push_back(0);
    FBytes.push_back(uint8_t(Name.size()));
    FBytes.insert(FBytes.end(), Name.begin(), Name.end());
    return *this;
}

TRecordBytes& TRecordBytes::Field(const std::string& Name, const std::vector<uint8_t>& Data)
{
    FBytes.push_back(1);
    Put32(FBytes, uint32_t(Name.size() + Data.size() + 5));
    FBytes.push_back(uint8_t(Name.size()));
    FBytes.insert(FBytes.end(), Name.begin(), Name.end());
    Put32(FBytes, uint32_t(Data.size()));
    FBytes.insert(FBytes.end(), Data.begin(), Data.end());
    return *this;
}

TRecordBytes& TRecordBytes::Word(const std::string& Name, uint16_t Value)
{
    return Field(Name, {uint8_t(Value), uint8_t(Value >> 8)});
}

TRecordBytes& TRecordBytes::Text(const std::string& Name, const std::string& Value)
{
    return Field(Name, std::vector<uint8_t>(Value.begin(), Value.end()));
}

std::vector<uint8_t> ManyMissingFieldsScenario(int OtherFields, int TextureNames)
{
    TRecordBytes r;
    r.Text("TYPE", "SCENARIO").Word("NBR", 1).Section("SCE").Word("NBRTEX", uint16_t(TextureNames));
    for (int i = 0; i < OtherFields; ++i)
        r.Field("A");
    r.Word("TERL", 2).Word("TERH", 2).Field("SURFACE", std::vector<uint8_t>(8, 0));
    return r.Bytes();
}

std::vector<uint8_t> ManyAtomsLibrary(int Decors, int Atoms, int Sprites)
{
    TRecordBytes r;
    r.Word("NBR", uint16_t(Decors)).Word("NBRSPR", uint16_t(Sprites)).Word("NBRTEXT", 0);
    for (int d = 0; d < Decors; ++d) {
        r.Section("D").Field("NBR", {uint8_t(Atoms)});
        for (int a = 0; a < Atoms; ++a)
            r.Section("");
    }
    for (int s = 0; s < Sprites; ++s)
        r.Section("").Field("BIN");
    return r.Bytes();
}

std::vector<uint8_t> ZerosArchive(const std::string& Name, uint64_t Size)
{
    // After a full flush Deflate refers to nothing before it, so the piece
    // that packs one MiB of zeros can be repeated as often as needed; the rest
    // and the final block follow. Level 9 packs zeros about 1,000 to 1.
    constexpr size_t Piece = size_t(1) << 20;
    const std::vector<uint8_t> zeros(Piece, 0);
    std::vector<uint8_t> out(Piece), compressed;
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    auto pack = [&](size_t count, int flush) {
        z.next_in = const_cast<Bytef*>(zeros.data());
        z.avail_in = uInt(count);
        z.next_out = out.data();
        z.avail_out = uInt(out.size());
        deflate(&z, flush);
        return std::vector<uint8_t>(out.data(), out.data() + (out.size() - z.avail_out));
    };
    const uint64_t pieces = Size / Piece;
    if (pieces > 0) {
        const std::vector<uint8_t> piece = pack(Piece, Z_FULL_FLUSH);
        for (uint64_t i = 0; i < pieces; ++i)
            compressed.insert(compressed.end(), piece.begin(), piece.end());
    }
    const std::vector<uint8_t> rest = pack(size_t(Size % Piece), Z_FINISH);
    compressed.insert(compressed.end(), rest.begin(), rest.end());
    deflateEnd(&z);

    // The CRC-32 of the zeros, doubled up from one piece.
    uLong crc = crc32(0, nullptr, 0), pieceCrc = crc32(0, zeros.data(), uInt(Piece));
    uint64_t done = 0; // pieces summed into crc
    for (int bit = 63; bit >= 0; --bit) {
        if (done) {
            crc = crc32_combine(crc, crc, z_off_t(done * Piece));
            done *= 2;
        }
        if ((pieces >> bit) & 1) {
            crc = crc32_combine(crc, pieceCrc, z_off_t(Piece));
            done += 1;
        }
    }
    crc = crc32_combine(crc, crc32(0, zeros.data(), uInt(Size % Piece)), z_off_t(Size % Piece));

    TTestZip zip;
    TTestZipEntry& entry = zip.Add(Name, {}, 8);
    entry.Compressed = std::move(compressed);
    entry.Size = uint32_t(Size);
    entry.Crc = uint32_t(crc);
    return zip.Build();
}
