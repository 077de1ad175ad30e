#pragma once
// The picture outputs of draw and render: --raw OUT, the bitmap's pixels as
// stored, and -o OUT, a picture in the format that OUT's suffix names: PNG
// through libpng, JPEG through libjpeg-turbo, BMP and PPM as the scene
// pictures write them.

#include <string>
#include <vector>

#include "Command.h"

class TBitmap;

// The options --raw, -o, --format and --compression; RawHelp says what --raw
// writes, PngLevel is the compression level by default.
std::vector<TOption> PictureOptions(const std::string& RawHelp, int PngLevel);

struct TPictureOutput {
    std::string FileName;
    bool Raw = false;
    std::string Format; // "png", "bmp", "ppm" or "jpg" for -o
    int PngLevel = 6;   // zlib's level for PNG, 0 to 9
};

// The output the options ask for, checked before anything is drawn: exactly
// one of --raw and -o, a picture format this rpg-tool writes, and no output
// onto an input recorded so far. Raises TToolError otherwise.
TPictureOutput PictureOutputOf(const TArgs& Args, const std::string& Command);

// Writes Bitmap as Output asks; raises TToolError when it cannot.
void WritePicture(const TBitmap& Bitmap, const TPictureOutput& Output);
