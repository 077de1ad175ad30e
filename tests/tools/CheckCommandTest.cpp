// rpg-tool check through the built program: its JSON lines, its exit
// statuses, and the files it finds beside the scenario or in the archive.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>

#include "AssetFixtures.h"
#include "DecorsFileWriter.h"
#include "TestFiles.h"
#include "TestZip.h"
#include "UnitScene.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> CheckLibraryBytes()
{
    std::mt19937 rng(3);
    TDecorsLibrarySource lib;
    TDecorsSource tree;
    tree.Code = "ARBRE";
    lib.Decors = {tree};
    TTextureSource grass = RandomTexture(rng, 142, 72, 1, 20);
    grass.Name = "HERBE";
    lib.TextureBlocks = {EncodeTextureBlock(grass)};
    TScratchDir dir;
    EXPECT_TRUE(WriteDecorsFile(dir.File("lib.dec"), lib));
    return ReadFileBytes(dir.File("lib.dec"));
}

// In "data/": "scene.sco", a 6 x 5 scene of the one texture of "lib.dec"
// with a tree and a sound effect playing "eau.wav", and both files beside it;
// Plant changes the scenario before it is saved.
class CheckCommand : public ::testing::Test {
protected:
    void Write(const std::function<void(TObjetScene&)>& Plant = nullptr)
    {
        fs::create_directories(Root.Path() / "data");
        fs::create_directories(Root.Path() / "elsewhere");
        WriteFileBytes(Root.File("data/lib.dec"), CheckLibraryBytes());
        WriteFileBytes(Root.File("data/eau.wav"), TestBytes("RIFF"));
        TObjetScenario scenario;
        TObjetScene* scene = scenario.AddScene("MARAIS", "Le marais");
        scene->DecorsFile = "lib.dec";
        scene->SetSize(6, 5);
        for (uint16_t& cell : scene->Cells)
            cell = 0xC001;
        auto tree = std::make_unique<TObjetDecors>(scene);
        tree->DecorsCode = "ARBRE";
        tree->X = 5;
        tree->Y = 5;
        scene->DecorsObjects.push_back(std::move(tree));
        TBruitage* water = scene->AddBruitage();
        water->Code = "EAU";
        water->FileName = "eau.wav";
        water->X = 3;
        water->Y = 3;
        if (Plant)
            Plant(*scene);
        ASSERT_TRUE(scenario.SaveToFile(Root.File("data/scene.sco")));
    }
    TToolRun Check(const std::vector<std::string>& Before = {})
    {
        std::vector<std::string> args = Before;
        args.insert(args.end(), {"check", "../data/scene.sco"});
        return RunTool(args, Root.File("elsewhere"));
    }

    TScratchDir Root;
};

TEST_F(CheckCommand, ACleanScenarioPrintsNothing)
{
    Write();
    const TToolRun run = Check();
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "");
}

TEST_F(CheckCommand, PrintsEachFindingAsAJsonLine)
{
    Write([](TObjetScene& s) {
        s.DecorsObjects[0]->DecorsCode = "CH\xCA" "NE";
        s.Bruitages[0]->FileName = "pluie.wav";
        s.SetCell(4, 2, 3, 1, true, true);
        TBruitage* copy = s.AddBruitage();
        *copy = *s.Bruitages[0];
        copy->FileName = "eau.wav";
        copy->X = 1;
    });
    const TToolRun run = Check();
    EXPECT_EQ(run.ExitCode, 1) << run.Err;
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Out,
              "{\"severity\":\"error\",\"code\":\"unknown-texture\",\"scene\":0,\"x\":4,\"y\":2,\"unit\":\"cell\","
              "\"message\":\"La case nomme la texture n\xC2\xB0 3, la biblioth\xC3\xA8que n'en a qu'une\"}\n"
              "{\"severity\":\"error\",\"code\":\"isolated-object\",\"scene\":0,\"x\":5,\"y\":5,\"unit\":\"step\","
              "\"message\":\"Un objet montre le d\xC3\xA9" "cor \xC2\xAB CH\xC3\x8ANE \xC2\xBB, absent de la "
              "biblioth\xC3\xA8que \xC2\xAB lib.dec \xC2\xBB\"}\n"
              "{\"severity\":\"error\",\"code\":\"missing-sound-file\",\"scene\":0,\"x\":3,\"y\":3,\"unit\":\"step\","
              "\"message\":\"Le fichier son \xC2\xAB pluie.wav \xC2\xBB du bruitage \xC2\xAB EAU \xC2\xBB est introuvable "
              "(ni dans le dossier courant, ni \xC3\xA0 c\xC3\xB4t\xC3\xA9 du sc\xC3\xA9nario)\"}\n"
              "{\"severity\":\"warning\",\"code\":\"duplicate-sound-code\",\"scene\":0,\"x\":1,\"y\":3,"
              "\"unit\":\"step\","
              "\"message\":\"Le code de bruitage \xC2\xAB EAU \xC2\xBB est d\xC3\xA9j\xC3\xA0 celui du bruitage au pas "
              "(3, 3)\"}\n");
}

TEST_F(CheckCommand, WarningsAloneExitZero)
{
    Write([](TObjetScene& s) { s.DecorsObjects[0]->X = s.DecorsObjects[0]->Y = 0; });
    const TToolRun run = Check();
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Out.rfind("{\"severity\":\"warning\",\"code\":\"object-at-origin\",\"scene\":0,\"x\":0,\"y\":0,"
                            "\"unit\":\"step\",",
                            0),
              0u)
        << run.Out;
    EXPECT_EQ(std::count(run.Out.begin(), run.Out.end(), '\n'), 1);
}

// With --archive, the library and the sound files missing on disk are found
// in the archive, as the game's data would be.
TEST_F(CheckCommand, FindsTheLibraryAndSoundsInTheArchive)
{
    Write();
    TTestZip zip;
    zip.Add("lib.dec", ReadFileBytes(Root.File("data/lib.dec")), 8);
    zip.Add("EAU.WAV", TestBytes("RIFF"), 0);
    WriteFileBytes(Root.File("data.zip"), zip.Build());
    fs::remove(Root.Path() / "data/lib.dec");
    fs::remove(Root.Path() / "data/eau.wav");

    const TToolRun without = Check();
    EXPECT_EQ(without.ExitCode, 1);
    EXPECT_NE(without.Out.find("\"code\":\"missing-library\""), std::string::npos) << without.Out;
    EXPECT_NE(without.Out.find("\"code\":\"missing-sound-file\""), std::string::npos) << without.Out;
    const TToolRun with = Check({"--archive", "../data.zip"});
    EXPECT_EQ(with.ExitCode, 0) << with.Err;
    EXPECT_EQ(with.Out, "");
}

TEST_F(CheckCommand, ExitStatusesAsDump)
{
    Write();
    std::vector<uint8_t> cut = ReadFileBytes(Root.File("data/scene.sco"));
    cut.resize(cut.size() / 2);
    WriteFileBytes(Root.File("cut.sco"), cut);
    const struct {
        std::vector<std::string> Args;
        int Exit;
        const char* Says;
    } cases[] = {
        {{"check"}, 2, "check needs one FILE.sco or more"},
        // Of several files, the worst status, and the file that has it named.
        {{"check", "data/scene.sco", "absent.sco"}, 2, "absent.sco"},
        {{"check", "absent.sco"}, 2, "absent.sco"},
        {{"check", "--level", "data/scene.sco"}, 2, "--level"},
        {{"check", "data/lib.dec"}, 3, "not a scenario"},
        {{"check", "cut.sco"}, 4, "cut.sco"},
        // Standard output onto the library the check reads is refused.
        {{"check", "data/scene.sco", ">>data/lib.dec"}, 2, "standard output is"},
    };
    const std::vector<uint8_t> library = ReadFileBytes(Root.File("data/lib.dec"));
    for (const auto& c : cases) {
        std::vector<std::string> args = c.Args;
        std::string redirect;
        if (args.back().rfind(">>", 0) == 0) {
            redirect = args.back();
            args.pop_back();
        }
        SCOPED_TRACE(args.back());
        const TToolRun run = RunTool(args, Root.Path().string(), redirect);
        EXPECT_EQ(run.ExitCode, c.Exit) << run.Err;
        EXPECT_EQ(run.Err.rfind("rpg-tool: ", 0), 0u) << run.Err;
        EXPECT_NE(run.Err.find(c.Says), std::string::npos) << run.Err;
        EXPECT_EQ(run.Out, "");
    }
    EXPECT_EQ(ReadFileBytes(Root.File("data/lib.dec")), library);
}

#ifdef RPG_SAMPLE_DIR
TEST(CheckSample, TheBundledSampleIsCleanFromAnyFolder)
{
    TScratchDir elsewhere;
    const TToolRun run = RunTool({"check", std::string(RPG_SAMPLE_DIR) + "/sample.sco"}, elsewhere.Path().string());
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Out, "");
}
#endif

} // namespace
