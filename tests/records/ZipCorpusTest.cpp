// Real archives made by other people's tools: every entry must be listed as
// its central directory says and extract to the bytes Debian's UnZip gives
// (tests/data/zip/expected.tsv, made once with tests/data/zip/make-expected.py).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "TestFiles.h"
#include "UnitUnzip.h"

namespace {

namespace fs = std::filesystem;

struct TExpectedEntry {
    std::string Name;
    uint16_t Method = 0;
    uint16_t Flags = 0;
    uint32_t CompressedSize = 0;
    uint32_t Size = 0;
    uint32_t Crc = 0;
    int Code = 0;
    size_t Length = 0;
    uint64_t Fnv = 0;
};

using TManifest = std::map<std::string, std::vector<TExpectedEntry>>;

const TManifest& Manifest()
{
    static const TManifest manifest = [] {
        TManifest m;
        std::ifstream in(TestDataDir() + "/zip/expected.tsv");
        std::string line;
        std::getline(in, line); // column names
        while (std::getline(in, line)) {
            std::vector<std::string> f;
            std::stringstream s(line);
            for (std::string field; std::getline(s, field, '\t');)
                f.push_back(field);
            if (f.size() != 10)
                throw std::runtime_error("bad line in expected.tsv: " + line);
            TExpectedEntry e;
            e.Name = f[1];
            e.Method = uint16_t(std::stoul(f[2]));
            e.Flags = uint16_t(std::stoul(f[3]));
            e.CompressedSize = uint32_t(std::stoul(f[4]));
            e.Size = uint32_t(std::stoul(f[5]));
            e.Crc = uint32_t(std::stoul(f[6], nullptr, 16));
            e.Code = std::stoi(f[7]);
            if (f[8] != "-") {
                e.Length = std::stoul(f[8]);
                e.Fnv = std::stoull(f[9], nullptr, 16);
            }
            m[f[0]].push_back(e);
        }
        return m;
    }();
    return manifest;
}

uint64_t Fnv1a64(const uint8_t* p, size_t n)
{
    uint64_t h = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < n; ++i)
        h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
}

// Lists and extracts every entry of Path and compares with the manifest.
void CheckArchive(const std::string& Path, const std::vector<TExpectedEntry>& Expected)
{
    SCOPED_TRACE(Path);
    std::vector<TZipEntry> entries;
    TZipEntry entry;
    int r = FindFirstEntry(Path, entry);
    for (; r == 0; r = FindNextEntry(entry))
        entries.push_back(entry);
    EXPECT_EQ(r, 1);
    EXPECT_FALSE(entry.Searching());
    ASSERT_EQ(entries.size(), Expected.size());

    for (size_t i = 0; i < entries.size(); ++i) {
        const TZipEntry& e = entries[i];
        const TExpectedEntry& x = Expected[i];
        SCOPED_TRACE(x.Name);
        EXPECT_EQ(e.FileName, x.Name);
        EXPECT_EQ(e.Method, x.Method);
        EXPECT_EQ(e.Flags, x.Flags);
        EXPECT_EQ(e.CompressedSize, x.CompressedSize);
        EXPECT_EQ(e.Size, x.Size);
        EXPECT_EQ(e.Crc, x.Crc);

        // One byte of slack shows an entry that would produce too much.
        std::vector<uint8_t> buffer(size_t(e.Size) + 1);
        int32_t size = int32_t(buffer.size());
        EXPECT_EQ(ExtractToMemory(Path, buffer.data(), size, int32_t(e.HeaderOffset)), x.Code);
        if (x.Code == 0) {
            EXPECT_EQ(size_t(size), x.Length);
            EXPECT_EQ(Fnv1a64(buffer.data(), size_t(size)), x.Fnv);
        }
    }
}

bool IsArchive(const fs::path& p)
{
    std::string ext = p.extension().string();
    return ext == ".zip" || ext == ".ZIP";
}

TEST(ZipCorpus, EveryCommittedArchiveExtractsAsUnzipDoes)
{
    const fs::path root = TestDataDir() + "/zip";
    int archives = 0;
    for (const auto& file : fs::recursive_directory_iterator(root)) {
        if (!file.is_regular_file() || !IsArchive(file.path()))
            continue;
        const std::string rel = fs::relative(file.path(), root).generic_string();
        const auto it = Manifest().find(rel);
        ASSERT_NE(it, Manifest().end()) << rel << " is not in expected.tsv";
        CheckArchive(file.path().string(), it->second);
        ++archives;
    }
    EXPECT_GT(archives, 0);
}

// The shared fixture folder holds the large archives too (about 11 MB). A
// folder named by RPG_ZIP_FIXTURES must hold them (CI names one); without
// the variable they are looked for beside the project, and the test is
// skipped, as CTest then reports, when they are not there.
TEST(ZipCorpus, EverySharedFixtureExtractsAsUnzipDoes)
{
    const char* env = std::getenv("RPG_ZIP_FIXTURES");
    const bool named = env && *env;
    const fs::path root = named ? fs::path(env) : fs::path(TestDataDir()) / "../../../shared/fixtures/zip";
    if (!fs::exists(root / "ENTRIES.tsv")) {
        ASSERT_FALSE(named) << "RPG_ZIP_FIXTURES names " << root << ", which holds no ZIP fixtures (no ENTRIES.tsv)";
        GTEST_SKIP() << "no ZIP fixtures at " << root << " (set RPG_ZIP_FIXTURES to their folder)";
    }
    int archives = 0;
    for (const auto& [rel, expected] : Manifest()) {
        if (rel.find("-SMALL.") != std::string::npos || rel.rfind("imploded/", 0) == 0)
            continue; // made from a fixture or made by the project, kept only here
        ASSERT_TRUE(fs::exists(root / rel)) << rel;
        CheckArchive((root / rel).string(), expected);
        ++archives;
    }
    EXPECT_EQ(archives, 42);
}

} // namespace
