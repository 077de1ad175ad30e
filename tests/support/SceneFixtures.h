#pragma once
// A small scene that exercises every rule of drawing a map: textures of
// noise in the four orientations, a texture smaller than its cell, empty
// cells and cells naming a texture or a tile the library lacks, animated,
// mirrored, flipped and translucent decors with several atoms, an object
// whose code the library lacks, and one on step (0, 0).

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "AssetFixtures.h"
#include "DecorsFileWriter.h"
#include "UnitScene.h"

// Names LibraryFile as Scene's library the way the editor stores it, by its
// file name alone, with the scenario's file beside it when it has none, so
// that the lookup finds it there.
inline void NameLibraryFile(TObjetScene& Scene, const std::string& LibraryFile)
{
    const std::filesystem::path path(LibraryFile);
    Scene.DecorsFile = path.filename().string();
    if (Scene.Scenario->FileName.empty())
        Scene.Scenario->FileName = (path.parent_path() / "scenario.sco").string();
}

// Writes the library of the busy scene to FileName.
inline void WriteBusyLibrary(const std::string& FileName)
{
    std::mt19937 rng(11);
    TDecorsLibrarySource lib;
    TTextureSource grass = RandomTexture(rng, 142, 72, 3, 200);
    TTextureSource stone = RandomTexture(rng, 142, 72, 2, 60, 2);
    TTextureSource small = RandomTexture(rng, 96, 48, 1, 30);
    lib.TextureBlocks = {EncodeTextureBlock(grass), EncodeTextureBlock(stone), EncodeTextureBlock(small)};
    TSpriteSource tree = RandomSprite(rng, 61, 80, 32, 3, 90);
    tree.Name = "Arbre";
    TSpriteSource shade = RandomSprite(rng, 40, 23, 16, 1, 20, 1, 0.1);
    shade.Name = "Ombre";
    lib.SpriteBlocks = {EncodeSpriteBlock(tree), EncodeSpriteBlock(shade)};

    TDecorsSource arbre;
    arbre.Code = "ARBRE";
    arbre.ColumnLength[10] = 1;
    arbre.Atoms = {{"Arbre", -12, 0, 0, 2, 0, 0, 1}};
    TDecorsSource ombre;
    ombre.Code = "OMBRE";
    ombre.DepthMode = 0;
    ombre.Atoms = {{"Ombre", 5, -3, 0, 0, 64, 2, 0}};
    TDecorsSource double_;
    double_.Code = "DOUBLE";
    double_.ColumnLength[9] = double_.ColumnLength[10] = 2;
    double_.Atoms = {{"Ombre", -30, 4, 0, 0, 0, 1, 0}, {"Arbre", 8, -10, 1, 2, 20, 0, 0}};
    lib.Decors = {arbre, ombre, double_};
    WriteDecorsFile(FileName, lib);
}

// Fills Scene (Width x Height cells) with random cells and Objects random
// objects, then loads its library from LibraryFile.
inline void FillBusyScene(TObjetScene& Scene, const std::string& LibraryFile, int Width, int Height, int Objects,
                          unsigned Seed = 3)
{
    std::mt19937 rng(Seed);
    Scene.SetSize(uint16_t(Width), uint16_t(Height));
    NameLibraryFile(Scene, LibraryFile);
    for (uint16_t& cell : Scene.Cells) {
        const unsigned kind = rng() % 20;
        const unsigned texture = kind == 0 ? 5 : (kind < 4 ? 2 : rng() % 2);
        const unsigned tile = kind == 1 ? 0 : (kind == 2 ? 9 : 1 + rng() % 2);
        cell = uint16_t((rng() % 4) << 14 | texture << 8 | tile);
    }
    const char* codes[] = {"ARBRE", "OMBRE", "DOUBLE", "ABSENT"};
    for (int i = 0; i < Objects; ++i) {
        auto obj = std::make_unique<TObjetDecors>(&Scene);
        obj->DecorsCode = codes[rng() % 4];
        obj->X = uint16_t(i == 0 ? 0 : rng() % (Width * 6u));
        obj->Y = uint16_t(i == 0 ? 0 : rng() % (Height * 6u));
        obj->Reversed = rng() % 2 != 0;
        Scene.DecorsObjects.push_back(std::move(obj));
    }
    Scene.LoadDecorsLibrary();
}
