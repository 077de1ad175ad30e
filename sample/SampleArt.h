#pragma once
// Procedural pictures of the bundled sample: ground textures and decors
// sprites as 8-bit colour-index frames with their palette.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "AssetEncoders.h"

using TRgb = std::array<uint8_t, 3>;

// A picture of Frames frames of Width x Height image bytes, row after row, top
// row first. Byte v >= 1 names colour v - 1 of Palette; 0 is transparent.
struct TArtPicture {
    std::string Name;
    int Width = 0;
    int Height = 0;
    int Frames = 0;
    std::vector<uint8_t> Pixels;
    std::vector<TRgb> Palette;

    uint8_t& At(int frame, int x, int y) { return Pixels[(size_t(frame) * Height + y) * Width + x]; }
};

// Ground textures of 142 x 72 pixels; every frame is a variant that joins its
// neighbours seamlessly.
TArtPicture MakeGrassTexture();
TArtPicture MakeSandTexture();
TArtPicture MakeWaterTexture();
TArtPicture MakePavingTexture();

// Decors sprites; transparent around the drawing.
TArtPicture MakeTreeSprite();
TArtPicture MakePineSprite();
TArtPicture MakeRockSprite();
TArtPicture MakeHouseSprite();
TArtPicture MakeTorchSprite();    // 4 frames of a flickering flame
TArtPicture MakeFountainSprite(); // 4 frames of splashing water
TArtPicture MakeFlowersSprite();  // lies flat on the ground
TArtPicture MakeBirdsSprite();    // 2 frames of flapping wings

// The picture as a sprite (bands of 32 pixels) or a texture, and as its block.
TSpriteSource SpriteSourceOf(const TArtPicture& art);
TTextureSource TextureSourceOf(const TArtPicture& art);
std::vector<uint8_t> EncodeSpriteArt(const TArtPicture& art);
std::vector<uint8_t> EncodeTextureArt(const TArtPicture& art);
