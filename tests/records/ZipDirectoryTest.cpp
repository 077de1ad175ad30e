// Listing archives: the end record search, the central directory (whole or
// through its moving window) and the fields and names delivered.

#include <gtest/gtest.h>

#include "TestFiles.h"
#include "TestZip.h"
#include "UnitUnzip.h"

namespace {

class ZipDirectory : public ::testing::Test {
protected:
    std::string Write(const std::vector<uint8_t>& bytes, const std::string& name = "test.zip")
    {
        const std::string file = dir.File(name);
        WriteFileBytes(file, bytes);
        return file;
    }
    // Every entry of the archive, or the first non-zero result of the search.
    int List(const std::string& file, std::vector<TZipEntry>& entries)
    {
        entries.clear();
        TZipEntry e;
        int r = FindFirstEntry(file, e);
        for (; r == 0; r = FindNextEntry(e))
            entries.push_back(e);
        EXPECT_FALSE(e.Searching());
        EXPECT_EQ(FindNextEntry(e), -2);
        return r;
    }
    TScratchDir dir;
};

TEST_F(ZipDirectory, FieldsComeFromTheCentralHeaders)
{
    TTestZip zip;
    TTestZipEntry& dos = zip.Add("A.TXT", TestBytes("hello"), 0);
    dos.Time = 0x5A2B3C4D;
    dos.MadeBy = 0x0014;
    dos.ExternalAttributes = 0x00000021;
    TTestZipEntry& unix = zip.Add("b.bin", std::vector<uint8_t>(1000, 7), 8);
    unix.MadeBy = 0x031E;
    unix.ExternalAttributes = 0x81A40020;
    unix.Flags = 0x0002;
    unix.Extra = std::string(20, 'x');
    unix.Comment = "a comment";
    std::vector<uint32_t> offsets;
    const std::string file = Write(zip.Build(&offsets));

    std::vector<TZipEntry> entries;
    ASSERT_EQ(List(file, entries), 1);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_STREQ(entries[0].FileName, "A.TXT");
    EXPECT_EQ(entries[0].Time, 0x5A2B3C4Du);
    EXPECT_EQ(entries[0].Attributes, 0x21);
    EXPECT_EQ(entries[0].Method, 0);
    EXPECT_EQ(entries[0].Size, 5u);
    EXPECT_EQ(entries[0].CompressedSize, 5u);
    EXPECT_EQ(entries[0].Crc, TestCrc32(TestBytes("hello")));
    EXPECT_EQ(entries[0].HeaderOffset, offsets[0]);
    EXPECT_STREQ(entries[1].FileName, "b.bin");
    EXPECT_EQ(entries[1].Attributes, 0); // made on Unix: no MS-DOS attributes
    EXPECT_EQ(entries[1].Method, 8);
    EXPECT_EQ(entries[1].Flags, 0x0002);
    EXPECT_EQ(entries[1].Size, 1000u);
    EXPECT_EQ(entries[1].CompressedSize, TestDeflate(std::vector<uint8_t>(1000, 7)).size());
    EXPECT_EQ(entries[1].HeaderOffset, offsets[1]);
}

TEST_F(ZipDirectory, NamesAreDeliveredInCodePage1252WithBackslashes)
{
    struct TCase {
        std::string Stored;
        uint16_t Flags;
        std::string Delivered;
    };
    const TCase cases[] = {
        {"dir/sub/file.txt", 0, "dir\\sub\\file.txt"},
        {"tree/", 0, "tree\\"},
        {"\x80\x81\x82\x9B\xE1\x9F", 0, "\xC7\xFC\xE9\xA2\xDF\x83"},  // Çüé¢ßƒ
        {"\xC9\xCD\xBB\xB3\xC4\xB0\xDB", 0, "+=+|-??"},              // box drawing, shade, block
        {"\xE0\xEC\xF3\xF8\xFA\xFD\xFF", 0, "a8<\xB0\xB7\xB2\xA0"},  // α∞≤°·² no-break space
        {"caf\xC3\xA9", 0, "caf+\xAC"},                               // code page 437, not UTF-8
        {"caf\xC3\xA9 \xE2\x82\xAC \xE2\x9C\x93", 0x0800, "caf\xE9 \x80 ?"}, // UTF-8 flag: é € ✓
        {"bad\xC3(\xFF", 0x0800, "bad?(?"},                           // broken UTF-8
        {"a\xC2\x81z\xC2\x80", 0x0800, "a?z?"},                       // C1 controls, even the ones 1252 keeps
        {std::string(300, 'n'), 0, std::string(259, 'n')},
    };
    TTestZip zip;
    for (const TCase& c : cases)
        zip.Add(c.Stored, TestBytes("x")).Flags = c.Flags;
    std::vector<TZipEntry> entries;
    ASSERT_EQ(List(Write(zip.Build()), entries), 1);
    ASSERT_EQ(entries.size(), std::size(cases));
    for (size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(std::string(entries[i].FileName), cases[i].Delivered) << i;
}

TEST_F(ZipDirectory, EndRecordIsFoundBehindCommentsOfAnyLength)
{
    // The search reads 4096-byte chunks backwards, overlapping by 22 bytes:
    // these lengths put the record at the edges of the first three chunks.
    for (size_t length : {0, 1, 4073, 4074, 4075, 4076, 8147, 8148, 8149, 8150, 65535}) {
        SCOPED_TRACE(length);
        // Enough data before the directory that no chunk is cut at offset 0.
        TTestZip zip;
        zip.Add("only.txt", std::vector<uint8_t>(30000, 'd'));
        for (size_t i = 0; i < length; ++i)
            zip.Comment += char('a' + i % 26);
        std::vector<TZipEntry> entries;
        EXPECT_EQ(List(Write(zip.Build()), entries), 1);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_STREQ(entries[0].FileName, "only.txt");
    }
}

TEST_F(ZipDirectory, ArchivesWithoutUsableDirectoryAreReported)
{
    TTestZip one;
    one.Add("a.txt", TestBytes("aaaa"));
    const std::vector<uint8_t> good = one.Build();
    const std::vector<uint8_t> endRecordAlone = TTestZip().Build();
    // An empty end record (no entries, directory at 0) after some zeros.
    auto at = [](size_t zeros) {
        std::vector<uint8_t> b(zeros + 22, 0);
        b[zeros] = 0x50;
        b[zeros + 1] = 0x4B;
        b[zeros + 2] = 0x05;
        b[zeros + 3] = 0x06;
        return b;
    };
    auto withOffset = [&](uint32_t offset) {
        TTestZip z = one;
        z.DirectoryOffset = offset;
        return z.Build();
    };
    std::vector<uint8_t> cutEnd = good;
    cutEnd.resize(cutEnd.size() - 2);

    struct TCase {
        const char* What;
        std::vector<uint8_t> Bytes;
        int Result;
    };
    const TCase cases[] = {
        {"empty file", {}, -1},
        {"no end record", std::vector<uint8_t>(10000, 0), -1},
        {"end record cut short", cutEnd, -1},
        {"end record alone", endRecordAlone, -2},
        {"end record at 45", at(45), -2},
        {"end record at 46, nothing before", at(46), 1},
        {"directory offset inside the data", withOffset(4), 1},
        {"directory offset past the end record", withOffset(uint32_t(good.size())), 1},
        {"ZIP64 directory offset", withOffset(UINT32_MAX), -1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        std::vector<TZipEntry> entries;
        EXPECT_EQ(List(Write(c.Bytes), entries), c.Result);
        EXPECT_TRUE(entries.empty());
    }
    std::vector<TZipEntry> entries;
    EXPECT_EQ(List(dir.File("missing.zip"), entries), -1);
}

TEST_F(ZipDirectory, EnumerationEndsAtAnythingButAWholeHeader)
{
    TTestZip zip;
    zip.Add("first", TestBytes("1"));
    zip.Add("second", TestBytes("2"));
    const std::vector<uint8_t> good = zip.Build();
    const size_t second = good.size() - 22 - (46 + 6);  // second central header

    std::vector<uint8_t> badSignature = good;
    badSignature[second + 2] = 0x09;
    std::vector<uint8_t> nameTooLong = good;
    nameTooLong[second + 28] = 0xFF;
    nameTooLong[second + 29] = 0xFF;
    for (const auto& bytes : {badSignature, nameTooLong}) {
        std::vector<TZipEntry> entries;
        EXPECT_EQ(List(Write(bytes), entries), 1);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_STREQ(entries[0].FileName, "first");
    }
}

// A deterministic mix of entry header lengths, so that entries cross the
// edges of the 64000-byte window at every kind of position.
TTestZip LongDirectory(size_t count, uint32_t seed)
{
    TTestZip zip;
    uint32_t x = seed;
    for (size_t i = 0; i < count; ++i) {
        x = x * 1103515245u + 12345u;
        TTestZipEntry& e = zip.Add("folder/entry-" + std::to_string(i) + std::string((x >> 16) % 200, 'p'),
                                   TestBytes("entry " + std::to_string(i)));
        e.Extra = std::string((x >> 8) % 64, 'e');
        e.Comment = std::string((x >> 4) % 90, 'c');
    }
    return zip;
}

TEST_F(ZipDirectory, LongDirectoryIsReadThroughTheMovingWindow)
{
    TTestZip zip = LongDirectory(3000, 1);
    // An entry longer than the window itself.
    TTestZipEntry& huge = zip.Entries[1500];
    huge.Extra = std::string(65535, 'E');
    huge.Comment = std::string(65535, 'C');
    std::vector<uint32_t> offsets;
    const std::string file = Write(zip.Build(&offsets));

    std::vector<TZipEntry> entries;
    ASSERT_EQ(List(file, entries), 1);
    ASSERT_EQ(entries.size(), zip.Entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        std::string name = zip.Entries[i].Name.substr(0, 259);
        name[6] = '\\';
        ASSERT_EQ(std::string(entries[i].FileName), name) << i;
        ASSERT_EQ(entries[i].HeaderOffset, offsets[i]) << i;
    }
    for (size_t i : {size_t(0), size_t(1500), size_t(2999)}) {
        char buffer[64];
        int32_t size = sizeof buffer;
        EXPECT_EQ(ExtractToMemory(file, buffer, size, int32_t(entries[i].HeaderOffset)), 0);
        EXPECT_EQ(std::string(buffer, size_t(size)), "entry " + std::to_string(i));
    }
}

TEST_F(ZipDirectory, DirectoriesAroundTheWindowSizeAreListedToTheEnd)
{
    // Two entries, the first one's comment making the directory with the end
    // record's signature (47 + comment + 50 + 4 bytes) just under, at and
    // over the window size.
    for (size_t span : {63999, 64000, 64001}) {
        SCOPED_TRACE(span);
        TTestZip zip;
        zip.Add("n", TestBytes("data")).Comment = std::string(span - 101, 'c');
        zip.Add("last", TestBytes("end"));
        std::vector<TZipEntry> entries;
        EXPECT_EQ(List(Write(zip.Build()), entries), 1);
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_STREQ(entries[1].FileName, "last");
    }
}

TEST_F(ZipDirectory, CopiesAndRestartsLeaveEnumerationsAlone)
{
    TTestZip zip;
    for (const char* name : {"one", "two", "three"})
        zip.Add(name, TestBytes(name));
    const std::string file = Write(zip.Build());

    TZipEntry never;
    CloseEntrySearch(never);
    CloseEntrySearch(never);
    EXPECT_EQ(FindNextEntry(never), -2);

    TZipEntry e;
    ASSERT_EQ(FindFirstEntry(file, e), 0);
    TZipEntry copy = e;
    EXPECT_FALSE(copy.Searching());
    EXPECT_STREQ(copy.FileName, "one");
    ASSERT_EQ(FindNextEntry(e), 0);
    EXPECT_STREQ(e.FileName, "two");
    ASSERT_EQ(FindFirstEntry(file, e), 0);  // starts over
    EXPECT_STREQ(e.FileName, "one");
    TZipEntry moved = std::move(e);
    ASSERT_EQ(FindNextEntry(moved), 0);
    EXPECT_STREQ(moved.FileName, "two");
    CloseEntrySearch(moved);
    EXPECT_EQ(FindNextEntry(moved), -2);
}

} // namespace
