#include "UnitUnzip.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "RecordErrors.h"
#include "RegularFile.h"
#include "unzip/ZipDecoders.h"
#include "unzip/ZipNames.h"

namespace {

constexpr uint32_t CentralSignature = 0x02014B50;
constexpr uint32_t EndSignature = 0x06054B50;
constexpr uint32_t LocalSignature = 0x04034B50;
constexpr uint32_t DescriptorSignature = 0x08074B50;
constexpr size_t EndRecordSize = 22;
constexpr size_t CentralHeaderSize = 46;
constexpr size_t LocalHeaderSize = 30;
// The end record is looked for backwards in chunks of this size, each one
// overlapping the next by a whole end record.
constexpr size_t SearchChunk = 4096;
// A central directory at least this long is read through a moving window.
constexpr size_t DirectoryWindow = 64000;

uint16_t Le16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

uint32_t Le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// An archive opened read-only, closed with its owner. It is read as any
// input file: a regular file only, no further than its size at open.
class TArchiveFile {
public:
    explicit TArchiveFile(const std::string& Name) { FFile.TryOpen(Name); }
    TArchiveFile(const TArchiveFile&) = delete;
    TArchiveFile& operator=(const TArchiveFile&) = delete;

    TRegularFile& Get() { return FFile; }
    explicit operator bool() const { return FFile.IsOpen(); }
    void Close() { FFile.Close(); }
    // Reads up to Count bytes at Offset; the number read (0 on a failure).
    size_t ReadAt(uint64_t Offset, uint8_t* Dest, size_t Count)
    {
        try {
            return FFile.ReadAt(Offset, Dest, Count);
        } catch (const ERecordError&) {
            return 0;
        }
    }
    bool ReadExactly(uint64_t Offset, uint8_t* Dest, size_t Count) { return ReadAt(Offset, Dest, Count) == Count; }
    // Size of the file at open.
    int64_t FileSize() const { return int64_t(FFile.Size()); }

private:
    TRegularFile FFile;
};

std::string UpperAscii(std::string Text)
{
    for (char& c : Text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return Text;
}

} // namespace

// The loaded central directory of an open enumeration. A short directory is
// held whole and the archive closed; a long one is read through a window
// that is refilled from the archive as the entries go by.
struct TZipSearch {
    TArchiveFile File;
    std::vector<uint8_t> Data;
    size_t Pos = 0;           // the next entry in Data
    size_t End = 0;           // end of the loaded bytes in Data
    uint64_t FileNext = 0;    // archive offset of the first byte not loaded yet
    uint64_t FileEnd = 0;     // archive offset just past the directory

    explicit TZipSearch(const std::string& Name) : File(Name) {}

    // Makes Need bytes from Pos on available; false when the directory ends
    // sooner (or cannot be read).
    bool Ensure(size_t Need)
    {
        if (End - Pos >= Need)
            return true;
        if (!File)
            return false;
        std::memmove(Data.data(), Data.data() + Pos, End - Pos);
        End -= Pos;
        Pos = 0;
        // An entry longer than the window (at most 46 + 3 x 65535 bytes)
        // widens it rather than ending the enumeration.
        if (Need > Data.size())
            Data.resize(Need);
        const size_t wanted = size_t(std::min<uint64_t>(Data.size() - End, FileEnd - FileNext));
        const size_t got = File.ReadAt(FileNext, Data.data() + End, wanted);
        End += got;
        FileNext += got;
        if (got < wanted || FileNext == FileEnd)
            File.Close();
        return End - Pos >= Need;
    }

    // Fills Entry from the central file header at Pos and steps over it;
    // false at the end of the directory or at anything that is not a whole
    // central file header.
    bool Parse(TZipEntry& Entry)
    {
        if (!Ensure(CentralHeaderSize) || Le32(Data.data() + Pos) != CentralSignature)
            return false;
        const uint8_t* h = Data.data() + Pos;
        const size_t nameLength = Le16(h + 28);
        const size_t length = CentralHeaderSize + nameLength + Le16(h + 30) + Le16(h + 32);
        if (!Ensure(length))
            return false;
        h = Data.data() + Pos;
        Entry.Flags = Le16(h + 8);
        Entry.Method = Le16(h + 10);
        Entry.Time = Le32(h + 12);
        Entry.Crc = Le32(h + 16);
        Entry.CompressedSize = Le32(h + 20);
        Entry.Size = Le32(h + 24);
        Entry.HeaderOffset = Le32(h + 42);
        Entry.Attributes = h[5] == 0 ? h[38] : 0;
        ZipNameTo1252(h + CentralHeaderSize, nameLength, (Entry.Flags & 0x0800) != 0, Entry.FileName,
                      sizeof Entry.FileName);
        Pos += length;
        return true;
    }
};

TZipEntry::TZipEntry() = default;
TZipEntry::~TZipEntry() = default;
TZipEntry::TZipEntry(TZipEntry&& Other) noexcept = default;
TZipEntry& TZipEntry::operator=(TZipEntry&& Other) noexcept = default;

TZipEntry::TZipEntry(const TZipEntry& Other)
{
    *this = Other;
}

TZipEntry& TZipEntry::operator=(const TZipEntry& Other)
{
    if (this != &Other) {
        Time = Other.Time;
        Size = Other.Size;
        CompressedSize = Other.CompressedSize;
        HeaderOffset = Other.HeaderOffset;
        Crc = Other.Crc;
        std::memcpy(FileName, Other.FileName, sizeof FileName);
        Method = Other.Method;
        Attributes = Other.Attributes;
        Flags = Other.Flags;
    }
    return *this;
}

int FindFirstEntry(const std::string& ArchiveName, TZipEntry& Entry)
{
    CloseEntrySearch(Entry);
    auto search = std::make_unique<TZipSearch>(ArchiveName);
    TArchiveFile& file = search->File;
    if (!file)
        return -1;
    const int64_t size = file.FileSize();
    if (size <= 0)
        return -1;

    // Backwards through the file for the end record's signature.
    uint8_t chunk[SearchChunk];
    uint64_t start = uint64_t(size) > SearchChunk ? uint64_t(size) - SearchChunk : 0;
    int64_t endRecord = -1;
    uint32_t directoryOffset = 0;
    for (;;) {
        const size_t length = size_t(std::min<uint64_t>(SearchChunk, uint64_t(size) - start));
        if (!file.ReadExactly(start, chunk, length))
            return -1;
        for (size_t i = length >= EndRecordSize ? length - EndRecordSize + 1 : 0; i-- > 0;) {
            if (Le32(chunk + i) == EndSignature) {
                endRecord = int64_t(start + i);
                directoryOffset = Le32(chunk + i + 16);
                break;
            }
        }
        if (endRecord >= 0 || start == 0)
            break;
        start = start > SearchChunk - EndRecordSize ? start - (SearchChunk - EndRecordSize) : 0;
    }
    if (endRecord < 0)
        return -1;
    if (endRecord < int64_t(CentralHeaderSize))
        return -2;
    // The offset of a ZIP64 directory is not in this record.
    if (directoryOffset == UINT32_MAX)
        return -1;

    // The directory runs up to and including the end record's signature.
    const uint64_t directoryEnd = uint64_t(endRecord) + 4;
    if (directoryOffset >= directoryEnd - 4)
        return 1;
    const uint64_t span = directoryEnd - directoryOffset;
    search->Data.resize(size_t(std::min<uint64_t>(span, DirectoryWindow)));
    if (!file.ReadExactly(directoryOffset, search->Data.data(), search->Data.size()))
        return -1;
    search->End = search->Data.size();
    search->FileNext = directoryOffset + search->End;
    search->FileEnd = directoryEnd;
    if (search->FileNext == search->FileEnd)
        file.Close();

    if (!search->Parse(Entry))
        return 1;
    Entry.Search = std::move(search);
    return 0;
}

int FindNextEntry(TZipEntry& Entry)
{
    if (!Entry.Search)
        return -2;
    if (!Entry.Search->Parse(Entry)) {
        CloseEntrySearch(Entry);
        return 1;
    }
    return 0;
}

void CloseEntrySearch(TZipEntry& Entry)
{
    Entry.Search.reset();
}

namespace {

// Extracts the entry at HeaderOffset into Output; a TZipResult. KnownSize,
// when given, is the entry's size from the central directory, for entries
// whose local header leaves the sizes to the data descriptor.
int ExtractEntry(const std::string& ArchiveName, uint32_t HeaderOffset, TZipOutput& Output,
                 uint64_t KnownSize = TZipInput::Unlimited)
{
    TArchiveFile file(ArchiveName);
    if (!file)
        return zrCannotRead;
    uint8_t h[LocalHeaderSize];
    if (!file.ReadExactly(HeaderOffset, h, sizeof h) || Le32(h) != LocalSignature)
        return zrBadHeader;
    const uint16_t flags = Le16(h + 6);
    const uint16_t method = Le16(h + 8);
    const uint32_t crc = Le32(h + 14);
    const uint32_t compressedSize = Le32(h + 18);
    const uint32_t size = Le32(h + 22);
    // Sizes and CRC that follow the data instead (flag bit 3).
    const bool streamed = (flags & 0x0008) != 0 && method != 0 && compressedSize == 0;

    if (method >= 32 || ((ZipSupportedMethods >> method) & 1) == 0)
        return zrUnsupported;
    if (flags & 0x0001)
        return zrEncrypted;
    // Sizes of all ones stand for 64-bit sizes in a ZIP64 extra field.
    if (!streamed && (compressedSize == UINT32_MAX || size == UINT32_MAX))
        return zrUnsupported;

    const uint64_t dataStart = uint64_t(HeaderOffset) + LocalHeaderSize + Le16(h + 26) + Le16(h + 28);
    TZipInput input(file.Get(), dataStart, streamed ? TZipInput::Unlimited : compressedSize);
    TZipWriter writer(Output);
    // The entry's size, when known, bounds the output of the methods that
    // have no end mark.
    const uint64_t declared = streamed ? KnownSize : size;
    TZipStatus status;
    if (method == 0) {
        status = CopyStored(input, writer, compressedSize);
    } else if (method == 8) {
        status = Inflate(input, writer);
    } else {
        TZipWindow window(writer, declared);
        if (method == 1)
            status = Unshrink(input, window);
        else if (method == 6)
            status = Explode(input, window, (flags & 0x0002) != 0, (flags & 0x0004) != 0);
        else
            status = Unreduce(input, window, method - 1u);
        window.Finish();
    }
    // More output came than the destination takes. When the caller asked
    // for fewer bytes than the entry holds, it has them; when the entry was
    // to fit, its data runs on past its size and cannot be the entry's.
    if (writer.Full())
        return declared == TZipInput::Unlimited || writer.Capacity() < declared ? zrOk : zrBadCrc;
    if (status == TZipStatus::InputEnded)
        return zrCannotRead;
    if (status == TZipStatus::Malformed)
        return zrBadHeader;

    uint32_t expected = crc;
    if (flags & 0x0008) {
        // The data descriptor: signature and CRC, or the CRC alone as some
        // writers leave the signature out.
        const uint64_t at = dataStart + (streamed ? input.Consumed() : compressedSize);
        uint8_t d[8];
        const size_t got = file.ReadAt(at, d, sizeof d);
        if (got < 4)
            return zrCannotRead;
        const uint32_t first = Le32(d);
        if (first == DescriptorSignature && first != writer.Crc()) {
            if (got < 8)
                return zrCannotRead;
            expected = Le32(d + 4);
        } else {
            expected = first;
        }
    }
    return writer.Crc() == expected ? zrOk : zrBadCrc;
}

} // namespace

int ExtractToMemory(const std::string& ArchiveName, void* Buffer, int32_t& Size, int32_t HeaderOffset)
{
    const size_t capacity = Buffer != nullptr && Size > 0 ? size_t(Size) : 0;
    TZipBufferOutput output(static_cast<uint8_t*>(Buffer), capacity);
    const int result = ExtractEntry(ArchiveName, uint32_t(HeaderOffset), output);
    Size = int32_t(output.Count());
    return result;
}

bool FindArchiveEntry(const std::string& ArchiveName, const std::string& FileName, TZipEntry& Entry)
{
    if (ArchiveName.empty())
        return false;
    // Only the file-name part is looked for, at the archive's top level.
    const size_t cut = FileName.find_last_of("\\:/");
    const std::string wanted = UpperAscii(cut == std::string::npos ? FileName : FileName.substr(cut + 1));
    if (wanted.empty())
        return false;
    bool found = false;
    for (int r = FindFirstEntry(ArchiveName, Entry); r == 0; r = FindNextEntry(Entry)) {
        if (UpperAscii(Entry.FileName) == wanted) {
            found = true;
            break;
        }
    }
    CloseEntrySearch(Entry);
    return found;
}

const char* ZipResultText(int Result)
{
    switch (Result) {
    case zrOk:
        return "extracted";
    case zrBadCrc:
        return "CRC-32 mismatch";
    case zrCannotRead:
        return "cannot read the data";
    case zrBadHeader:
        return "bad local header or malformed data";
    case zrUnsupported:
        return "method not supported";
    case zrEncrypted:
        return "entry is encrypted";
    default:
        return "extraction failed";
    }
}

namespace {

std::string FallbackRefusal;

} // namespace

const std::string& ArchiveFallbackRefusal()
{
    return FallbackRefusal;
}

std::optional<std::vector<uint8_t>> ArchiveFallback(const std::string& ArchiveName, const std::string& FileName)
{
    FallbackRefusal.clear();
    // An archive that is there but cannot be read as a file is an error of
    // its own, not a missing entry.
    if (!ArchiveName.empty() && !TRegularFile().Open(ArchiveName))
        return std::nullopt;
    TZipEntry entry;
    if (!FindArchiveEntry(ArchiveName, FileName, entry))
        return std::nullopt;
    const std::string where = "entry \"" + std::string(entry.FileName) + "\" of \"" + ArchiveName + "\"";
    if (entry.Size > ArchiveEntryCap) {
        FallbackRefusal = where + " holds " + std::to_string(entry.Size) + " bytes, more than the " +
                          std::to_string(ArchiveEntryCap >> 20) + " MiB an archive entry may hold";
        return std::nullopt;
    }
    // The buffer is sized once from the entry's size; data running on past it
    // makes the extraction fail rather than grow it.
    std::vector<uint8_t> data(entry.Size);
    TZipBufferOutput output(data.data(), data.size());
    const int result = ExtractEntry(ArchiveName, entry.HeaderOffset, output, entry.Size);
    if (result != zrOk) {
        FallbackRefusal = where + ": " + ZipResultText(result);
        return std::nullopt;
    }
    data.resize(output.Count());
    return data;
}
