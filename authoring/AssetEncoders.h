#pragma once
// Encoders of the binary blocks that decors library files embed: palette
// blocks, sprite blocks (cut into bands, with bounding rectangles and run
// streams) and texture blocks. The editor only reads these blocks; tests,
// the bundled sample and tools write them with this module.

#include <cstdint>
#include <string>
#include <vector>

struct TRgbColor {
    uint8_t R = 0;
    uint8_t G = 0;
    uint8_t B = 0;
};

// A palette set: PaletteCount palettes of ColorCount colours, palette after
// palette. Image byte v names colour v - 1 of the palette chosen when drawing.
struct TPaletteSource {
    int ColorCount = 0;
    int PaletteCount = 1;
    std::vector<TRgbColor> Colors;
};

// Pictures of a sprite: Frames frames of Width x Height image bytes, frame
// after frame, rows top first; byte 0 is transparent. BandWidth may be 0
// only when there are no frames.
struct TSpriteSource {
    std::string Name = "NO_NAME";
    int Width = 0;
    int Height = 0;
    int BandWidth = 32;
    int Frames = 0;
    uint16_t Spare = 0;
    std::vector<uint8_t> Pixels;
    TPaletteSource Palette;
};

// Pictures of a texture, laid out as for sprites; every byte is a colour.
// With OlderLayout the block takes the older form, whose frames are 96 x 48.
struct TTextureSource {
    std::string Name = "NO_NAME";
    int Width = 0;
    int Height = 0;
    int Frames = 0;
    bool OlderLayout = false;
    std::vector<uint8_t> Pixels;
    TPaletteSource Palette;
};

// Layout facts of an encoded sprite block, for callers that patch fields.
struct TSpriteBlockLayout {
    size_t PaletteOffset = 49; // the palette block
    size_t DataSizeOffset = 0; // the 32-bit size of the band data block
    size_t RectsOffset = 0;    // the rectangle table
    size_t DataOffset = 0;     // the band data block
    size_t ClosingOffset = 0;  // the closing ident
};

std::vector<uint8_t> EncodePaletteBlock(const TPaletteSource& Palette);
// Encodes a sprite block; Layout, when given, receives where its parts are.
std::vector<uint8_t> EncodeSpriteBlock(const TSpriteSource& Sprite, TSpriteBlockLayout* Layout = nullptr);
std::vector<uint8_t> EncodeTextureBlock(const TTextureSource& Texture);

// The run stream of one band: the rectangle's rows of Pixels (one frame,
// Width bytes a row) from column Left + X1 of each row. Rect is x1, y1, x2,
// y2 with x measured from Left, as in the rectangle table.
std::vector<uint8_t> EncodeRunStream(const uint8_t* Pixels, int Width, int Left, const int Rect[4]);
