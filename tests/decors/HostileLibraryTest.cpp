// A library whose every atom names no sprite among many sprites must resolve
// in time linear in its size (ten times the budget as the limit, ten times
// more on a sanitizer or debug build).

#include <gtest/gtest.h>

#include <chrono>

#include "HostileFiles.h"
#include "TestFiles.h"
#include "UnitDecors.h"
#include "UnitDivers.h"

namespace {

TEST(HostileLibrary, ManyAtomsWithoutTheirSpriteAmongManySprites)
{
    TScratchDir dir;
    const std::string file = dir.File("atoms.dec");
    WriteFileBytes(file, ManyAtomsLibrary());
    EXPECT_LT(std::filesystem::file_size(file), uint64_t(1) << 20);
    TDecorsContainer library;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(library.LoadFromFile(file, true, true));
    library.ResolveSprites();
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 3.0 * BuildSlowdown);
    EXPECT_EQ(library.DecorsCount(), 980);
    EXPECT_EQ(library.SpriteCount(), 27000);
    EXPECT_EQ(library.DecorsByIndex(979)->AtomCount(), 255);
    EXPECT_EQ(library.DecorsByIndex(979)->GetAtom(254)->FSprite, nullptr);
}

} // namespace

namespace {

TEST(SpriteIndex, AtomsFindTheFirstSpriteOfTheirNameIgnoringOnlyTheCaseOfAToZ)
{
    TDecorsContainer library;
    const char* names[] = {"Tronc", "TRONC", "\xE9t\xE9", "\xC9T\xC9"};
    for (const char* name : names)
        library.AddSprite()->FName = name;
    TDecors* decors = library.AddDecors();
    for (const char* code : {"tronc", "\xE9T\xE9", "\xC9t\xC9", "branche"}) {
        decors->FAtoms.push_back(std::make_unique<TAtome>());
        decors->FAtoms.back()->FCode = code;
    }
    library.ResolveSprites();
    EXPECT_EQ(decors->GetAtom(0)->FSprite, library.SpriteByIndex(0));
    EXPECT_EQ(decors->GetAtom(1)->FSprite, library.SpriteByIndex(2)); // é stays é
    EXPECT_EQ(decors->GetAtom(2)->FSprite, library.SpriteByIndex(3));
    EXPECT_EQ(decors->GetAtom(3)->FSprite, nullptr);
    // Outside a resolve, single lookups give the same answers.
    EXPECT_EQ(library.FindSprite("TRONC"), library.SpriteByIndex(0));
    EXPECT_EQ(library.FindSprite("\xE9T\xE9"), library.SpriteByIndex(2));
}

} // namespace
