// The record module's archive fallback: a data file missing on disk is read
// from the top level of the archive named by ArchiveFileName.

#include <gtest/gtest.h>

#include <cstdlib>

#include "TestFiles.h"
#include "TestZip.h"
#include "UnitDivers.h"
#include "UnitScene.h"
#include "UnitUnzip.h"

namespace {

// A record file with one section holding LIB = Value.
std::vector<uint8_t> RecordFile(const std::string& value)
{
    TScratchDir dir;
    const std::string file = dir.File("r.rec");
    EXPECT_TRUE(CreateRecordFile(file));
    WriteSection("SCE");
    WriteString("LIB", value);
    EXPECT_TRUE(CloseRecordFile());
    return ReadFileBytes(file);
}

class ArchiveFallbackTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        EXPECT_FALSE(RecordFileOpen());
        FinalizeRecordModule();
    }
    // Opens Name through the archive and reads LIB from its first section.
    std::string OpenAndRead(const std::string& name)
    {
        if (!OpenRecordFile(name))
            return "<not opened>";
        std::string section, value;
        EXPECT_TRUE(ReadSection(section));
        EXPECT_TRUE(ReadString("LIB", value));
        EXPECT_TRUE(CloseRecordFile());
        return value;
    }
    std::string WriteArchive(const TTestZip& zip, const std::string& name = "game.zip")
    {
        WriteFileBytes(dir.File(name), zip.Build());
        return dir.File(name);
    }
    TScratchDir dir;
};

TEST_F(ArchiveFallbackTest, FileNamePartMatchesTopLevelEntriesInAnyCase)
{
    TTestZip zip;
    zip.Add("other.rec", RecordFile("other"), 8);
    zip.Add("data/SCENE.REC", RecordFile("nested"), 8);
    zip.Add("Scene.Rec", RecordFile("top level"), 8);
    zip.Add("scene.rec", RecordFile("second of that name"), 0);
    zip.Add("data/only-nested.rec", RecordFile("nested only"), 0);
    ArchiveFileName = WriteArchive(zip);

    for (const char* name : {"scene.rec", "SCENE.REC", "missing/folder/scene.rec", "C:\\jeu\\scene.rec", "jeu:scene.rec",
                             "data\\scene.rec"}) {
        EXPECT_EQ(OpenAndRead(name), "top level") << name;
    }
    EXPECT_EQ(OpenAndRead("other.rec"), "other");
    for (const char* name : {"only-nested.rec", "data\\only-nested.rec", "data/", "absent.rec"})
        EXPECT_EQ(OpenAndRead(name), "<not opened>") << name;
}

TEST_F(ArchiveFallbackTest, FilesOnDiskComeFirstAndNoArchiveMeansNoFallback)
{
    TTestZip zip;
    zip.Add("scene.rec", RecordFile("from the archive"), 8);
    const std::string archive = WriteArchive(zip);
    WriteFileBytes(dir.File("scene.rec"), RecordFile("from the disk"));

    ArchiveFileName = archive;
    EXPECT_EQ(OpenAndRead(dir.File("scene.rec")), "from the disk");
    EXPECT_EQ(OpenAndRead(dir.File("sub/scene.rec")), "from the archive");
    ArchiveFileName.clear();
    EXPECT_EQ(OpenAndRead(dir.File("sub/scene.rec")), "<not opened>");
    ArchiveFileName = dir.File("missing.zip");
    EXPECT_EQ(OpenAndRead(dir.File("sub/scene.rec")), "<not opened>");
    ArchiveFileName = dir.File("scene.rec");  // not an archive
    EXPECT_EQ(OpenAndRead(dir.File("sub/scene.rec")), "<not opened>");
}

TEST_F(ArchiveFallbackTest, EntryThatDoesNotExtractCleanlyIsNotOpened)
{
    const std::vector<uint8_t> good = RecordFile("good");
    TTestZip zip;
    zip.Add("crc.rec", good, 8).Crc = TestCrc32(good) ^ 0x100;
    TTestZipEntry& method = zip.Add("method.rec", good, 9);
    method.Compressed = TestDeflate(good);
    zip.Add("secret.rec", good, 8).Flags = 1;
    TTestZipEntry& cut = zip.Add("cut.rec", good, 8);
    cut.Compressed = TestDeflate(good);
    cut.Compressed->resize(cut.Compressed->size() / 2);
    TTestZipEntry& huge = zip.Add("huge.rec", good, 0);
    huge.Size = 0x80000000u;
    // Zero sizes in the local header: the directory's size bounds the data,
    // which here runs on past it.
    TTestZipEntry& longer = zip.Add("longer.rec", good, 8);
    longer.Descriptor = TTestZipEntry::DescriptorWithSignature;
    longer.ZeroLocalSizes = true;
    longer.Size = uint32_t(good.size() - 3);
    zip.Add("good.rec", good, 8);
    ArchiveFileName = WriteArchive(zip);

    for (const char* name : {"crc.rec", "method.rec", "secret.rec", "cut.rec", "huge.rec", "longer.rec"}) {
        EXPECT_EQ(OpenAndRead(name), "<not opened>") << name;
        EXPECT_FALSE(RecordFileOpen());
        EXPECT_EQ(OpenAndRead("good.rec"), "good") << "after " << name;
    }
}

TEST_F(ArchiveFallbackTest, EntriesOfEveryMethodAreOpened)
{
    // Not record files, but the fallback hands over whatever the entry holds.
    const std::vector<uint8_t> first = ReadFileBytes(TestDataDir() + "/zip/zip2/first.txt");
    for (const char* archive : {"zip2/shrink.zip", "zip2/reduce.zip", "zip2/implode.zip"}) {
        ArchiveFileName = TestDataDir() + "/zip/" + archive;
        ASSERT_TRUE(OpenRecordFile(dir.File("First.txt"))) << archive;
        const TMemoryStream* s = RecordStream();
        EXPECT_EQ(std::vector<uint8_t>(s->Memory(), s->Memory() + s->Size()), first) << archive;
        EXPECT_EQ(SectionStart(), 0u);
        EXPECT_TRUE(CloseRecordFile());
    }
    // Sizes left to the data descriptor: the directory gives them.
    TTestZip zip;
    TTestZipEntry& streamed = zip.Add("streamed.rec", RecordFile("streamed"), 8);
    streamed.Descriptor = TTestZipEntry::DescriptorWithoutSignature;
    streamed.ZeroLocalSizes = true;
    ArchiveFileName = WriteArchive(zip);
    EXPECT_EQ(OpenAndRead("streamed.rec"), "streamed");
}

// A scenario saved by the editor's writer, zipped, then read by rpg-tool
// through --archive exactly as from the disk.
TEST_F(ArchiveFallbackTest, RpgToolReadsAScenarioOutOfAnArchive)
{
    TObjetScenario scenario;
    scenario.Title = "La qu\xEAte";
    scenario.MainMusic = "theme.mid";
    TObjetScene* scene = scenario.AddScene("S1", "Premi\xE8re sc\xE8ne");
    scene->SetSize(12, 9);
    scene->SetCell(3, 4, 1, 7, true, false);
    scene->DecorsFile = "decors.dec";
    TAction* action = scene->AddAction();
    scene->UpdateAction(action, "A1", "Porte", "OBJ", 5);
    scenario.AddScene("S2", "Deuxi\xE8me");
    const std::string saved = dir.File("saved.sco");
    ASSERT_TRUE(scenario.SaveToFile(saved));
    const TToolRun fromDisk = RunTool({"dump", saved});
    ASSERT_EQ(fromDisk.ExitCode, 0) << fromDisk.Err;

    TTestZip zip;
    zip.Add("readme.txt", TestBytes("not this one"), 8);
    zip.Add("QUETE.SCO", ReadFileBytes(saved), 8);
    std::vector<std::string> archives = {WriteArchive(zip, "mine.zip")};
    // The same file zipped by Debian's zip, streamed through a pipe (data
    // descriptors), when zip is installed.
    if (std::system("command -v zip >/dev/null 2>&1") == 0) {
        WriteFileBytes(dir.File("quete.sco"), ReadFileBytes(saved));
        const std::string cmd = "cd '" + dir.Path().string() + "' && zip -q -9 - quete.sco | cat > piped.zip";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        archives.push_back(dir.File("piped.zip"));
    }
    TScratchDir work; // holds no data file: every read goes to the archive
    for (const std::string& archive : archives) {
        SCOPED_TRACE(archive);
        const TToolRun run = RunTool({"--archive", archive, "dump", "quete.sco"}, work.Path().string());
        EXPECT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_EQ(run.Out, fromDisk.Out);
        const TToolRun missing = RunTool({"--archive", archive, "dump", "absent.sco"}, work.Path().string());
        EXPECT_EQ(missing.ExitCode, 2);
        EXPECT_EQ(missing.Err.rfind("rpg-tool: ", 0), 0u);
    }
}

} // namespace
