// Extracting entries: buffers shorter than the entry, the CRC check, data
// descriptors, refused methods and bad local headers.

#include <gtest/gtest.h>

#include "TestFiles.h"
#include "TestZip.h"
#include "UnitUnzip.h"

namespace {

// Checks ExtractToMemory on archives built in the test and on sample archives from the data
// directory. A call needs the offset of an entry's local header, which comes from Find for the
// samples and from Build for the others. Extract wraps the call: it supplies a buffer with a guard
// byte behind it, passes the capacity in and trims the data to the size that comes back. The tests
// then compare the bytes and the code: 0 for success, 1 for a failed check, 3 for missing data or
// archive, 4 for a bad header, 6 for an unsupported method and 7 for encryption.
std::string DataArchive(const std::string& rel)
{
    return TestDataDir() + "/zip/" + rel;
}

// The entry named Name of the archive (its fields; no enumeration).
TZipEntry Find(const std::string& archive, const std::string& name)
{
    TZipEntry e;
    for (int r = FindFirstEntry(archive, e); r == 0; r = FindNextEntry(e)) {
        // Names are compared exactly as delivered, so callers write folders with backslashes and
        // match the case.
        if (name == e.FileName) {
            // Ends the search before returning, since the caller wants the fields alone.
            CloseEntrySearch(e);
            return e;
        }
    }
    // This failure does not stop the test; the caller goes on with whatever the entry holds after
    // the walk.
    ADD_FAILURE() << name << " not in " << archive;
    return e;
}

struct TExtracted {
    // Starts at -1, which no test here expects, so an unset code cannot pass for a result.
    int Code = -1;
    std::vector<uint8_t> Data;
};

// Extracts through a buffer of Capacity bytes (the entry's size by default).
TExtracted Extract(const std::string& archive, uint32_t headerOffset, int32_t capacity)
{
    TExtracted x;
    // One byte more than the capacity is allocated and filled with 0xEE. It reveals a write past
    // the end and gives a real buffer address even when the capacity is 0.
    x.Data.resize(size_t(std::max(capacity, 0)) + 1, 0xEE);
    // The size goes in as the capacity and comes back as the number of bytes stored, which is then
    // checked against both limits.
    int32_t size = capacity;
    x.Code = ExtractToMemory(archive, x.Data.data(), size, int32_t(headerOffset));
    EXPECT_GE(size, 0);
    EXPECT_LE(size, std::max(capacity, 0));
    EXPECT_EQ(x.Data[size_t(std::max(capacity, 0))], 0xEE) << "written past the buffer";
    // Cuts off the guard byte and any unused room, so Data can be compared directly with the
    // expected content.
    x.Data.resize(size_t(size));
    return x;
}

// With the entry's full size as capacity the whole entry fits, so its CRC is checked as well.
TExtracted Extract(const std::string& archive, const TZipEntry& e)
{
    return Extract(archive, e.HeaderOffset, int32_t(e.Size));
}

// Repeated words give the compressor matches to find, while the random byte after each word keeps
// the data from shrinking to nothing. The fixed start value makes the content the same on each
// run.
std::vector<uint8_t> MixedContent(size_t size)
{
    std::vector<uint8_t> data;
    uint32_t x = 7;
    while (data.size() < size) {
        x = x * 1103515245u + 12345u;
        // The literal is split after E9 because the c that follows is a hexadecimal digit and
        // would become part of the escape.
        const std::string word = (x >> 20) % 3 == 0 ? "sc\xE9nario " : (x >> 20) % 3 == 1 ? "d\xE9" "cors\n" : "sprite ";
        data.insert(data.end(), word.begin(), word.end());
        data.push_back(uint8_t(x >> 24));
    }
    // The last word can overshoot, so the surplus is cut to give exactly the requested size.
    data.resize(size);
    return data;
}

class ZipExtract : public ::testing::Test {
protected:
    std::string Write(const TTestZip& zip, std::vector<uint32_t>* offsets = nullptr)
    {
        const std::string file = dir.File("test.zip");
        WriteFileBytes(file, zip.Build(offsets));
        return file;
    }
    TScratchDir dir;
};

TEST_F(ZipExtract, StoredAndDeflatedTwinsGiveTheSameBytes)
{
    // 300000 bytes are many times the 32 KiB that deflate can look back, so the decoder's window
    // has to wrap repeatedly.
    const std::vector<uint8_t> content = MixedContent(300000);
    TTestZip zip;
    zip.Add("stored", content, 0);
    zip.Add("deflated", content, 8);
    // Both empty entries are extracted with capacity 0 and must still succeed. The deflated one
    // has a short stream to decode even though it yields nothing.
    zip.Add("empty stored", {}, 0);
    zip.Add("empty deflated", {}, 8);
    std::vector<uint32_t> offsets;
    const std::string file = Write(zip, &offsets);
    for (size_t i = 0; i < zip.Entries.size(); ++i) {
        TExtracted x = Extract(file, offsets[i], int32_t(zip.Entries[i].Data.size()));
        EXPECT_EQ(x.Code, 0) << i;
        EXPECT_EQ(x.Data, zip.Entries[i].Data) << i;
    }
}

TEST_F(ZipExtract, ShortBufferGetsTheFirstBytesOfEveryMethod)
{
    struct TCase {
        const char* Archive;
        const char* Entry;
    };
    // The number behind a line is the compression method it exercises.
    const TCase cases[] = {
        {"made-here/deflated.zip", "content\\lines.txt"},           // 8
        {"made-here/subfolders.zip", "tree\\docs\\notes\\note.txt"}, // 0
        {"zip2/shrink.zip", "FIRST.TXT"},                           // 1
        {"defacto2-server/PKZ80B1-SMALL.ZIP", "TEST.PCX"},          // 2
        {"defacto2-server/PKZ80B3-SMALL.ZIP", "TEST.PNG"},          // 4
        {"zip2/reduce.zip", "first.txt"},                           // 5
        {"zip2/implode.zip", "first.txt"},                          // 6, 8 KiB, three trees
        {"commons-compress/imploding-4Kdict-2trees.zip", "HEADER.TXT"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Entry);
        const std::string archive = DataArchive(c.Archive);
        const TZipEntry e = Find(archive, c.Entry);
        const TExtracted whole = Extract(archive, e);
        ASSERT_EQ(whole.Code, 0);
        ASSERT_EQ(whole.Data.size(), e.Size);
        // Size 17 also serves as an offset into the whole data below, so an entry used here must
        // have at least 17 bytes. The last size stops one byte short of the end.
        for (uint32_t size : {0u, 1u, 17u, e.Size / 2, e.Size - 1}) {
            const TExtracted part = Extract(archive, e.HeaderOffset, int32_t(size));
            // A buffer that is too short is not an error: the decoder stops when it is full and
            // reports 0.
            EXPECT_EQ(part.Code, 0) << size;
            EXPECT_EQ(part.Data, std::vector<uint8_t>(whole.Data.begin(), whole.Data.begin() + size)) << size;
        }
    }
}

TEST_F(ZipExtract, BufferThatHoldsTheWholeEntryGetsItsCrcChecked)
{
    const std::vector<uint8_t> content = MixedContent(5000);
    for (uint16_t method : {0, 8}) {
        SCOPED_TRACE(method);
        TTestZip zip;
        // Flipping one bit of the right CRC guarantees a mismatch while the data itself stays
        // intact.
        zip.Add("bad crc", content, method).Crc = TestCrc32(content) ^ 1;
        std::vector<uint32_t> offsets;
        const std::string file = Write(zip, &offsets);
        EXPECT_EQ(Extract(file, offsets[0], 4999).Code, 0);  // stopped before the end
        EXPECT_EQ(Extract(file, offsets[0], 5000).Code, 1);
        // Room to spare changes nothing: the check still fails, and all 5000 bytes are delivered
        // along with code 1.
        const TExtracted roomy = Extract(file, offsets[0], 9000);
        EXPECT_EQ(roomy.Code, 1);
        EXPECT_EQ(roomy.Data, content);
    }
    // Data that runs on past the entry's size, into a buffer of that size.
    {
        TTestZip zip;
        // The header promises 4000 bytes but the stream holds 5000. A buffer of 3999 fills up
        // before the end and gives 0; one of 4000 reaches the stated size and must give 1.
        zip.Add("too long", content, 8).Size = 4000;
        std::vector<uint32_t> offsets;
        const std::string file = Write(zip, &offsets);
        EXPECT_EQ(Extract(file, offsets[0], 3999).Code, 0);
        EXPECT_EQ(Extract(file, offsets[0], 4000).Code, 1);
    }
    // No buffer at all for an empty entry.
    TTestZip zip;
    zip.Add("empty", {}, 8);
    std::vector<uint32_t> offsets;
    const std::string file = Write(zip, &offsets);
    // With size 0 a null buffer is accepted, and the size stays 0.
    int32_t size = 0;
    EXPECT_EQ(ExtractToMemory(file, nullptr, size, int32_t(offsets[0])), 0);
    EXPECT_EQ(size, 0);
}

TEST_F(ZipExtract, DataDescriptorsGiveTheCrc)
{
    const std::vector<uint8_t> content = MixedContent(70000);
    struct TCase {
        uint16_t Method;
        TTestZipEntry::TDescriptor Descriptor;
        bool ZeroLocalSizes;
    };
    // Zero local sizes are combined with method 8 alone, because a deflate stream marks its own
    // end. Stored data has no such mark and needs the size from the header.
    const TCase cases[] = {
        {8, TTestZipEntry::DescriptorWithSignature, true},
        {8, TTestZipEntry::DescriptorWithoutSignature, true},
        {8, TTestZipEntry::DescriptorWithSignature, false},
        {8, TTestZipEntry::DescriptorWithoutSignature, false},
        {0, TTestZipEntry::DescriptorWithSignature, false},
        {0, TTestZipEntry::DescriptorWithoutSignature, false},
    };
    for (const TCase& c : cases) {
        for (bool wrongCrc : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.Method << " " << c.Descriptor << " " << c.ZeroLocalSizes << " " << wrongCrc);
            TTestZip zip;
            TTestZipEntry& e = zip.Add("described", content, c.Method);
            e.Descriptor = c.Descriptor;
            e.ZeroLocalSizes = c.ZeroLocalSizes;
            if (wrongCrc)
                e.Crc = TestCrc32(content) + 1;
            // A second entry puts another local header right behind the descriptor, so a
            // descriptor without signature has to be told apart from real following data.
            zip.Add("next", TestBytes("next entry"));
            std::vector<uint32_t> offsets;
            const std::string file = Write(zip, &offsets);
            // The capacity exceeds the 70000 bytes of content, so the end is reached and the
            // descriptor's CRC gets compared.
            const TExtracted x = Extract(file, offsets[0], 100000);
            EXPECT_EQ(x.Code, wrongCrc ? 1 : 0);
            EXPECT_EQ(x.Data, content);
        }
    }
    // The archive ends right after the data: no descriptor to read.
    TTestZip zip;
    TTestZipEntry& e = zip.Add("cut", content, 8);
    e.Descriptor = TTestZipEntry::DescriptorWithSignature;
    e.ZeroLocalSizes = true;
    std::vector<uint8_t> bytes = zip.Build();
    // Keeps the 30-byte header, the 3 letters of the name and the compressed data. Descriptor and
    // directory are gone, and with zero sizes in the header the missing descriptor gives code 3.
    bytes.resize(30 + 3 + TestDeflate(content).size());
    WriteFileBytes(dir.File("cut.zip"), bytes);
    EXPECT_EQ(Extract(dir.File("cut.zip"), 0, 100000).Code, 3);
}

TEST_F(ZipExtract, UnsupportedMethodsAndEncryptedEntriesAreRefused)
{
    struct TCase {
        uint16_t Method;
        uint16_t Flags;
        int Code;
    };
    // Bit 0 of the flags marks encryption. In 7 and 9 it is joined by other bits, which must not
    // hide it: both still give 7.
    const TCase cases[] = {
        {7, 0, 6}, {9, 0, 6}, {10, 0, 6}, {12, 0, 6}, {14, 0, 6}, {18, 0, 6}, {19, 0, 6},
        {31, 0, 6}, {32, 0, 6}, {95, 0, 6}, {97, 0, 6}, {98, 0, 6}, {65535, 0, 6},
        {99, 1, 6},  // an unsupported method is refused before the encryption
        {0, 1, 7}, {1, 1, 7}, {6, 7, 7}, {8, 9, 7},
    };
    TTestZip zip;
    for (const TCase& c : cases) {
        std::string name = "m";
        name += std::to_string(c.Method);
        TTestZipEntry& e = zip.Add(name, TestBytes("some data"), c.Method);
        // Ready-made bytes stand in for compressed data, so the builder needs no compressor for
        // these methods.
        e.Compressed = TestBytes("opaque bytes");
        e.Flags = c.Flags;
    }
    std::vector<uint32_t> offsets;
    const std::string file = Write(zip, &offsets);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const TExtracted x = Extract(file, offsets[i], 100);
        EXPECT_EQ(x.Code, cases[i].Code) << cases[i].Method << " flags " << cases[i].Flags;
        EXPECT_TRUE(x.Data.empty());
    }
}

TEST_F(ZipExtract, BadLocalHeadersAndMissingArchives)
{
    TTestZip zip;
    zip.Add("a", TestBytes("alpha"), 0);
    TTestZipEntry& big = zip.Add("zip64", TestBytes("beta"), 8);
    // This value in a 32-bit size field says that the size is kept elsewhere. Such entries are
    // refused with 6, whichever of the two sizes has it.
    big.CompressedSize = UINT32_MAX;  // the real sizes would be in a ZIP64 extra field
    TTestZipEntry& big2 = zip.Add("zip64 size", TestBytes("gamma"), 0);
    big2.Size = UINT32_MAX;
    std::vector<uint32_t> offsets;
    const std::vector<uint8_t> bytes = zip.Build(&offsets);
    const std::string file = dir.File("test.zip");
    WriteFileBytes(file, bytes);
    // 20 bytes are less than the 30 of a local header's fixed part.
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + 20);
    WriteFileBytes(dir.File("cut.zip"), cut);

    struct TCase {
        const char* What;
        std::string Archive;
        uint32_t Offset;
        int Code;
    };
    // A wrong position within an existing archive gives 4, a missing archive 3. The offset
    // 0x80000000 turns negative when Extract converts it to a signed 32-bit number, and must be
    // refused like one past the end.
    const TCase cases[] = {
        {"good", file, offsets[0], 0},
        {"not at a header", file, offsets[0] + 1, 4},
        {"past the end", file, uint32_t(bytes.size()) + 100, 4},
        {"offset above 2 GiB", file, 0x80000000u, 4},
        {"header cut short", dir.File("cut.zip"), 0, 4},
        {"no such archive", dir.File("missing.zip"), 0, 3},
        {"ZIP64 compressed size", file, offsets[1], 6},
        {"ZIP64 size", file, offsets[2], 6},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Extract(c.Archive, c.Offset, 100).Code, c.Code) << c.What;
}

} // namespace
