#pragma once
// The picture outputs of draw and render: --raw OUT, the bitmap's pixels as
// stored, and -o OUT, a picture in the format that OUT's suffix names,
// written through Qt's image writers.

#include <string>
#include <vector>

#include "Command.h"

class TBitmap;

// The options --raw, -o and --format; RawHelp says what --raw writes.
std::vector<TOption> PictureOptions(const std::string& RawHelp);

struct TPictureOutput {
    std::string FileName;
    bool Raw = false;
    std::string Format; // "png", "bmp", "ppm" or "jpg" for -o
};

// The output the options ask for, checked before anything is drawn: exactly
// one of --raw and -o, a picture format this rpg-tool writes, and no output
// onto an input recorded so far. Raises TToolError otherwise.
TPictureOutput PictureOutputOf(const TArgs& Args, const std::string& Command);

// Writes Bitmap as Output asks; raises TToolError when it cannot.
void WritePicture(const TBitmap& Bitmap, const TPictureOutput& Output);
