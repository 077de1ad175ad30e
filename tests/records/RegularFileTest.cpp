// Every file the core reads is opened as a regular file or refused by name:
// the record reader, the ZIP reader and the archive fallback on FIFOs,
// devices, sockets, folders and links to them.

#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

#include "RecordErrors.h"
#include "RegularFile.h"
#include "TestFiles.h"
#include "UnitDivers.h"
#include "UnitUnzip.h"

namespace {

// A reader that waits on a FIFO or reads a device without end would hold the
// test: it is stopped by the alarm instead, which fails it.
struct TWatchdog {
    TWatchdog() { ::alarm(30); }
    ~TWatchdog() { ::alarm(0); }
};

TEST(RegularFile, ReadsNoFurtherThanTheSizeAtOpen)
{
    TScratchDir dir;
    const std::string file = dir.File("grows.dec");
    WriteFileBytes(file, std::vector<uint8_t>(100, 7));
    TRegularFile f;
    ASSERT_TRUE(f.Open(file));
    EXPECT_EQ(f.Size(), 100u);
    // Another program appends meanwhile: the read stops where the file ended.
    {
        std::vector<uint8_t> more = ReadFileBytes(file);
        more.resize(300, 9);
        WriteFileBytes(file, more);
    }
    EXPECT_EQ(f.ReadAll(), std::vector<uint8_t>(100, 7));
    uint8_t buffer[64];
    EXPECT_EQ(f.ReadAt(90, buffer, sizeof buffer), 10u);
    EXPECT_EQ(f.ReadAt(100, buffer, sizeof buffer), 0u);
    EXPECT_EQ(f.ReadAt(uint64_t(1) << 62, buffer, sizeof buffer), 0u);
}

TEST(RegularFile, AMissingNameIsNotAnError)
{
    TScratchDir dir;
    ASSERT_EQ(::symlink("nowhere", dir.File("dangling").c_str()), 0);
    for (const std::string& name : {dir.File("missing"), dir.File("dangling"), dir.File("missing/below")}) {
        SCOPED_TRACE(name);
        TRegularFile f;
        EXPECT_FALSE(f.Open(name));
        EXPECT_EQ(f.TryOpen(name), TOpenResult::Missing);
        EXPECT_FALSE(OpenRecordFile(name));
    }
    EXPECT_THROW(ReadRegularFile(dir.File("missing")), EReadError);
}

// Whatever stands under the name, each reader refuses it at once, naming it.
TEST(RegularFile, EveryReaderRefusesWhatIsNotARegularFile)
{
    const TWatchdog watchdog;
    using TReader = std::function<void(const std::string& Path)>;
    struct Case {
        const char* Name;
        TReader Read;
    };
    const std::vector<Case> readers = {
        {"TRegularFile::Open", [](const std::string& Path) { TRegularFile().Open(Path); }},
        {"ReadRegularFile", [](const std::string& Path) { ReadRegularFile(Path); }},
        {"OpenRecordFile", [](const std::string& Path) { OpenRecordFile(Path); }},
        {"archive fallback",
         [](const std::string& Path) {
             ArchiveFileName = Path;
             struct TClear {
                 ~TClear() { ArchiveFileName.clear(); }
             } clear;
             OpenRecordFile(Path + ".missing.sco");
         }},
    };
    for (TFileKind kind : AllFileKinds()) {
        TScratchDir dir;
        const std::string path = dir.File("special");
        MakeFileOfKind(kind, path);
        for (const Case& c : readers) {
            SCOPED_TRACE(std::string(FileKindName(kind)) + ", " + c.Name);
            try {
                c.Read(path);
                ADD_FAILURE() << "read as a file";
            } catch (const EReadError& e) {
                EXPECT_EQ(e.Kind(), TErrorKind::NotRegularFile);
                EXPECT_EQ(e.FileName(), path);
                EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
                EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos) << e.what();
            }
            EXPECT_FALSE(RecordFileOpen());
        }
        // The ZIP reader reports by its result codes.
        TZipEntry entry;
        EXPECT_EQ(FindFirstEntry(path, entry), -1) << FileKindName(kind);
        uint8_t buffer[16];
        int32_t size = sizeof buffer;
        EXPECT_EQ(ExtractToMemory(path, buffer, size, 0), zrCannotRead) << FileKindName(kind);
        EXPECT_EQ(size, 0);
    }
}

TEST(RegularFile, ALinkToARegularFileIsRead)
{
    TScratchDir dir;
    WriteFileBytes(dir.File("real.dec"), {0, 1, 'S'});
    ASSERT_EQ(::symlink("real.dec", dir.File("link.dec").c_str()), 0);
    ASSERT_TRUE(OpenRecordFile(dir.File("link.dec")));
    std::string name;
    EXPECT_TRUE(ReadSection(name));
    EXPECT_EQ(name, "S");
    EXPECT_TRUE(CloseRecordFile());
}

} // namespace
