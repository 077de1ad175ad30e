#pragma once
// Colour reduction of true-colour pictures to the indexed form of sprites and
// textures: at most 255 colours, chosen in the 5-6-5 space the game draws in,
// so that the error is measured on the picture as it will be shown.
//
// Pixels are quads $AARRGGBB. A picture holds frames side by side, each
// FrameWidth pixels wide; dithering never carries error from one frame into
// the next. Everything is integer arithmetic, so the same picture always
// gives the same bytes.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "AssetEncoders.h"

struct TQuantizeOptions {
    bool Transparency = false; // alpha below 128 gives image byte 0
    bool Dither = false;       // Floyd-Steinberg error diffusion
    int MaxColors = 255;
};

struct TIndexedPicture {
    std::vector<uint8_t> Bytes;     // image bytes: 0 transparent, v colour v - 1
    std::vector<TRgbColor> Palette; // the colours, each a 5-6-5 colour widened to 8 bits
};

// Chooses a palette for the picture (median cut refined by k-means; the
// picture's own colours when it has few enough) and maps it.
TIndexedPicture QuantizePicture(const uint32_t* Pixels, int Width, int Height, int FrameWidth, const TQuantizeOptions& Options);

// Maps the picture to the nearest colours of a given palette (as drawn in
// 5-6-5). The palette must not be empty when the picture has opaque pixels.
std::vector<uint8_t> MapToPalette(const uint32_t* Pixels, int Width, int Height, int FrameWidth,
                                  const std::vector<TRgbColor>& Palette, const TQuantizeOptions& Options);

// The 5-6-5 pixel of a quad, dropping low bits as the game does.
uint16_t QuadTo565Pixel(uint32_t Quad);
// Peak signal-to-noise ratio in dB of Result against Original, both reduced
// to 5-6-5 and widened back to 8 bits a component; infinity when equal.
double Psnr565(const uint32_t* Original, const uint32_t* Result, size_t Count);
