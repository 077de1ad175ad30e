#pragma once
// ZIP archive reader and the record module's archive fallback.
//
// The reader lists the entries of an archive from its central directory and
// extracts one entry into a memory block of the caller's. It reads the
// methods stored (0), shrunk (1), reduced (2 to 5), imploded (6) and deflated
// (8); other methods and encrypted entries are refused with their result
// code. Archives of more than 4 GiB (ZIP64) are not read.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct TZipSearch;

// One entry of an archive's central directory, filled by FindFirstEntry and
// FindNextEntry. The enumeration state travels with the entry that started
// it; a copy takes the entry's fields only, never the enumeration.
struct TZipEntry {
    uint32_t Time = 0;           // MS-DOS time (low 16 bits) and date (high 16 bits)
    uint32_t Size = 0;           // uncompressed size
    uint32_t CompressedSize = 0;
    uint32_t HeaderOffset = 0;   // offset of the local header in the archive
    uint32_t Crc = 0;
    char FileName[260] = {};     // code page 1252, folders separated by backslashes
    uint16_t Method = 0;
    uint8_t Attributes = 0;      // MS-DOS attributes, 0 for entries made elsewhere
    uint16_t Flags = 0;          // general purpose bit flags

    TZipEntry();
    ~TZipEntry();
    TZipEntry(const TZipEntry& Other);
    TZipEntry& operator=(const TZipEntry& Other);
    TZipEntry(TZipEntry&& Other) noexcept;
    TZipEntry& operator=(TZipEntry&& Other) noexcept;

    // True while an enumeration is open on this entry.
    bool Searching() const { return Search != nullptr; }

private:
    friend int FindFirstEntry(const std::string&, TZipEntry&);
    friend int FindNextEntry(TZipEntry&);
    friend void CloseEntrySearch(TZipEntry&);
    std::unique_ptr<TZipSearch> Search;
};

// Result codes of ExtractToMemory.
enum TZipResult : int {
    zrOk = 0,             // extracted, CRC-32 matches
    zrBadCrc = 1,         // the CRC-32 of the data differs from the stored one
    zrCannotRead = 3,     // the archive cannot be opened, or its data ends too soon
    zrBadHeader = 4,      // bad local header, or malformed compressed data
    zrUnsupported = 6,    // the method is not supported (or the entry needs ZIP64)
    zrEncrypted = 7,      // the entry is encrypted
};

// Methods the reader decodes, as a bit mask over the method numbers.
constexpr uint32_t ZipSupportedMethods = 383;

// Opens ArchiveName, loads its central directory and fills Entry with the
// first entry. 0 when an entry was found; 1 when the central directory holds
// no valid entry; -1 when the archive cannot be opened or read, is empty, has
// no end-of-central-directory record or needs ZIP64; -2 when that record lies
// less than 46 bytes from the start of the file. On every result but 0 the
// enumeration is closed.
int FindFirstEntry(const std::string& ArchiveName, TZipEntry& Entry);
// Fills Entry with the next entry: 0, or 1 after the last one (the enumeration
// is then closed), or -2 when no enumeration is open on Entry.
int FindNextEntry(TZipEntry& Entry);
// Releases the enumeration of Entry; harmless when none is open.
void CloseEntrySearch(TZipEntry& Entry);

// Extracts the entry whose local header starts at HeaderOffset (read as an
// unsigned 32-bit offset) into Buffer, which holds Size bytes; Size receives
// the number of bytes stored. When the entry's stated size is larger than
// Buffer, Buffer receives its first Size bytes and the result is 0; data
// that runs on past a stated size the buffer holds gives 1. Returns a
// TZipResult.
int ExtractToMemory(const std::string& ArchiveName, void* Buffer, int32_t& Size, int32_t HeaderOffset);
// What a TZipResult means, in a few English words.
const char* ZipResultText(int Result);

// The largest entry the archive fallback extracts: the whole entry is held in
// memory.
constexpr uint32_t ArchiveEntryCap = uint32_t(256) << 20;

// Fills Entry with the top-level entry of ArchiveName whose name equals the
// file-name part of FileName (ignoring the case of a to z); false when the
// archive or the entry is missing. Nothing is extracted.
bool FindArchiveEntry(const std::string& ArchiveName, const std::string& FileName, TZipEntry& Entry);

// The bytes of that entry, extracted once into a buffer of the entry's size,
// for the record module to read as the file FileName. Nothing when the
// archive or the entry is missing, the entry is over ArchiveEntryCap (refused
// before anything is inflated) or does not extract cleanly.
std::optional<std::vector<uint8_t>> ArchiveFallback(const std::string& ArchiveName, const std::string& FileName);
// Why the last ArchiveFallback found an entry but returned nothing; empty
// after one that returned its entry or found none.
const std::string& ArchiveFallbackRefusal();
