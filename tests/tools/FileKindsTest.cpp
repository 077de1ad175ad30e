// Every command that reads a file, given a FIFO, a device, a socket, a folder
// or a link to a FIFO where a file belongs, refuses it by name at once: it
// neither waits on the FIFO nor reads the device until memory runs out.

#include <gtest/gtest.h>

#include <filesystem>

#include "TestFiles.h"
#include "TestZip.h"
#include "UnitScene.h"

namespace {

namespace fs = std::filesystem;

// A run that outlasts this is a command waiting on what it was given.
constexpr int TimeLimit = 20;

// In Dir: "special" of Kind, "lib.sco" whose one scene names "special" as
// its library, and "images.json", a manifest whose sprite picture is
// "special".
void MakeFolder(const TScratchDir& Dir, TFileKind Kind)
{
    MakeFileOfKind(Kind, Dir.File("special"));
    TObjetScenario scenario;
    TObjetScene* scene = scenario.AddScene("A", "Une");
    scene->DecorsFile = "special";
    scene->SetSize(2, 2);
    ASSERT_TRUE(scenario.SaveToFile(Dir.File("lib.sco")));
    WriteFileBytes(Dir.File("images.json"), TestBytes(R"({"Sprites": [{"Name": "A", "Image": "special", "Frames": 1}]})"));
}

TEST(FileKinds, EveryCommandRefusesWhatIsNotARegularFile)
{
    // Each command with the argument that names the special file; what it
    // exits with, and whether the file's name is told on standard error (a
    // warning for render's library) or in check's finding.
    struct Case {
        std::vector<std::string> Args;
        int Exit;
        bool InFinding = false;
    };
    const std::vector<Case> cases = {
        {{"records", "special"}, 2},
        {{"dump", "special"}, 2},
        {{"resave", "special", "out.sco"}, 2},
        {{"check", "special"}, 2},
        {{"render", "special", "--scene", "0", "--raw", "out.raw"}, 2},
        {{"library", "special"}, 2},
        {{"draw", "special", "--sprite", "0", "--raw", "out.raw"}, 2},
        {{"zip", "list", "special"}, 2},
        {{"zip", "extract", "special", "lib.sco"}, 2},
        {{"--archive", "special", "dump", "missing.sco"}, 2},
        {{"--archive", "special", "library", "missing.dec"}, 2},
        // A scene's library: check reports it, render warns and draws without it.
        {{"check", "lib.sco"}, 1, true},
        {{"render", "lib.sco", "--scene", "0", "--raw", "out.raw"}, 0},
        {{"unpack", "special", "out"}, 2},
        {{"pack", "special", "-o", "out.dec"}, 2},
        {{"pack", "images.json", "-o", "out.dec"}, 2},
    };
    for (TFileKind kind : AllFileKinds()) {
        const TScratchDir dir;
        MakeFolder(dir, kind);
        for (const Case& c : cases) {
            std::string line = FileKindName(kind);
            for (const std::string& a : c.Args)
                line += " " + a;
            SCOPED_TRACE(line);
            const TToolRun run = RunTool(c.Args, dir.Path().string(), "", TimeLimit);
            EXPECT_EQ(run.ExitCode, c.Exit) << run.Err;
            const std::string& told = c.InFinding ? run.Out : run.Err;
            EXPECT_NE(told.find("special"), std::string::npos) << told;
            EXPECT_NE(told.find(c.InFinding ? "pas un fichier ordinaire" : "not a regular file"), std::string::npos)
                << told;
            if (c.Exit != 0 && !c.InFinding) {
                EXPECT_EQ(run.Err.rfind("rpg-tool: ", 0), 0u) << run.Err;
                EXPECT_FALSE(fs::exists(dir.File("out.raw")));
            }
            EXPECT_FALSE(fs::exists(dir.File("out.sco")));
            EXPECT_FALSE(fs::exists(dir.File("out.dec")));
            EXPECT_FALSE(fs::exists(dir.File("out")));
            fs::remove(dir.File("out.raw"));
        }
    }
}

// The device itself on the command line, as /dev/zero is given.
TEST(FileKindsDevice, TheZeroDeviceIsRefusedWithoutReadingIt)
{
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"dump", "/dev/zero"}, {"records", "/dev/zero"}, {"library", "/dev/zero"},
          {"zip", "list", "/dev/zero"}}) {
        SCOPED_TRACE(args[0]);
        const TToolRun run = RunTool(args, ".", "", TimeLimit);
        EXPECT_EQ(run.ExitCode, 2) << run.Err;
        EXPECT_NE(run.Err.find("/dev/zero"), std::string::npos) << run.Err;
        EXPECT_NE(run.Err.find("not a regular file"), std::string::npos) << run.Err;
    }
}

} // namespace
