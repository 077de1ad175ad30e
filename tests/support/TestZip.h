#pragma once
// Writes small ZIP archives for tests: stored or deflated entries, or entries
// whose compressed bytes the test supplies, with every header field a test
// may want to set or falsify.

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <zlib.h>

inline uint32_t TestCrc32(const std::vector<uint8_t>& Data)
{
    return uint32_t(crc32_z(0, Data.data(), Data.size()));
}

// Raw Deflate (no zlib header), as ZIP stores it.
inline std::vector<uint8_t> TestDeflate(const std::vector<uint8_t>& Data, int Level = 9)
{
    z_stream z{};
    deflateInit2(&z, Level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::vector<uint8_t> out(deflateBound(&z, uLong(Data.size())) + 16);
    z.next_in = const_cast<Bytef*>(Data.data());
    z.avail_in = uInt(Data.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

inline std::vector<uint8_t> TestBytes(const std::string& Text)
{
    return std::vector<uint8_t>(Text.begin(), Text.end());
}

struct TTestZipEntry {
    enum TDescriptor { NoDescriptor, DescriptorWithSignature, DescriptorWithoutSignature };

    std::string Name;                 // the stored name bytes
    std::vector<uint8_t> Data;        // uncompressed content
    uint16_t Method = 0;              // 0 and 8 are compressed here; others need Compressed
    std::optional<std::vector<uint8_t>> Compressed; // compressed bytes as stored
    uint16_t Flags = 0;
    uint32_t Time = 0x50223086;       // 2020-01-02 06:04:12 in MS-DOS form
    uint16_t MadeBy = 20;             // high byte: host system (0 = MS-DOS)
    uint32_t ExternalAttributes = 0;
    TDescriptor Descriptor = NoDescriptor;
    bool ZeroLocalSizes = false;      // with a descriptor: CRC and sizes 0 in the local header
    std::string LocalExtra, Extra, Comment;
    // Values written instead of the true ones (both headers and descriptor).
    std::optional<uint32_t> Crc, Size, CompressedSize;
};

class TTestZip {
public:
    std::vector<TTestZipEntry> Entries;
    std::string Comment;
    std::optional<uint32_t> DirectoryOffset; // written instead of the true one

    TTestZipEntry& Add(const std::string& Name, const std::vector<uint8_t>& Data, uint16_t Method = 0)
    {
        Entries.emplace_back();
        Entries.back().Name = Name;
        Entries.back().Data = Data;
        Entries.back().Method = Method;
        return Entries.back();
    }

    // The archive; Offsets receives each entry's local header offset.
    std::vector<uint8_t> Build(std::vector<uint32_t>* Offsets = nullptr) const
    {
        std::vector<uint8_t> out, directory;
        std::vector<uint32_t> offsets;
        for (const TTestZipEntry& e : Entries) {
            std::vector<uint8_t> packed = e.Compressed ? *e.Compressed : e.Method == 8 ? TestDeflate(e.Data) : e.Data;
            if (e.Flags & 1 && !e.Compressed)
                packed.insert(packed.begin(), 12, 0x5A); // stands for an encryption header
            const uint32_t crc = e.Crc.value_or(TestCrc32(e.Data));
            const uint32_t size = e.Size.value_or(uint32_t(e.Data.size()));
            const uint32_t csize = e.CompressedSize.value_or(uint32_t(packed.size()));
            const uint16_t flags = uint16_t(e.Flags | (e.Descriptor != TTestZipEntry::NoDescriptor ? 8 : 0));
            const bool zero = e.ZeroLocalSizes;
            offsets.push_back(uint32_t(out.size()));
            Put32(out, 0x04034B50);
            Put16(out, 20);
            Put16(out, flags);
            Put16(out, e.Method);
            Put32(out, e.Time);
            Put32(out, zero ? 0 : crc);
            Put32(out, zero ? 0 : csize);
            Put32(out, zero ? 0 : size);
            Put16(out, uint16_t(e.Name.size()));
            Put16(out, uint16_t(e.LocalExtra.size()));
            PutText(out, e.Name);
            PutText(out, e.LocalExtra);
            out.insert(out.end(), packed.begin(), packed.end());
            if (e.Descriptor == TTestZipEntry::DescriptorWithSignature)
                Put32(out, 0x08074B50);
            if (e.Descriptor != TTestZipEntry::NoDescriptor) {
                Put32(out, crc);
                Put32(out, csize);
                Put32(out, size);
            }

            Put32(directory, 0x02014B50);
            Put16(directory, e.MadeBy);
            Put16(directory, 20);
            Put16(directory, flags);
            Put16(directory, e.Method);
            Put32(directory, e.Time);
            Put32(directory, crc);
            Put32(directory, csize);
            Put32(directory, size);
            Put16(directory, uint16_t(e.Name.size()));
            Put16(directory, uint16_t(e.Extra.size()));
            Put16(directory, uint16_t(e.Comment.size()));
            Put16(directory, 0); // disk number
            Put16(directory, 0); // internal attributes
            Put32(directory, e.ExternalAttributes);
            Put32(directory, offsets.back());
            PutText(directory, e.Name);
            PutText(directory, e.Extra);
            PutText(directory, e.Comment);
        }
        const uint32_t directoryOffset = DirectoryOffset.value_or(uint32_t(out.size()));
        out.insert(out.end(), directory.begin(), directory.end());
        Put32(out, 0x06054B50);
        Put16(out, 0);
        Put16(out, 0);
        Put16(out, uint16_t(Entries.size()));
        Put16(out, uint16_t(Entries.size()));
        Put32(out, uint32_t(directory.size()));
        Put32(out, directoryOffset);
        Put16(out, uint16_t(Comment.size()));
        PutText(out, Comment);
        if (Offsets)
            *Offsets = offsets;
        return out;
    }

private:
    static void Put16(std::vector<uint8_t>& Out, uint16_t V)
    {
        Out.push_back(uint8_t(V));
        Out.push_back(uint8_t(V >> 8));
    }
    static void Put32(std::vector<uint8_t>& Out, uint32_t V)
    {
        Put16(Out, uint16_t(V));
        Put16(Out, uint16_t(V >> 16));
    }
    static void PutText(std::vector<uint8_t>& Out, const std::string& S) { Out.insert(Out.end(), S.begin(), S.end()); }
};
