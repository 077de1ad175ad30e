// rpg-tool zip list and zip extract: output formats and exit codes.

#include <gtest/gtest.h>

#include <algorithm>

#include "TestFiles.h"
#include "TestZip.h"

namespace {

// Runs the command line tool on sample and freshly built archives and checks its standard output,
// error text and exit code. Listing prints one JSON object per entry with names in UTF-8;
// extraction writes the entry's bytes and exits with the code of the extraction. Exit code 2
// covers what fails before that, such as a missing archive, an unknown name or a bad size. In the
// failures tested, the error text begins with the tool's name.
std::string DataArchive(const std::string& rel)
{
    return TestDataDir() + "/zip/" + rel;
}

std::string Text(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Counts line ends, which equals the number of entries because each object is closed by one.
int CountLines(const std::string& s)
{
    return int(std::count(s.begin(), s.end(), '\n'));
}

TEST(ZipTool, ListPrintsOneJsonObjectPerEntry)
{
    TToolRun run = RunTool({"zip", "list", DataArchive("zip2/shrink.zip")});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Out, "{\"name\":\"FIRST.TXT\",\"method\":1,\"size\":1092,\"compressedSize\":709,\"crc\":580221550,"
                       "\"headerOffset\":0,\"time\":1487712267,\"attributes\":32,\"flags\":0}\n");

    run = RunTool({"zip", "list", DataArchive("made-here/subfolders.zip")});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(CountLines(run.Out), 8);
    // JSON doubles each backslash of the name and the C++ literal doubles it again, hence four per
    // folder.
    EXPECT_NE(run.Out.find("{\"name\":\"tree\\\\docs\\\\notes\\\\note.txt\",\"method\":0,\"size\":22,"), std::string::npos);

    // Names come out as UTF-8.
    TScratchDir dir;
    TTestZip zip;
    // The byte passes through two conversions: 82 in code page 437 becomes E9 in code page 1252,
    // which the tool prints as C3 A9.
    zip.Add("caf\x82.txt", TestBytes("coffee"));  // code page 437 é
    WriteFileBytes(dir.File("names.zip"), zip.Build());
    run = RunTool({"zip", "list", dir.File("names.zip")});
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(run.Out.rfind("{\"name\":\"caf\xC3\xA9.txt\",", 0), 0u) << run.Out;
}

TEST(ZipTool, ListReportsArchivesItCannotList)
{
    TScratchDir dir;
    WriteFileBytes(dir.File("zeros.zip"), std::vector<uint8_t>(5000, 0));
    WriteFileBytes(dir.File("bare.zip"), TTestZip().Build());
    // 100 zeros put the end record far enough from the start to be accepted. The directory is then
    // looked for among zeros, where no header is found, so the exit code is 1 and not 2.
    std::vector<uint8_t> nothing(100, 0);
    const std::vector<uint8_t> end = TTestZip().Build();
    nothing.insert(nothing.end(), end.begin(), end.end());
    WriteFileBytes(dir.File("nothing.zip"), nothing);
    const std::pair<std::string, int> cases[] = {
        {dir.File("missing.zip"), 2},
        {dir.File("zeros.zip"), 2},   // no end of central directory record
        {dir.File("bare.zip"), 2},    // the record less than 46 bytes from the start
        {dir.File("nothing.zip"), 1}, // a directory without a valid entry
    };
    for (const auto& [file, code] : cases) {
        const TToolRun run = RunTool({"zip", "list", file});
        EXPECT_EQ(run.ExitCode, code) << file;
        // Nothing may reach standard output on failure, so a reader of the JSON sees no partial
        // result.
        EXPECT_TRUE(run.Out.empty()) << file;
        EXPECT_EQ(run.Err.rfind("rpg-tool: ", 0), 0u) << file;
    }
}

TEST(ZipTool, ExtractWritesTheStoredBytesAndExitsWithTheResultCode)
{
    const std::string first = Text(ReadFileBytes(DataArchive("zip2/first.txt")));
    TScratchDir dir;
    const std::vector<uint8_t> content = TestBytes(first);
    TTestZip zip;
    zip.Add("bad crc", content, 8).Crc = 1;
    TTestZipEntry& cut = zip.Add("cut", content, 8);
    cut.Compressed = TestDeflate(content);
    // The stream is cut before it is stored, so the archive around it is well formed and the
    // decoder runs out of data within the entry.
    cut.Compressed->resize(100);
    TTestZipEntry& broken = zip.Add("broken", content, 8);
    // The lowest bits of 0xFF mark a final block of type 3, which deflate does not define, so
    // decoding fails at once with 4.
    broken.Compressed = std::vector<uint8_t>(50, 0xFF);  // reserved block type
    zip.Add("caf\x82", TestBytes("coffee"));
    const std::string made = dir.File("made.zip");
    WriteFileBytes(made, zip.Build());

    struct TCase {
        std::string Archive;
        std::vector<std::string> Args;
        int Code;
        std::string Out;
    };
    // Names match regardless of case and of the kind of slash, and the option may stand before or
    // after the name. A size above the entry's 1092 bytes simply gives all of it. The last two
    // cases name the entry that would exit with 3, so their 2 shows that a bad size is rejected
    // before extraction.
    const TCase cases[] = {
        {DataArchive("zip2/implode.zip"), {"FIRST.TXT"}, 0, first},
        {DataArchive("zip2/reduce.zip"), {"first.txt", "--size", "100"}, 0, first.substr(0, 100)},
        {DataArchive("zip2/shrink.zip"), {"--size", "0", "first.txt"}, 0, ""},
        {DataArchive("zip2/shrink.zip"), {"first.txt", "--size", "5000"}, 0, first},
        {DataArchive("made-here/subfolders.zip"), {"tree/docs/notes/note.txt"}, 0, "a note in a subfolder\n"},
        {DataArchive("made-here/subfolders.zip"), {"TREE\\DOCS\\NOTES\\NOTE.TXT"}, 0, "a note in a subfolder\n"},
        {made, {"CAF\xC3\xA9"}, 0, "coffee"},  // the UTF-8 name zip list shows
        {made, {"caf\xE9"}, 0, "coffee"},      // the code page 1252 name
        {made, {"bad crc"}, 1, first},
        {made, {"cut"}, 3, ""},
        {made, {"broken"}, 4, ""},
        {DataArchive("commons-compress/COMPRESS-380.zip"), {"input2"}, 6, ""},
        {DataArchive("sharpcompress/zipcrypto.zip"), {"brown.txt"}, 7, ""},
        {made, {"absent"}, 2, ""},
        {dir.File("missing.zip"), {"x"}, 2, ""},
        {made, {"cut", "--size", "-1"}, 2, ""},
        {made, {"cut", "--size", "lots"}, 2, ""},
    };
    for (const TCase& c : cases) {
        std::vector<std::string> args = {"zip", "extract", c.Archive};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        const TToolRun run = RunTool(args);
        SCOPED_TRACE(c.Args[0]);
        EXPECT_EQ(run.ExitCode, c.Code) << run.Err;
        // With 3 and 4 the amount decoded before the failure is not fixed. After a CRC mismatch,
        // code 1, the full content must still be written.
        if (c.Code != 3 && c.Code != 4) {
            EXPECT_EQ(run.Out, c.Out);  // what was stored before a failure is free
        }
        if (c.Code != 0) {
            EXPECT_EQ(run.Err.rfind("rpg-tool: ", 0), 0u);
        }
    }
}

} // namespace
