// rpg-tool draw FILE.dec (--sprite I | --texture I): one frame drawn with the
// drawing routine into a new bitmap.

#include <cstdio>

#include "Command.h"
#include "Input.h"
#include "LibraryLoad.h"
#include "Output.h"
#include "Picture.h"
#include "PngFile.h"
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

std::vector<TOption> DrawOptions()
{
    std::vector<TOption> options = {
        {"sprite", "I", "the sprite to draw, from 0", ""},
        {"texture", "I", "the texture to draw, from 0", ""},
        {"frame", "F", "frame number", "0"},
        {"bpp", "B", "destination: 8, 15 (5-5-5), 16 (5-6-5), 24 (bytes blue, green, red) or 32", "16"},
        {"size", "WxH", "bitmap size in pixels", "320x240"},
        {"at", "X,Y", "top-left corner of the frame box", "0,0"},
        {"flags", "N", "draw flags: bit 0 top-to-bottom, bit 1 left-to-right, bit 2 unrotated", "7"},
        {"translucency", "T", "translucency 0 to 255 (sprites refuse 128 and above)", "0"},
        {"palette", "P", "palette index", "0"},
        {"clip", "L,T,R,B", "clip rectangle, inclusive; without it the asset's own", ""},
        {"fill", "V", "initial value of every pixel, decimal or 0x hex, in the destination's format", "0"},
        {"bottom-up", "", "stores the bitmap's rows bottom-up (negative row step)", ""},
    };
    for (TOption& o : PictureOptions("writes the raw pixels to OUT", DefaultPngLevel))
        options.push_back(std::move(o));
    return options;
}

int RunDraw(const TArgs& args)
{
    const bool isSprite = args.IsSet("sprite"), isTexture = args.IsSet("texture");
    const std::string spriteText = args.Value("sprite"), textureText = args.Value("texture");
    const std::string frameText = args.Value("frame"), bppText = args.Value("bpp"), sizeText = args.Value("size");
    const std::string atText = args.Value("at"), flagsText = args.Value("flags");
    const std::string translucencyText = args.Value("translucency"), paletteText = args.Value("palette");
    const bool hasClip = args.IsSet("clip");
    const std::string clipText = args.Value("clip"), fillText = args.Value("fill");
    const bool bottomUp = args.IsSet("bottom-up");
    const std::vector<std::string>& files = args.Files();
    if (files.size() != 1 || isSprite == isTexture)
        throw TToolError{"draw needs FILE.dec and one of --sprite I or --texture I"};
    AddInput(files[0]);
    const TPictureOutput output = PictureOutputOf(args, "draw");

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
        throw TToolError{"no " + std::string(isSprite ? "sprite " : "texture ") + indexText, ExitUsage, Shown(files[0])};

    TBitmap bitmap(format, bottomUp);
    bitmap.SetSize(int(size[0]), int(size[1]));
    bitmap.Fill(fill);
    const int16_t x = int16_t(at[0]), y = int16_t(at[1]);
    const TSmallRect* clipArg = hasClip ? &clip : nullptr;
    const int result = sprite ? sprite->DrawEx(&bitmap, x, y, frame, mode, clipArg) : texture->DrawEx(&bitmap, x, y, frame, mode, clipArg);
    // A picture on standard output leaves the result line to standard error.
    const std::string resultLine = "result " + std::to_string(result) + "\n";
    if (output.FileName == "-")
        std::fputs(resultLine.c_str(), stderr);
    else
        PrintStdout(resultLine);
    WritePicture(bitmap, output);
    return ExitOk;
}

TCommandRegistration registration({
    "draw", "FILE.dec (--sprite I | --texture I) [options] (--raw OUT | -o OUT)",
    "draws one sprite or texture frame into a new bitmap",
    "Draws one frame of sprite or texture number I (from 0, in library order) into a new bitmap with the "
    "drawing routine (DrawEx), prints the draw's result code as \"result N\" and writes the bitmap, also when "
    "the draw was refused.\n\n"
    "--raw writes the pixels top row first, width x bytes-per-pixel bytes a row, no padding, multi-byte pixels "
    "little-endian (a 32-bit pixel as the bytes blue, green, red, fourth byte). -o writes the same picture as "
    "PNG, BMP, PPM or JPEG. With the picture on standard output (- for OUT), the result line goes to standard "
    "error.",
    DrawOptions(),
    {{0, "the bitmap was written, whatever the draw's result code"},
     {2, "bad arguments, the library cannot be opened, no such sprite or texture, or the output cannot be "
         "written"},
     {4, "the library is cut short or malformed"}},
    RunDraw});

} // namespace
