#pragma once
// Writes decors library files (.dec) through the record module's writers:
// the leading counts, the decors and atom sections, then the sprite and
// texture sections with their blocks in "BIN" fields.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct TAtomSource {
    std::string Code = "?"; // sprite name
    int16_t X = 0;
    int16_t Y = 0;
    uint8_t FirstFrame = 0;
    uint8_t LastFrame = 0;
    uint8_t Translucency = 0;
    uint8_t Flip = 0;
    uint8_t Delay = 0;
};

struct TDecorsSource {
    std::string Code = "?";
    std::string Group;
    uint8_t DepthMode = 2;
    std::array<int8_t, 21> ColumnStart{};   // columns -10..+10
    std::array<uint8_t, 21> ColumnLength{};
    std::vector<TAtomSource> Atoms;
};

struct TDecorsLibrarySource {
    std::vector<TDecorsSource> Decors;
    std::vector<std::vector<uint8_t>> SpriteBlocks;  // encoded sprite blocks
    std::vector<std::vector<uint8_t>> TextureBlocks; // encoded texture blocks
};

// Writes Library to FileName. False when a record file is already open or
// the name is empty; the record module's I/O error when the file cannot be
// written.
bool WriteDecorsFile(const std::string& FileName, const TDecorsLibrarySource& Library);
