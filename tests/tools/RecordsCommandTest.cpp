#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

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

// A file that does not fit in memory is told in words, whichever command
// reads it whole.
TEST(RecordsCommand, RunningOutOfMemoryIsSaidInWords)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit leaves";
#endif
    TScratchDir dir;
    WriteFileBytes(dir.File("big.dec"), {});
    std::filesystem::resize_file(dir.File("big.dec"), uint64_t(3) << 30);
    for (const char* command : {"records", "library"}) {
        SCOPED_TRACE(command);
        const std::string run = "cd '" + dir.Path().string() + "' && (ulimit -v 1500000; '" + RPG_TOOL_PATH + "' " +
                                command + " big.dec >/dev/null 2>err; echo $? >status)";
        ASSERT_EQ(std::system(run.c_str()), 0);
        const std::vector<uint8_t> err = ReadFileBytes(dir.File("err"));
        EXPECT_EQ(std::string(err.begin(), err.end()), "rpg-tool: big.dec: not enough memory\n");
        const std::vector<uint8_t> status = ReadFileBytes(dir.File("status"));
        EXPECT_EQ(std::string(status.begin(), status.end()), "2\n");
    }
}

} // namespace
