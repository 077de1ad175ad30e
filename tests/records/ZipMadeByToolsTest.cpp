// Archives made at run time by Debian's zip and 7z, when they are installed,
// with the options that change what they write: every entry must extract to
// the bytes of the file that went in.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "TestFiles.h"
#include "UnitUnzip.h"

namespace {

bool Installed(const std::string& program)
{
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// The files the archives are made of: text, a binary of few byte values,
// a long run, and the tiny and empty cases.
std::vector<std::pair<std::string, std::vector<uint8_t>>> Inputs()
{
    std::vector<uint8_t> text, binary, zeros(200000, 0), one(1, 'x'), empty;
    for (int i = 0; text.size() < 400000; ++i) {
        const std::string line = std::to_string(i * 2654435761u % 100000) + " quelques mots du sc\xE9nario\n";
        text.insert(text.end(), line.begin(), line.end());
    }
    uint32_t x = 3;
    for (int i = 0; i < 150000; ++i) {
        x = x * 1103515245u + 12345u;
        binary.push_back(uint8_t('A' + (x >> 16) % 11));
    }
    return {{"text.txt", text}, {"binary.bin", binary}, {"zeros.dat", zeros}, {"one.txt", one}, {"empty.txt", empty}};
}

TEST(ZipMadeByTools, EveryEntryExtractsToTheOriginalFile)
{
    const bool zip = Installed("zip");
    const bool sevenZip = Installed("7z");
    if (!zip && !sevenZip)
        GTEST_SKIP() << "neither zip nor 7z is installed";
    TScratchDir dir;
    const auto inputs = Inputs();
    std::string names;
    for (const auto& [name, data] : inputs) {
        WriteFileBytes(dir.File(name), data);
        names += " " + name;
    }
    // Each command and the archive it makes.
    std::vector<std::pair<std::string, std::string>> commands;
    if (zip) {
        for (const std::string level : {"-0", "-1", "-6", "-9"})
            commands.push_back({"zip -q -X " + level + " zip" + level + ".zip" + names, "zip" + level + ".zip"});
        commands.push_back({"zip -q -X -9 -" + names + " | cat > zip-piped.zip", "zip-piped.zip"}); // data descriptors
    }
    if (sevenZip) {
        const char* options[] = {"-mm=Copy", "-mm=Deflate -mx=1", "-mm=Deflate -mx=5", "-mm=Deflate -mx=9 -mfb=258 -mpass=15"};
        for (size_t i = 0; i < std::size(options); ++i) {
            const std::string file = "7z-" + std::to_string(i) + ".zip";
            commands.push_back({std::string("7z a -bso0 -bsp0 -tzip ") + options[i] + " " + file + names, file});
        }
    }
    for (const auto& [command, archive] : commands) {
        SCOPED_TRACE(command);
        ASSERT_EQ(std::system(("cd '" + dir.Path().string() + "' && " + command).c_str()), 0);
        const std::string file = dir.File(archive);

        TZipEntry e;
        size_t found = 0;
        for (int r = FindFirstEntry(file, e); r == 0; r = FindNextEntry(e)) {
            const auto it = std::find_if(inputs.begin(), inputs.end(),
                                         [&](const auto& in) { return in.first == e.FileName; });
            ASSERT_NE(it, inputs.end()) << e.FileName;
            std::vector<uint8_t> out(e.Size);
            int32_t size = int32_t(e.Size);
            EXPECT_EQ(ExtractToMemory(file, out.data(), size, int32_t(e.HeaderOffset)), 0) << e.FileName;
            EXPECT_TRUE(out == it->second) << e.FileName;
            ++found;
        }
        EXPECT_EQ(found, inputs.size());
    }
}

} // namespace
