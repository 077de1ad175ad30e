#pragma once
// The -o OUT.png output of rpg-tool, through Qt Gui.

#include <string>

class TBitmap;

// Writes the bitmap as a PNG picture; raises TToolError when it cannot (also
// when the tool was built without PNG support).
void WritePng(const TBitmap& Bitmap, const std::string& FileName);
