#include <gtest/gtest.h>

#include "TestFiles.h"
#include "UnitDivers.h"

namespace {

TEST(RecordsCommand, ListsSectionsAndFieldsAsJsonLines)
{
    TScratchDir dir;
    const std::string file = dir.File("a.rec");
    std::vector<uint8_t> long70(70, 0xAB);
    ASSERT_TRUE(CreateRecordFile(file));
    WriteString("Vers", "1.1");
    WriteSection("ACT");
    WriteBlock("BIG", long70.data(), 70);
    WriteString("E", "\xE9");
    CloseRecordFile();

    TToolRun run = RunTool({"records", file});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    std::string hex64;
    for (int i = 0; i < 64; ++i)
        hex64 += "ab";
    EXPECT_EQ(run.Out,
              "{\"kind\":\"field\",\"offset\":0,\"name\":\"Vers\",\"size\":3,\"hex\":\"312e31\"}\n"
              "{\"kind\":\"section\",\"offset\":17,\"name\":\"ACT\"}\n"
              "{\"kind\":\"field\",\"offset\":22,\"name\":\"BIG\",\"size\":70,\"hex\":\"" + hex64 + "...\"}\n"
              "{\"kind\":\"field\",\"offset\":105,\"name\":\"E\",\"size\":1,\"hex\":\"e9\"}\n");

    std::vector<uint8_t> bytes = ReadFileBytes(file);
    bytes.resize(bytes.size() - 1);
    WriteFileBytes(file, bytes);
    run = RunTool({"records", file});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Out.find("{\"kind\":\"truncated\",\"offset\":105}\n"), std::string::npos);

    run = RunTool({"records", dir.File("missing")});
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_EQ(run.Err.rfind("rpg-tool: ", 0), 0u);
}

TEST(RecordsCommand, GlobalConventions)
{
    struct Case {
        std::vector<std::string> args;
        int exitCode;
    };
    const std::vector<Case> cases = {
        {{"--help"}, 0}, {{"--version"}, 0}, {{"dump", "--help"}, 0}, {{}, 2},
        {{"frobnicate"}, 2}, {{"--bogus"}, 2}, {{"dump"}, 2}, {{"dump", "a", "--bogus"}, 2},
    };
    for (const Case& c : cases) {
        TToolRun run = RunTool(c.args);
        EXPECT_EQ(run.ExitCode, c.exitCode) << (c.args.empty() ? "" : c.args[0]);
        if (c.exitCode == 0)
            EXPECT_FALSE(run.Out.empty());
        else
            EXPECT_EQ(run.Err.rfind("rpg-tool: ", 0), 0u) << run.Err;
    }
}

} // namespace
