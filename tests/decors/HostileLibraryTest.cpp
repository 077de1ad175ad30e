// A library whose every atom names no sprite among many sprites resolves in
// time linear in its size: twice the atoms among twice the sprites take
// about twice the time, where quadratic work would take four times.

#include <gtest/gtest.h>

#include "HostileFiles.h"
#include "TestFiles.h"
#include "UnitDecors.h"
#include "UnitDivers.h"

namespace {

TEST(HostileLibrary, ManyAtomsWithoutTheirSpriteAmongManySprites)
{
    // The largest: 980 decors of 255 atoms among 27,000 sprites, in 0.9 MB.
    TScratchDir dir;
    const std::string file = dir.File("atoms.dec");
    WriteFileBytes(file, ManyAtomsLibrary());
    EXPECT_LT(std::filesystem::file_size(file), uint64_t(1) << 20);
    TDecorsContainer library;
    ASSERT_TRUE(library.LoadFromFile(file, true, true));
    library.ResolveSprites();
    EXPECT_EQ(library.DecorsCount(), 980);
    EXPECT_EQ(library.SpriteCount(), 27000);
    EXPECT_EQ(library.DecorsByIndex(979)->AtomCount(), 255);
    EXPECT_EQ(library.DecorsByIndex(979)->GetAtom(254)->FSprite, nullptr);

    const double growth = LoadGrowth([](int Scale) { return ManyAtomsLibrary(245 * Scale, 255, 6750 * Scale); },
                                     [](const std::string& File) {
                                         TDecorsContainer loaded;
                                         ASSERT_TRUE(loaded.LoadFromFile(File, true, true));
                                         loaded.ResolveSprites();
                                     });
    EXPECT_LT(growth, 3.0);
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
