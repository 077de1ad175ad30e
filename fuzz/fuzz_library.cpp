// A decors library load with graphics from any bytes, then every frame of
// every sprite and texture drawn into bitmaps of each destination kind with
// flags, positions, clips and translucencies taken from the input.

#include <cstdlib>
#include <cstring>

#include "FuzzInput.h"
#include "TBitmap.h"
#include "UnitDecors.h"
#include "UnitDivers.h"

namespace {

// Drawing parameters read from the front of the input.
struct TParams {
    const uint8_t* Data;
    size_t Size;
    size_t Pos = 0;
    uint8_t Byte() { return Pos < Size ? Data[Pos++] : 0; }
    int16_t Word() { return int16_t(Byte() | Byte() << 8); }
};

const TPixelFormat Formats[] = {TPixelFormat::pf8bit, TPixelFormat::pf15bit, TPixelFormat::pf16bit,
                                TPixelFormat::pf24bit, TPixelFormat::pf32bit, TPixelFormat::pfCustom};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr size_t ParamBytes = 32;
    if (size < ParamBytes)
        return 0;
    TParams params{data, ParamBytes};
    const std::string& file = WriteFuzzFile(data + ParamBytes, size - ParamBytes, ".dec");
    TDecorsContainer lib;
    try {
        lib.LoadFromFile(file, true, true);
    } catch (const ERecordError&) {
    }
    if (RecordFileOpen())
        std::abort();
    lib.ResolveSprites();

    for (const TPixelFormat format : Formats) {
        TBitmap bitmap(format, params.Byte() & 1);
        bitmap.SetSize(1 + params.Byte() % 96, 2 + params.Byte() % 64);
        for (uint16_t i = 0; i < lib.SpriteCount(); ++i) {
            TSprite* s = lib.SpriteByIndex(i);
            for (int f = 0; f <= s->FFrameCount && f < 64; ++f) {
                TDrawMode mode;
                mode.Translucency = params.Byte();
                mode.Flags = params.Byte();
                mode.PaletteIndex = params.Byte() % 4;
                TSmallRect clip{params.Word(), params.Word(), params.Word(), params.Word()};
                s->DrawEx(&bitmap, params.Word(), params.Word(), uint16_t(f), mode, (params.Byte() & 1) ? &clip : nullptr);
            }
        }
        for (uint16_t i = 0; i < lib.TextureCount(); ++i) {
            TTexture* t = lib.TextureByIndex(i);
            for (int f = 0; f <= t->FFrameCount && f < 64; ++f) {
                TDrawMode mode;
                mode.Flags = params.Byte();
                mode.PaletteIndex = params.Byte() % 4;
                TSmallRect clip{params.Word(), params.Word(), params.Word(), params.Word()};
                t->DrawEx(&bitmap, params.Word(), params.Word(), uint16_t(f), mode, (params.Byte() & 1) ? &clip : nullptr);
            }
        }
        // The decors draw their atoms with the animation.
        for (uint16_t i = 0; i < lib.DecorsCount(); ++i)
            lib.DecorsByIndex(i)->Draw(bitmap, params.Word(), params.Word(), params.Byte(), params.Byte() & 1);
        params.Pos = 0;
    }
    return 0;
}
