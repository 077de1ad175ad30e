#include <gtest/gtest.h>

#include "AssetFixtures.h"
#include "DecorsFileWriter.h"
#include "TestFiles.h"
#include "TestLibraries.h"

namespace {

std::string Zeros(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += i ? ",0" : "0";
    return s;
}

TEST(LibraryCommand, ListsALibraryExactly)
{
    TScratchDir dir;
    const TDecorsLibrarySource lib = ListingLibrary();
    ASSERT_TRUE(WriteDecorsFile(dir.File("lib.dec"), lib));

    const TToolRun run = RunTool({"library", "lib.dec"}, dir.Path().string());
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const std::string expected =
        "{\"Decors\":["
        "{\"Code\":\"TORCHE\",\"Group\":\"Lumi\xC3\xA8res\",\"DepthMode\":2,"
        "\"ColumnStart\":[" + Zeros(10) + ",-1," + Zeros(10) + "],\"ColumnLength\":[" + Zeros(10) + ",2," + Zeros(10) + "],"
        "\"MinColumn\":0,\"MaxColumn\":0,\"MinRow\":-1,\"MaxRow\":0,\"Atoms\":["
        "{\"Code\":\"FLAMME\",\"X\":-2,\"Y\":3,\"FirstFrame\":1,\"LastFrame\":2,\"Translucency\":40,\"Flip\":3,\"Delay\":5,\"Sprite\":0},"
        "{\"Code\":\"missing\",\"X\":0,\"Y\":0,\"FirstFrame\":0,\"LastFrame\":0,\"Translucency\":0,\"Flip\":0,\"Delay\":0,\"Sprite\":null}]},"
        "{\"Code\":\"TAPIS\",\"Group\":\"\",\"DepthMode\":0,\"ColumnStart\":[" + Zeros(21) + "],\"ColumnLength\":[" + Zeros(21) + "],"
        "\"MinColumn\":0,\"MaxColumn\":0,\"MinRow\":0,\"MaxRow\":0,\"Atoms\":[]}],"
        "\"Sprites\":["
        "{\"Name\":\"Flamme\",\"Frames\":3,\"Width\":40,\"Height\":20,\"BandWidth\":16,\"ColorCount\":12,\"PaletteCount\":2,\"Result\":0},"
        "{\"Name\":\"NO_NAME\",\"Frames\":0,\"Width\":0,\"Height\":0,\"BandWidth\":0,\"ColorCount\":0,\"PaletteCount\":0,\"Result\":-4}],"
        "\"Textures\":["
        "{\"Name\":\"Herbe \xC3\xA9t\xC3\xA9\",\"Frames\":2,\"Width\":142,\"Height\":72,\"ColorCount\":30,\"PaletteCount\":1,\"Result\":0}]}\n";
    EXPECT_EQ(run.Out, expected);
}

TEST(LibraryCommand, RefusedBlocksAndFailures)
{
    TScratchDir dir;
    std::mt19937 rng(2);
    TDecorsLibrarySource lib;
    std::vector<uint8_t> bad = EncodeTextureBlock(RandomTexture(rng, 4, 4, 1, 5));
    bad.back() = 'x';
    lib.TextureBlocks = {bad};
    ASSERT_TRUE(WriteDecorsFile(dir.File("bad.dec"), lib));
    TToolRun run = RunTool({"library", "bad.dec"}, dir.Path().string());
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_NE(run.Out.find("\"Frames\":0,\"Width\":4,\"Height\":4,\"ColorCount\":5,\"PaletteCount\":1,\"Result\":-104}"), std::string::npos)
        << run.Out;

    // Announced sections that are not there: cut short.
    lib.TextureBlocks.push_back(bad);
    ASSERT_TRUE(WriteDecorsFile(dir.File("cut.dec"), lib));
    std::vector<uint8_t> bytes = ReadFileBytes(dir.File("cut.dec"));
    bytes.resize(bytes.size() - bad.size() - 20);
    WriteFileBytes(dir.File("cut.dec"), bytes);
    // Bytes that form no record are a damaged library too; an empty file is an empty one.
    WriteFileBytes(dir.File("text.dec"), {'h', 'e', 'l', 'l', 'o'});
    WriteFileBytes(dir.File("empty.dec"), {});
    run = RunTool({"library", "empty.dec"}, dir.Path().string());
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Out, "{\"Decors\":[],\"Sprites\":[],\"Textures\":[]}\n");
    for (auto [file, code] : {std::pair{"cut.dec", 4}, std::pair{"text.dec", 4}, std::pair{"missing.dec", 2}}) {
        run = RunTool({"library", file}, dir.Path().string());
        EXPECT_EQ(run.ExitCode, code) << file;
        EXPECT_TRUE(run.Out.empty());
        EXPECT_EQ(run.Err.rfind("rpg-tool: ", 0), 0u);
    }
    EXPECT_EQ(RunTool({"library"}, dir.Path().string()).ExitCode, 2);
}

} // namespace
