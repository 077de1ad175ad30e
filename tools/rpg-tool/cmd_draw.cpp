// rpg-tool draw FILE.dec (--sprite I | --texture I): one frame drawn with the
// drawing routine into a new bitmap.

#include <cstdio>

#include "Command.h"
#include "LibraryLoad.h"
#include "Png.h"
#include "RawImage.h"
#include "TBitmap.h"
#include "UnitDecors.h"

namespace {

long long InRange(long long Value, long long Min, long long Max, const std::string& Option, const std::string& Text)
{
    if (Value < Min || Value > Max)
        throw TToolError{"bad " + Option + ": " + Text + " (" + std::to_string(Min) + " to " + std::to_string(Max) + ")"};
    return Value;
}

TPixelFormat FormatOf(const std::string& Text)
{
    switch (ParseInteger(Text, "--bpp")) {
    case 8: return TPixelFormat::pf8bit;
    case 15: return TPixelFormat::pf15bit;
    case 16: return TPixelFormat::pf16bit;
    case 24: return TPixelFormat::pf24bit;
    case 32: return TPixelFormat::pf32bit;
    default: throw TToolError{"bad --bpp: " + Text + " (8, 15, 16, 24 or 32)"};
    }
}

int RunDraw(const std::vector<std::string>& argv)
{
    TArgs args(argv);
    std::string spriteText, textureText, frameText = "0", bppText = "16", sizeText = "320x240", atText = "0,0";
    std::string flagsText = "7", translucencyText = "0", paletteText = "0", clipText, fillText = "0", raw, png;
    const bool isSprite = args.Option("--sprite", spriteText);
    const bool isTexture = args.Option("--texture", textureText);
    args.Option("--frame", frameText);
    args.Option("--bpp", bppText);
    args.Option("--size", sizeText);
    args.Option("--at", atText);
    args.Option("--flags", flagsText);
    args.Option("--translucency", translucencyText);
    args.Option("--palette", paletteText);
    const bool hasClip = args.Option("--clip", clipText);
    args.Option("--fill", fillText);
    const bool bottomUp = args.Flag("--bottom-up");
    args.Option("--raw", raw);
    args.Option("-o", png);
    const std::vector<std::string> files = args.Positional();
    if (files.size() != 1 || isSprite == isTexture)
        throw TToolError{"draw needs FILE.dec and one of --sprite I or --texture I"};
    if (raw.empty() == png.empty())
        throw TToolError{"draw needs one of --raw OUT or -o OUT.png"};

    const std::string& indexText = isSprite ? spriteText : textureText;
    const long long index = InRange(ParseInteger(indexText, isSprite ? "--sprite" : "--texture"), 0, 65535,
                                    isSprite ? "--sprite" : "--texture", indexText);
    const TPixelFormat format = FormatOf(bppText);
    const std::vector<long long> size = ParseIntegers(sizeText, 'x', 2, "--size");
    InRange(size[0], 1, 16384, "--size", sizeText);
    InRange(size[1], 1, 16384, "--size", sizeText);
    const std::vector<long long> at = ParseIntegers(atText, ',', 2, "--at");
    for (long long v : at)
        InRange(v, -32768, 32767, "--at", atText);
    TDrawMode mode;
    mode.Flags = TDrawFlags(InRange(ParseInteger(flagsText, "--flags"), 0, 255, "--flags", flagsText));
    mode.Translucency = uint8_t(InRange(ParseInteger(translucencyText, "--translucency"), 0, 255, "--translucency", translucencyText));
    mode.PaletteIndex = uint16_t(InRange(ParseInteger(paletteText, "--palette"), 0, 65535, "--palette", paletteText));
    const uint16_t frame = uint16_t(InRange(ParseInteger(frameText, "--frame"), 0, 65535, "--frame", frameText));
    TSmallRect clip;
    if (hasClip) {
        const std::vector<long long> c = ParseIntegers(clipText, ',', 4, "--clip");
        for (long long v : c)
            InRange(v, -32768, 32767, "--clip", clipText);
        clip = {int16_t(c[0]), int16_t(c[1]), int16_t(c[2]), int16_t(c[3])};
    }
    const uint32_t fill = uint32_t(InRange(ParseInteger(fillText, "--fill"), 0, 0xFFFFFFFFLL, "--fill", fillText));

    TDecorsContainer lib;
    LoadLibraryOrExit(lib, files[0]);
    TSprite* sprite = isSprite ? lib.SpriteByIndex(int(index)) : nullptr;
    TTexture* texture = isTexture ? lib.TextureByIndex(int(index)) : nullptr;
    if (!sprite && !texture)
        throw TToolError{"no " + std::string(isSprite ? "sprite " : "texture ") + indexText + " in " + files[0]};

    TBitmap bitmap(format, bottomUp);
    bitmap.SetSize(int(size[0]), int(size[1]));
    bitmap.Fill(fill);
    const int16_t x = int16_t(at[0]), y = int16_t(at[1]);
    const TSmallRect* clipArg = hasClip ? &clip : nullptr;
    const int result = sprite ? sprite->DrawEx(&bitmap, x, y, frame, mode, clipArg) : texture->DrawEx(&bitmap, x, y, frame, mode, clipArg);
    std::printf("result %d\n", result);
    if (!raw.empty())
        WriteRawImage(bitmap, raw);
    else
        WritePng(bitmap, png);
    return ExitOk;
}

TCommandRegistration registration({"draw",
                                   "draw FILE.dec (--sprite I | --texture I) [--frame F] [--bpp B] [--size WxH] [--at X,Y] "
                                   "[--flags N] [--translucency T] [--palette P] [--clip L,T,R,B] [--fill V] [--bottom-up] "
                                   "(--raw OUT | -o OUT.png)\n"
                                   "  Draws one frame of a sprite or texture with the drawing routine.",
                                   RunDraw});

} // namespace
