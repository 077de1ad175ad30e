#pragma once
// The --raw output of rpg-tool: the pixels top row first, width x bytes per
// pixel bytes a row, no padding, multi-byte pixels little-endian.

#include <string>

class TBitmap;

// Writes the bitmap's pixels to FileName; raises TToolError when it cannot.
void WriteRawImage(const TBitmap& Bitmap, const std::string& FileName);
