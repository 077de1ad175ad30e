// The conventions every rpg-tool command follows in a pipeline or a build
// script, through the built program: no output onto an input, checked writes
// to standard output, "-" for standard input and output, --opt=value, -oFILE,
// --, picture formats from the suffix, the decors library looked up beside the
// scenario, --size whole, --zoom and --fit, --strict, a scenario as text and
// back, git diff of scenarios, and COMMAND --help.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <sstream>

#include "AssetFixtures.h"
#include "DecorsFileWriter.h"
#include "TestFiles.h"
#include "TestZip.h"
#include "UnitScene.h"

namespace {

namespace fs = std::filesystem;

// A scene of 3 x 2 cells painted with the one texture of "lib.dec", the
// library beside it in "data/", links and copies of both around them, and
// the library unpacked into "unpacked/".
class PipelineConventions : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::mt19937 rng(17);
        fs::create_directories(Root.Path() / "data");
        TDecorsLibrarySource lib;
        TTextureSource texture = RandomTexture(rng, 142, 72, 1, 200);
        texture.Name = "TERRE";
        lib.TextureBlocks.push_back(EncodeTextureBlock(texture));
        TSpriteSource sprite = RandomSprite(rng, 12, 9, 4, 1, 30, 1);
        sprite.Name = "ARBRE";
        lib.SpriteBlocks.push_back(EncodeSpriteBlock(sprite));
        ASSERT_TRUE(WriteDecorsFile(Root.File("data/lib.dec"), lib));

        TObjetScenario scenario;
        TObjetScene* scene = scenario.AddScene("S", "");
        scene->DecorsFile = "lib.dec";
        scene->SetSize(3, 2);
        for (uint16_t& cell : scene->Cells)
            cell = 0xC001;
        ASSERT_TRUE(scenario.SaveToFile(Root.File("data/scene.sco")));

        fs::create_symlink("data/scene.sco", Root.Path() / "link.sco");
        fs::create_hard_link(Root.Path() / "data/lib.dec", Root.Path() / "hard.dec");
        fs::copy_file(Root.Path() / "data/scene.sco", Root.Path() / "-odd.sco");
        fs::create_directories(Root.Path() / "nolib");
        fs::copy_file(Root.Path() / "data/scene.sco", Root.Path() / "nolib/scene.sco");
        // A library of the same name in the working folder, with nothing in it.
        fs::create_directories(Root.Path() / "cwdlib");
        ASSERT_TRUE(WriteDecorsFile(Root.File("cwdlib/lib.dec"), TDecorsLibrarySource{}));
        TTestZip zip;
        zip.Add("NOTE.TXT", TestBytes("hello"), 0);
        WriteFileBytes(Root.File("arch.zip"), zip.Build());
        // The scene as text, and a text with one refused value.
        ASSERT_EQ(RunTool({"dump", "data/scene.sco"}, Root.Path().string(), ">scene.json").ExitCode, 0);
        WriteFileBytes(Root.File("bad.json"), TestBytes(R"({"Scenes": [{"Width": 3}]})"));
        ASSERT_EQ(RunTool({"resave", "data/scene.sco", "resaved.sco"}, Root.Path().string()).ExitCode, 0);
        for (const char* input : {"data/scene.sco", "data/lib.dec", "arch.zip", "scene.json", "resaved.sco"})
            Inputs[input] = ReadFileBytes(Root.File(input));
        const TToolRun unpack = RunTool({"unpack", "data/lib.dec", "unpacked"}, Root.Path().string());
        ASSERT_EQ(unpack.ExitCode, 0) << unpack.Err;
        Inputs["unpacked/library.json"] = ReadFileBytes(Root.File("unpacked/library.json"));
    }

    TScratchDir Root;
    std::map<std::string, std::vector<uint8_t>> Inputs;
};

std::vector<uint8_t> Bytes(const std::string& Text)
{
    return std::vector<uint8_t>(Text.begin(), Text.end());
}

bool StartsWith(const std::vector<uint8_t>& Data, const std::string& Magic)
{
    return Data.size() >= Magic.size() &&
           std::equal(Magic.begin(), Magic.end(), Data.begin(), [](char m, uint8_t d) { return uint8_t(m) == d; });
}

bool AllWhite(const std::vector<uint8_t>& Raw)
{
    return !Raw.empty() && std::all_of(Raw.begin(), Raw.end(), [](uint8_t b) { return b == 0xFF; });
}

const std::string Png = "\x89PNG\r\n\x1a\n";
// The whole 3 x 2 scene: 426 x 144 pixels of 2 bytes.
constexpr size_t WholeRawSize = 3 * 142 * 144 * 2;

TEST_F(PipelineConventions, HoldForEveryCommand)
{
    using TCheck = std::function<void(const TToolRun&, const fs::path&)>;
    auto errHas = [](std::string text) -> TCheck {
        return [text](const TToolRun& r, const fs::path&) { EXPECT_NE(r.Err.find(text), std::string::npos) << r.Err; };
    };
    auto fileStarts = [](std::string name, std::string magic) -> TCheck {
        return [name, magic](const TToolRun&, const fs::path& cwd) {
            EXPECT_TRUE(StartsWith(ReadFileBytes((cwd / name).string()), magic)) << name;
        };
    };
    auto noFile = [](std::string name) -> TCheck {
        return [name](const TToolRun&, const fs::path& cwd) {
            EXPECT_FALSE(fs::exists(fs::symlink_status(cwd / name))) << name;
        };
    };
    const std::string fullDisk = ">/dev/full";
    const std::string noStdout = "cannot write to standard output";
    const std::string isInput = "is an input of this command";
    struct TCase {
        std::string What;
        std::vector<std::string> Args;
        int Exit;
        TCheck Check = nullptr;
        std::string Cwd = "";
        std::string Stdout = "";
        std::string Stdin = "";
    };
    auto outIs = [](std::string name) -> TCheck {
        return [name](const TToolRun& r, const fs::path& cwd) {
            EXPECT_EQ(Bytes(r.Out), ReadFileBytes((cwd / name).string())) << name;
        };
    };
    auto sameFile = [](std::string name, std::string as) -> TCheck {
        return [name, as](const TToolRun&, const fs::path& cwd) {
            EXPECT_EQ(ReadFileBytes((cwd / name).string()), ReadFileBytes((cwd / as).string())) << name;
        };
    };
    auto outHas = [](std::string text) -> TCheck {
        return [text](const TToolRun& r, const fs::path&) { EXPECT_NE(r.Out.find(text), std::string::npos) << r.Out; };
    };
    auto rawSize = [](std::string name, size_t size) -> TCheck {
        return [name, size](const TToolRun&, const fs::path& cwd) { EXPECT_EQ(fs::file_size(cwd / name), size); };
    };
    const std::vector<TCase> cases = {
        // An output that is an input, through any path or link, is refused.
        {"render onto its scenario",
         {"render", "data/scene.sco", "--scene", "0", "-o", "data/scene.sco"}, 2, errHas(isInput)},
        {"render onto a symbolic link to it",
         {"render", "data/scene.sco", "--scene", "0", "--raw", "link.sco"}, 2, errHas(isInput)},
        {"render onto the library it found beside the scenario",
         {"render", "data/scene.sco", "--scene", "0", "--raw", "./data/../data/lib.dec"}, 2, errHas(isInput)},
        {"render onto a hard link to that library",
         {"render", "data/scene.sco", "--scene", "0", "--raw", "hard.dec"}, 2, errHas(isInput)},
        {"draw onto its library", {"draw", "hard.dec", "--sprite", "0", "-o", "data/lib.dec"}, 2, errHas(isInput)},
        {"resave onto a link to its input", {"resave", "data/scene.sco", "link.sco"}, 2, errHas(isInput)},
        {"render onto the archive",
         {"--archive", "arch.zip", "render", "data/scene.sco", "--scene", "0", "--raw", "arch.zip"}, 2,
         errHas(isInput)},
        {"pack onto its manifest", {"pack", "unpacked/library.json", "-o", "./unpacked/library.json"}, 2,
         errHas(isInput), "", ""},
        {"dump appended to its input",
         {"dump", "data/scene.sco"}, 2, errHas("standard output is"), "", ">>data/scene.sco"},
        // Standard output on a full disk is an error, also when the data is
        // still buffered at exit.
        {"dump to a full disk", {"dump", "data/scene.sco"}, 2, errHas(noStdout), "", fullDisk},
        {"library to a full disk", {"library", "data/lib.dec"}, 2, errHas(noStdout), "", fullDisk},
        {"records to a full disk", {"records", "data/lib.dec"}, 2, errHas(noStdout), "", fullDisk},
        {"zip list to a full disk", {"zip", "list", "arch.zip"}, 2, errHas(noStdout), "", fullDisk},
        {"zip extract to a full disk", {"zip", "extract", "arch.zip", "note.txt"}, 2, errHas(noStdout), "", fullDisk},
        {"help to a full disk", {"--help"}, 2, errHas(noStdout), "", fullDisk},
        {"check's findings to a full disk", {"check", "nolib/scene.sco"}, 2, errHas(noStdout), "", fullDisk},
        {"pack to a full disk", {"pack", "unpacked/library.json", "-o", "-"}, 2, errHas(noStdout), "", fullDisk},
        {"a picture to a full disk",
         {"render", "data/scene.sco", "--scene", "0", "-o", "-"}, 2, errHas(noStdout), "", fullDisk},
        // "-" is standard output; a draw's result line then goes to standard error.
        {"render -o -", {"render", "data/scene.sco", "--scene", "0", "-o", "-"}, 0,
         [&](const TToolRun& r, const fs::path& cwd) {
             EXPECT_TRUE(StartsWith(Bytes(r.Out), Png));
             noFile("-")(r, cwd);
         },
         "", ""},
        {"draw --raw -", {"draw", "data/lib.dec", "--sprite", "0", "--size", "4x3", "--raw", "-"}, 0,
         [](const TToolRun& r, const fs::path&) {
             EXPECT_EQ(r.Out.size(), 4u * 3u * 2u);
             EXPECT_NE(r.Err.find("result 0"), std::string::npos) << r.Err;
         }},
        // --opt=value and --.
        {"--opt=value", {"render", "data/scene.sco", "--scene=0", "--size=10x8", "--raw=eq.raw"}, 0,
         [](const TToolRun&, const fs::path& cwd) { EXPECT_EQ(fs::file_size(cwd / "eq.raw"), 10u * 8u * 2u); }},
        {"-- before a file named like an option", {"render", "--scene", "0", "--raw", "dash.raw", "--", "-odd.sco"}, 0,
         [](const TToolRun&, const fs::path& cwd) { EXPECT_EQ(fs::file_size(cwd / "dash.raw"), 640u * 480u * 2u); }},
        {"dump -- -odd.sco", {"dump", "--", "-odd.sco"}, 0,
         [](const TToolRun& r, const fs::path&) { EXPECT_EQ(r.Out.rfind("{\"Title\"", 0), 0u) << r.Out; }},
        // The picture format follows the suffix; an unknown one is refused
        // before the scenario is even read.
        {".bmp", {"render", "data/scene.sco", "--scene", "0", "-o", "out.bmp"},
         0, fileStarts("out.bmp", "BM"), "", ""},
        {".ppm", {"render", "data/scene.sco", "--scene", "0", "-o", "out.ppm"},
         0, fileStarts("out.ppm", "P6"), "", ""},
        {".jpg", {"render", "data/scene.sco", "--scene", "0", "-o", "out.jpg"},
         0, fileStarts("out.jpg", "\xFF\xD8"), "", ""},
        {".PNG", {"draw", "data/lib.dec", "--texture", "0", "-o", "OUT.PNG"},
         0, fileStarts("OUT.PNG", Png), "", ""},
        {"--format over the suffix", {"render", "data/scene.sco", "--scene", "0", "--format", "bmp", "-o", "f.png"}, 0,
         fileStarts("f.png", "BM"), "", ""},
        {"unknown suffix", {"render", "missing.sco", "--scene", "0", "-o", "out.gif"}, 2,
         [&](const TToolRun& r, const fs::path& cwd) {
             errHas("picture format")(r, cwd);
             noFile("out.gif")(r, cwd);
         }},
        {"no suffix", {"draw", "data/lib.dec", "--sprite", "0", "-o", "out"}, 2, noFile("out")},
        {"--format with --raw",
         {"render", "data/scene.sco", "--scene", "0", "--format", "png", "--raw", "x.raw"}, 2, noFile("x.raw")},
        // The scene's library: the working folder first, then beside the
        // scenario; a warning when neither has it. Without a library the
        // scene's cells stay white.
        {"library beside the scenario",
         {"render", "data/scene.sco", "--scene", "0", "--size", "whole", "--raw", "beside.raw"}, 0,
         [](const TToolRun& r, const fs::path& cwd) {
             EXPECT_EQ(r.Err, "");
             EXPECT_FALSE(AllWhite(ReadFileBytes((cwd / "beside.raw").string())));
         }},
        {"library in the working folder wins",
         {"render", "../data/scene.sco", "--scene", "0", "--size", "whole", "--raw", "cwd.raw"}, 0,
         [](const TToolRun& r, const fs::path& cwd) {
             EXPECT_EQ(r.Err, "");
             EXPECT_TRUE(AllWhite(ReadFileBytes((cwd / "cwd.raw").string())));
         },
         "cwdlib"},
        {"library nowhere", {"render", "scene.sco", "--scene", "0", "--size", "whole", "--raw", "white.raw"}, 0,
         [](const TToolRun& r, const fs::path& cwd) {
             EXPECT_EQ(r.Err.rfind("rpg-tool: warning: ", 0), 0u) << r.Err;
             EXPECT_NE(r.Err.find("lib.dec"), std::string::npos) << r.Err;
             EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1);
             EXPECT_TRUE(AllWhite(ReadFileBytes((cwd / "white.raw").string())));
         },
         "nolib"},
        // --size whole is Width x 142 by Height x 72.
        {"--size whole", {"render", "data/scene.sco", "--scene", "0", "--size", "whole", "--raw", "whole.raw"}, 0,
         [](const TToolRun&, const fs::path& cwd) {
             const std::vector<uint8_t> whole = ReadFileBytes((cwd / "whole.raw").string());
             EXPECT_EQ(whole.size(), WholeRawSize);
             const TToolRun sized =
                 RunTool({"render", "data/scene.sco", "--scene", "0", "--size", "426x144", "--raw", "-"}, cwd.string());
             EXPECT_EQ(Bytes(sized.Out), whole);
         }},
        // A scenario as text and back: the same bytes as the editor's save.
        {"build from standard input", {"build", "-", "-o", "built.sco"}, 0, sameFile("built.sco", "resaved.sco"), "",
         "", "scene.json"},
        {"build to standard output", {"build", "scene.json", "-o", "-"}, 0, outIs("resaved.sco")},
        {"build onto its input", {"build", "scene.json", "-o", "./scene.json"}, 2, errHas(isInput)},
        {"a refused build leaves its output as it was", {"build", "bad.json", "-o", "data/scene.sco"}, 2,
         errHas("rpg-tool: bad.json: /Scenes/0/Height: a grid is 0 x 0 or at least 2 x 2 cells, not 3 x 0")},
        {"dump --lines", {"dump", "--lines", "data/scene.sco"}, 0,
         [](const TToolRun& r, const fs::path&) {
             EXPECT_EQ(r.Out.rfind("{\"path\":\"/Title\",\"value\":\"\"}\n", 0), 0u) << r.Out;
             EXPECT_NE(r.Out.find("{\"path\":\"/Scenes/0/Cells/row/1\",\"value\":[49153,49153,49153]}\n"),
                       std::string::npos);
         }},
        // "-" is standard input for every command that reads one file.
        {"dump -", {"dump", "-"}, 0, outIs("scene.json"), "", "", "data/scene.sco"},
        {"resave - -", {"resave", "-", "-"}, 0, outIs("resaved.sco"), "", "", "data/scene.sco"},
        {"records -", {"records", "-"}, 0, outHas("{\"kind\":\"field\",\"offset\":0,\"name\":\"NBR\""), "", "", "data/lib.dec"},
        {"library -", {"library", "-"}, 0, outHas("\"Name\":\"TERRE\""), "", "", "data/lib.dec"},
        {"an archive is no standard input", {"zip", "list", "-"}, 2, errHas("seeking"), "", "", "arch.zip"},
        {"pack of a manifest on standard input", {"pack", "-", "-o", "../packed.dec"}, 0,
         [](const TToolRun&, const fs::path& cwd) { EXPECT_GT(fs::file_size(cwd / "../packed.dec"), 100u); },
         "unpacked", "", "library.json"},
        // Faults of the command line.
        {"a scene number past int", {"render", "data/scene.sco", "--scene", "4294967296", "--raw", "x.raw"}, 5,
         errHas("data/scene.sco: no scene 4294967296 (its scenes are 0 to 0)")},
        {"a scenario is no library", {"library", "data/scene.sco"}, 2, errHas("data/scene.sco: not a decors library")},
        {"-oFILE", {"render", "data/scene.sco", "--scene", "0", "-oattached.png"}, 0,
         fileStarts("attached.png", Png)},
        {"an unknown option named as typed", {"dump", "-ofoo", "data/scene.sco"}, 2, errHas("unknown option -ofoo (")},
        {"a folder is no archive", {"zip", "list", "data"}, 2, errHas("rpg-tool: data: cannot read: not a regular file")},
        // Several files checked; --strict makes a missing library a failure.
        {"check of several files", {"check", "nolib/scene.sco", "data/scene.sco"}, 1,
         outHas("{\"file\":\"nolib/scene.sco\",\"severity\":\"error\",\"code\":\"missing-library\"")},
        {"check --strict", {"check", "--strict", "nolib/scene.sco"}, 1,
         [](const TToolRun& r, const fs::path&) {
             EXPECT_EQ(r.Out, "");
             EXPECT_EQ(r.Err.rfind("rpg-tool: nolib/scene.sco: scene 0: ", 0), 0u) << r.Err;
         }},
        {"render --strict", {"render", "scene.sco", "--scene", "0", "--strict", "--raw", "strict.raw"}, 1,
         noFile("strict.raw"), "nolib"},
        // --zoom and --fit: the whole 426 x 144 scene at 50 % is 213 x 72.
        {"--zoom 50 --size whole", {"render", "data/scene.sco", "--scene", "0", "--zoom", "50", "--size", "whole",
                                    "--raw", "half.raw"}, 0, rawSize("half.raw", 213 * 72 * 2)},
        {"--fit", {"render", "data/scene.sco", "--scene", "0", "--fit", "300x200", "--raw", "fit.raw"}, 0,
         sameFile("fit.raw", "half.raw")},
        {"--fit with --zoom", {"render", "data/scene.sco", "--scene", "0", "--fit", "300x200", "--zoom", "50", "--raw",
                               "no.raw"}, 2, noFile("no.raw")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        const fs::path cwd = Root.Path() / c.Cwd;
        const TToolRun run = RunTool(c.Args, cwd.string(), c.Stdout, 0, c.Stdin);
        EXPECT_EQ(run.ExitCode, c.Exit) << run.Err;
        if (c.Exit >= 2) {
            EXPECT_EQ(run.Err.rfind("rpg-tool: ", 0), 0u) << run.Err;
            EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
        }
        if (c.Check)
            c.Check(run, cwd);
        for (const auto& [name, bytes] : Inputs)
            EXPECT_EQ(ReadFileBytes(Root.File(name)), bytes) << name << " changed";
        EXPECT_TRUE(fs::is_symlink(Root.Path() / "link.sco"));
    }
}

TEST_F(PipelineConventions, AnOutputFileIsReplacedWholeAndALinkStaysALink)
{
    fs::create_directories(Root.Path() / "pictures");
    WriteFileBytes(Root.File("pictures/real.png"), Bytes("old"));
    fs::permissions(Root.Path() / "pictures/real.png", fs::perms(0640));
    fs::create_symlink("pictures/real.png", Root.Path() / "shown.png");
    TToolRun run = RunTool({"render", "data/scene.sco", "--scene", "0", "-o", "shown.png"}, Root.Path().string());
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_TRUE(fs::is_symlink(Root.Path() / "shown.png"));
    EXPECT_TRUE(StartsWith(ReadFileBytes(Root.File("pictures/real.png")), Png));
    EXPECT_EQ(fs::status(Root.Path() / "pictures/real.png").permissions(), fs::perms(0640));
    // A write that cannot be done leaves no temporary file behind.
    run = RunTool({"render", "data/scene.sco", "--scene", "0", "-o", "absent/x.png"}, Root.Path().string());
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_EQ(std::distance(fs::directory_iterator(Root.Path() / "pictures"), fs::directory_iterator()), 1);
}

// With the lines the README gives, git diff shows a one-cell edit of a
// scenario as a one-line change.
TEST_F(PipelineConventions, GitDiffShowsAOneCellEditAsOneLine)
{
    if (std::system("git --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "git is not installed";
    const fs::path repo = Root.Path() / "repo";
    fs::create_directories(repo);
    fs::copy_file(Root.Path() / "data/scene.sco", repo / "scene.sco");
    WriteFileBytes((repo / ".gitattributes").string(), TestBytes("*.sco diff=rpg-scenario\n"));
    const std::string git = "cd '" + repo.string() + "' && git -c user.name=t -c user.email=t@t ";
    ASSERT_EQ(std::system((git + "init -q . && " + git + "config diff.rpg-scenario.textconv '" + RPG_TOOL_PATH +
                           " dump --lines' && " + git + "add . && " + git + "commit -qm one").c_str()),
              0);
    TObjetScenario scenario;
    ASSERT_TRUE(scenario.LoadFromFile((repo / "scene.sco").string()));
    scenario.Scenes[0]->SetCell(2, 1, 0, 2, true, true);
    ASSERT_TRUE(scenario.SaveToFile((repo / "scene.sco").string()));
    ASSERT_EQ(std::system((git + "diff --no-color > ../diff.txt").c_str()), 0);
    std::istringstream diff(std::string(reinterpret_cast<const char*>(ReadFileBytes(Root.File("diff.txt")).data()),
                                        ReadFileBytes(Root.File("diff.txt")).size()));
    std::vector<std::string> changed;
    for (std::string line; std::getline(diff, line);)
        if ((line[0] == '-' || line[0] == '+') && line.rfind("---", 0) != 0 && line.rfind("+++", 0) != 0)
            changed.push_back(line);
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(changed[0], "-{\"path\":\"/Scenes/0/Cells/row/1\",\"value\":[49153,49153,49153]}");
    EXPECT_EQ(changed[1], "+{\"path\":\"/Scenes/0/Cells/row/1\",\"value\":[49153,49153,49154]}");
}

TEST_F(PipelineConventions, EveryCommandExplainsItselfWithItsOptionsAndExitStatus)
{
    const TToolRun help = RunTool({"--help"});
    ASSERT_EQ(help.ExitCode, 0);
    // The commands are read from the list rpg-tool --help prints, so that a
    // new command is held to the same help.
    std::vector<std::vector<std::string>> commands;
    std::istringstream lines(help.Out.substr(help.Out.find("\nCommands")));
    std::string line;
    std::getline(lines, line);
    std::getline(lines, line);
    while (std::getline(lines, line) && !line.empty()) {
        if (line.rfind("  ", 0) != 0 || line[2] == ' ')
            continue;
        std::istringstream words(line);
        std::string first, second;
        words >> first >> second;
        commands.push_back(first == "zip" ? std::vector<std::string>{first, second} : std::vector<std::string>{first});
    }
    ASSERT_GE(commands.size(), 8u) << help.Out;
    for (std::vector<std::string> command : commands) {
        const std::string name = command.size() == 2 ? command[0] + " " + command[1] : command[0];
        SCOPED_TRACE(name);
        command.push_back("--help");
        const TToolRun run = RunTool(command);
        EXPECT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_EQ(run.Out.rfind("Usage: rpg-tool", 0), 0u) << run.Out;
        EXPECT_NE(run.Out.find(name), std::string::npos);
        EXPECT_NE(run.Out.find("Exit status:\n  0  "), std::string::npos) << run.Out;
        EXPECT_NE(run.Out.find("-h, --help"), std::string::npos);
    }
    const TToolRun render = RunTool({"render", "--help"});
    for (const char* shown : {"--size WxH", "(default: 640x480)", "whole", "--scroll H,V", "(default: 0,0)", "  5  "})
        EXPECT_NE(render.Out.find(shown), std::string::npos) << shown;
    const TToolRun zip = RunTool({"zip", "--help"});
    EXPECT_EQ(zip.ExitCode, 0);
    EXPECT_NE(zip.Out.find("zip extract ARCHIVE NAME"), std::string::npos) << zip.Out;
}

} // namespace
