#include "RawImage.h"

#include <cstdio>

#include "Command.h"
#include "TBitmap.h"

void WriteRawImage(const TBitmap& Bitmap, const std::string& FileName)
{
    std::FILE* f = std::fopen(FileName.c_str(), "wb");
    if (!f)
        throw TToolError{"cannot write " + FileName};
    const size_t rowBytes = size_t(Bitmap.Width()) * size_t(Bitmap.BytesPerPixel());
    bool ok = true;
    for (int y = 0; y < Bitmap.Height() && ok; ++y)
        ok = std::fwrite(Bitmap.ScanLine(y), 1, rowBytes, f) == rowBytes;
    ok = std::fclose(f) == 0 && ok;
    if (!ok)
        throw TToolError{"cannot write " + FileName};
}
