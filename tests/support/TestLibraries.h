#pragma once
// Decors libraries that several tests share.

#include <random>

#include "AssetFixtures.h"
#include "DecorsFileWriter.h"

// A library for listings: a sprite of several bands and palettes, a texture
// and a group named in code page 1252, an atom whose sprite is missing, a
// flat decors, and a sprite block the loader refuses.
inline TDecorsLibrarySource ListingLibrary()
{
    std::mt19937 rng(1);
    TSpriteSource flame = RandomSprite(rng, 40, 20, 16, 3, 12, 2);
    flame.Name = "Flamme";
    TTextureSource grass = RandomTexture(rng, 142, 72, 2, 30);
    grass.Name = "Herbe \xE9t\xE9"; // code page 1252 comes out as UTF-8
    TDecorsLibrarySource lib;
    TDecorsSource torch;
    torch.Code = "TORCHE";
    torch.Group = "Lumi\xE8res";
    torch.ColumnStart[10] = -1;
    torch.ColumnLength[10] = 2;
    torch.Atoms = {{"FLAMME", -2, 3, 1, 2, 40, 3, 5}, {"missing", 0, 0, 0, 0, 0, 0, 0}};
    TDecorsSource flat;
    flat.Code = "TAPIS";
    flat.DepthMode = 0;
    lib.Decors = {torch, flat};
    lib.SpriteBlocks = {EncodeSpriteBlock(flame), {1, 2, 3}};
    lib.TextureBlocks = {EncodeTextureBlock(grass)};
    return lib;
}
