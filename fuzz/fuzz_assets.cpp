// Palette, sprite and texture blocks read straight from a memory stream, and
// a loaded sprite or texture drawn into a 16-bit and a 32-bit bitmap.

#include "TBitmap.h"
#include "TMemoryStream.h"
#include "TPalette.h"
#include "TSprite.h"
#include "TTexture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    TMemoryStream stream(std::vector<uint8_t>(data + 1, data + size), "fuzz");
    TBitmap bitmap16(TPixelFormat::pf16bit);
    bitmap16.SetSize(64, 48);
    TBitmap bitmap32(TPixelFormat::pf32bit, true);
    bitmap32.SetSize(40, 70);
    switch (data[0] % 3) {
    case 0: {
        TPalette palette;
        if (palette.LoadFromStream(stream) == 0) {
            palette.BuildTable15();
            palette.BuildTable16();
        }
        break;
    }
    case 1: {
        TSprite sprite;
        if (sprite.LoadFromStream(stream) == 0)
            for (int f = 0; f < sprite.FFrameCount; ++f) {
                TDrawMode mode;
                mode.Translucency = uint8_t(f * 37 % 128);
                mode.Flags = uint8_t(f);
                sprite.DrawEx(&bitmap16, int16_t(-f), int16_t(f - 5), uint16_t(f), mode, nullptr);
                sprite.DrawEx(&bitmap32, int16_t(f), int16_t(-f), uint16_t(f), mode, nullptr);
            }
        break;
    }
    default: {
        TTexture texture;
        if (texture.LoadFromStream(stream) == 0)
            for (int f = 0; f < texture.FFrameCount && f < 256; ++f) {
                TDrawMode mode;
                mode.Flags = uint8_t(f);
                texture.DrawEx(&bitmap16, int16_t(-f), int16_t(f - 5), uint16_t(f), mode, nullptr);
                texture.DrawEx(&bitmap32, int16_t(f), int16_t(-f), uint16_t(f), mode, nullptr);
            }
        break;
    }
    }
    return 0;
}
