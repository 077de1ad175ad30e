#include "Png.h"

#include "Command.h"
#include "TBitmap.h"

#ifdef RPG_TOOL_PNG
#include <QImage>
#include <QString>

namespace {

// The colour of a pixel of any of the bitmap's formats, as 8-bit components.
QRgb PixelColor(const TBitmap& b, int x, int y)
{
    const uint32_t v = b.Pixel(x, y);
    auto widen5 = [](uint32_t c) { return int((c << 3) | (c >> 2)); };
    switch (b.PixelFormat()) {
    case TPixelFormat::pf8bit: return qRgb(int(v), int(v), int(v));
    case TPixelFormat::pf15bit:
    case TPixelFormat::pfCustom:
        return qRgb(widen5((v >> 10) & 31), widen5((v >> 5) & 31), widen5(v & 31));
    case TPixelFormat::pf16bit:
        return qRgb(widen5((v >> 11) & 31), int(((v >> 5) & 63) << 2 | ((v >> 9) & 3)), widen5(v & 31));
    case TPixelFormat::pf24bit:
    case TPixelFormat::pf32bit: return qRgb(int((v >> 16) & 255), int((v >> 8) & 255), int(v & 255));
    }
    return 0;
}

} // namespace

void WritePng(const TBitmap& Bitmap, const std::string& FileName)
{
    QImage image(Bitmap.Width(), Bitmap.Height(), QImage::Format_RGB32);
    for (int y = 0; y < Bitmap.Height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < Bitmap.Width(); ++x)
            row[x] = PixelColor(Bitmap, x, y);
    }
    if (!image.save(QString::fromLocal8Bit(FileName.c_str()), "PNG"))
        throw TToolError{"cannot write " + FileName};
}

#else

void WritePng(const TBitmap&, const std::string& FileName)
{
    throw TToolError{"cannot write " + FileName + ": this rpg-tool was built without PNG output"};
}

#endif
