// rpg-tool zip list ARCHIVE and rpg-tool zip extract ARCHIVE NAME [--size N].

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Command.h"
#include "CodePage1252.h"
#include "JsonWriter.h"
#include "Messages.h"
#include "Output.h"
#include "RecordErrors.h"
#include "RegularFile.h"
#include "UnitUnzip.h"

namespace {

constexpr int ExitOverCap = 8;

// Refuses an archive that is there but cannot be read as a file (a FIFO, a
// device, a folder, no permission) with the reason that the reader's result
// codes do not carry; an archive is read by seeking in it, so standard input
// is not one.
void CheckReadable(const std::string& Archive)
{
    if (Archive == "-")
        throw TToolError{"an archive is read by seeking in it: give its file name, not standard input"};
    TRegularFile file;
    try {
        if (!file.Open(Archive))
            throw TToolError{"cannot read: No such file or directory", ExitUsage, Archive};
    } catch (const ERecordError& e) {
        throw FileError(Archive, e, ExitUsage);
    }
}

// Fails for FindFirstEntry's results that mean the archive cannot be read.
void CheckArchive(int result, const std::string& archive)
{
    if (result == -1)
        throw TToolError{"cannot read the archive or find its end of central directory record", ExitUsage, archive};
    if (result == -2)
        throw TToolError{"the end of central directory record lies too close to the start", ExitUsage, archive};
}

int RunList(const TArgs& args)
{
    const std::vector<std::string>& files = args.Files(1, "zip list needs one ARCHIVE");
    AddInput(files[0]);
    CheckReadable(files[0]);
    TZipEntry entry;
    int r = FindFirstEntry(files[0], entry);
    CheckArchive(r, files[0]);
    if (r != 0)
        throw TToolError{"the central directory holds no valid entry", 1, files[0]};
    TJsonWriter j;
    for (; r == 0; r = FindNextEntry(entry)) {
        j.Clear();
        j.BeginObject().Key("name").String(entry.FileName).Key("method").Int(entry.Method);
        j.Key("size").Int(entry.Size).Key("compressedSize").Int(entry.CompressedSize).Key("crc").Int(entry.Crc);
        j.Key("headerOffset").Int(entry.HeaderOffset).Key("time").Int(entry.Time);
        j.Key("attributes").Int(entry.Attributes).Key("flags").Int(entry.Flags).EndObject();
        PrintStdout(j.Text() + "\n");
    }
    return ExitOk;
}

std::string UpperAscii(std::string text)
{
    // Bytes outside a to z stay as they are, whatever the locale, so UTF-8 sequences survive: 'd'
    // (100) becomes 100 - 97 + 65 = 68, 'D'.
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return text;
}

// True when the entry is the one named on the command line: the names are
// compared ignoring the case of a to z, NAME being either the entry's code
// page 1252 bytes or their UTF-8 form (as zip list shows them), with '/' or
// '\\' between folders.
bool SameName(const char* entryName, const std::string& wanted)
{
    const std::string name = UpperAscii(entryName);
    return name == wanted || UpperAscii(Utf8FromCp1252(entryName)) == wanted;
}

int RunExtract(const TArgs& args)
{
    const bool sized = args.IsSet("size");
    const std::string sizeText = args.Value("size");
    const std::vector<std::string>& files = args.Files(2, "zip extract needs ARCHIVE and NAME");
    AddInput(files[0]);
    long long size = 0;
    if (sized) {
        size = ParseInteger(sizeText, "size");
        if (size < 0 || size > INT32_MAX)
            throw TToolError{"bad size: " + sizeText};
    }

    std::string wanted = UpperAscii(files[1]);
    for (char& c : wanted)
        if (c == '/')
            c = '\\';
    CheckReadable(files[0]);
    TZipEntry entry;
    int r = FindFirstEntry(files[0], entry);
    CheckArchive(r, files[0]);
    bool found = false;
    for (; r == 0; r = FindNextEntry(entry)) {
        if (SameName(entry.FileName, wanted)) {
            found = true;
            break;
        }
    }
    CloseEntrySearch(entry);
    if (!found)
        throw TToolError{"no entry named " + files[1], ExitUsage, files[0]};
    if (!sized) {
        if (entry.Size > ArchiveEntryCap)
            throw TToolError{"the entry " + files[1] + " holds " + std::to_string(entry.Size) + " bytes, more than the " +
                                 std::to_string(ArchiveEntryCap >> 20) + " MiB extracted unless --size asks for them",
                             ExitOverCap, files[0]};
        size = entry.Size;
    }

    // Left uninitialised: only the bytes the extraction stores are written out.
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[size_t(size) + 1]);
    int32_t stored = int32_t(size);
    const int result = ExtractToMemory(files[0], buffer.get(), stored, int32_t(entry.HeaderOffset));
    WriteStdout(buffer.get(), size_t(stored));
    if (result != zrOk)
        std::fprintf(stderr, "rpg-tool: %s: %s: %s\n", files[0].c_str(), files[1].c_str(), ZipResultText(result));
    return result;
}

// The space in the name makes "zip" a group: FindCommand in main.cpp matches the two words
// separately and answers "zip --help" with the group's help.
TCommandRegistration list({
    "zip list", "ARCHIVE", "lists the entries of a ZIP archive, as JSON Lines",
    "Prints one JSON object per line per entry of the archive, in central directory order: name (as the reader "
    "delivers it, with backslashes between folders), method, size, compressedSize, crc, headerOffset, time, "
    "attributes and flags.",
    {},
    {{0, "at least one entry was listed"},
     {1, "the central directory holds no valid entry"},
     {2, "the archive cannot be opened or read, has no end-of-central-directory record, or that record lies "
         "less than 46 bytes from the start of the file"}},
    RunList});

TCommandRegistration extract({
    "zip extract", "ARCHIVE NAME [--size N]", "extracts one entry of a ZIP archive to standard output",
    "Finds the first entry whose name equals NAME ignoring letter case (with / or \\ between folders) and "
    "extracts it into a buffer of N bytes; writes the bytes stored to standard output. The exit status is the "
    "extraction's result code.",
    {{"size", "N", "size of the extraction buffer in bytes; without it the entry's uncompressed size (entries over 256 MiB are extracted only with --size)", ""}},
    {{0, "the entry was extracted"},
     {1, "the data does not match its CRC-32"},
     {2, "bad arguments, the archive cannot be read, or no entry has that name"},
     {3, "the data cannot be read"},
     {4, "bad local header or malformed data"},
     {6, "the compression method is not supported"},
     {7, "the entry is encrypted"},
     {ExitOverCap, "without --size, the entry holds more than the 256 MiB extracted by default"}},
    RunExtract});

} // namespace
