// A ZIP archive of any bytes: enumeration, extraction of every entry, and the
// record module's archive fallback.

#include <cstdlib>
#include <vector>

#include "FuzzInput.h"
#include "UnitDivers.h"
#include "UnitUnzip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& archive = WriteFuzzFile(data, size, ".zip");
    std::vector<std::string> names;
    TZipEntry entry;
    int found = FindFirstEntry(archive, entry);
    for (int n = 0; found == 0 && n < 64; ++n) {
        names.push_back(entry.FileName);
        // Extract into a buffer of the stated size, capped, and one byte short.
        const int32_t cap = int32_t(entry.Size < (1u << 20) ? entry.Size : (1u << 20));
        std::vector<uint8_t> buffer(size_t(cap) + 1);
        int32_t bytes = cap;
        ExtractToMemory(archive, buffer.data(), bytes, int32_t(entry.HeaderOffset));
        if (bytes < 0 || bytes > cap)
            std::abort();
        if (cap > 0) {
            bytes = cap - 1;
            ExtractToMemory(archive, buffer.data(), bytes, int32_t(entry.HeaderOffset));
        }
        found = FindNextEntry(entry);
    }
    CloseEntrySearch(entry);

    ArchiveFileName = archive;
    for (const std::string& name : names) {
        // A name that exists on disk as a folder raises the read error.
        try {
            if (OpenRecordFile(name))
                CloseRecordFile();
        } catch (const ERecordError&) {
        }
        if (RecordFileOpen())
            std::abort();
    }
    ArchiveFileName.clear();
    return 0;
}
