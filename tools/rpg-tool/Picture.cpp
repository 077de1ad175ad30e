#include "Picture.h"

#include <algorithm>

#include "JpegFile.h"
#include "Output.h"
#include "PngFile.h"
#include "ScenePicture.h"
#include "TBitmap.h"

namespace {

struct TFormat {
    const char* Name;     // as --format takes it
    const char* Suffixes; // file-name suffixes, space-separated
};

const TFormat Formats[] = {
    {"png", "png"},
    {"bmp", "bmp"},
    {"ppm", "ppm"},
    {"jpg", "jpg jpeg"},
};

const TFormat* FormatNamed(const std::string& Name)
{
    for (const TFormat& f : Formats)
        if (Name == f.Name)
            return &f;
    return nullptr;
}

// The format a file name's suffix names, ignoring letter case, or nullptr.
const TFormat* FormatOfSuffix(const std::string& FileName)
{
    const size_t dot = FileName.rfind('.');
    const size_t slash = FileName.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return nullptr;
    std::string suffix = FileName.substr(dot + 1);
    std::transform(suffix.begin(), suffix.end(), suffix.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    for (const TFormat& f : Formats) {
        const std::string list = std::string(" ") + f.Suffixes + " ";
        if (!suffix.empty() && list.find(" " + suffix + " ") != std::string::npos)
            return &f;
    }
    return nullptr;
}

std::string RawBytes(const TBitmap& Bitmap)
{
    const size_t rowBytes = size_t(Bitmap.Width()) * size_t(Bitmap.BytesPerPixel());
    std::string bytes;
    bytes.reserve(rowBytes * size_t(Bitmap.Height()));
    for (int y = 0; y < Bitmap.Height(); ++y)
        bytes.append(reinterpret_cast<const char*>(Bitmap.ScanLine(y)), rowBytes);
    return bytes;
}

// Row y of the bitmap as 8-bit r, g, b triplets, whatever its pixel format.
void RgbRow(const TBitmap& b, int y, uint8_t* Out)
{
    auto widen5 = [](uint32_t c) { return uint8_t((c << 3) | (c >> 2)); };
    for (int x = 0; x < b.Width(); ++x, Out += 3) {
        const uint32_t v = b.Pixel(x, y);
        switch (b.PixelFormat()) {
        case TPixelFormat::pf8bit: Out[0] = Out[1] = Out[2] = uint8_t(v); break;
        case TPixelFormat::pf15bit:
        case TPixelFormat::pfCustom:
            Out[0] = widen5((v >> 10) & 31), Out[1] = widen5((v >> 5) & 31), Out[2] = widen5(v & 31);
            break;
        case TPixelFormat::pf16bit: Rgb565To888(uint16_t(v), Out[0], Out[1], Out[2]); break;
        case TPixelFormat::pf24bit:
        case TPixelFormat::pf32bit: Out[0] = uint8_t(v >> 16), Out[1] = uint8_t(v >> 8), Out[2] = uint8_t(v); break;
        }
    }
}

std::string EncodedPicture(const TBitmap& Bitmap, const TPictureOutput& Output)
{
    const int width = Bitmap.Width(), height = Bitmap.Height();
    std::vector<uint8_t> row(size_t(width) * 3);
    std::string bytes;
    auto cannot = [&](const std::string& Why) { return TToolError{"cannot write: " + Why, ExitUsage, Output.FileName}; };
    if (Output.Format == "png") {
        TPngWriter png(
            [&](const void* Data, size_t Size) {
                bytes.append(static_cast<const char*>(Data), Size);
                return true;
            },
            Output.PngLevel);
        bool ok = png.BeginRgb(width, height);
        for (int y = 0; ok && y < height; ++y) {
            RgbRow(Bitmap, y, row.data());
            ok = png.Row(row.data());
        }
        if (!(ok && png.Finish()))
            throw cannot(png.Error());
    } else if (Output.Format == "jpg") {
        const std::string error = EncodeJpeg(width, height, [&](int y) {
            RgbRow(Bitmap, y, row.data());
            return row.data();
        }, bytes);
        if (!error.empty())
            throw cannot(error);
    } else {
        // BMP rows are b, g, r triplets padded to four bytes; PPM rows plain r, g, b.
        const bool bmp = Output.Format == "bmp";
        bytes = bmp ? BmpHeader(width, height) : PpmHeader(width, height);
        const size_t rowBytes = bmp ? (size_t(width) * 3 + 3) / 4 * 4 : size_t(width) * 3;
        row.resize(rowBytes);
        for (int y = 0; y < height; ++y) {
            RgbRow(Bitmap, y, row.data());
            if (bmp)
                for (size_t x = 0; x < size_t(width); ++x)
                    std::swap(row[3 * x], row[3 * x + 2]);
            bytes.append(reinterpret_cast<const char*>(row.data()), rowBytes);
        }
    }
    return bytes;
}

} // namespace

std::vector<TOption> PictureOptions(const std::string& RawHelp, int PngLevel)
{
    return {{"raw", "OUT", RawHelp, ""},
            {"o", "OUT", "writes a picture to OUT, in the format its suffix names: .png, .bmp, .ppm, .jpg", ""},
            {"format", "FORMAT", "the picture format of -o whatever OUT's suffix: png, bmp, ppm or jpg (PNG for -o -)",
             ""},
            {"compression", "LEVEL", "the PNG compression level, from 0 (none, fastest) to 9 (smallest, slowest)",
             std::to_string(PngLevel)}};
}

TPictureOutput PictureOutputOf(const TArgs& Args, const std::string& Command)
{
    if (Args.IsSet("raw") == Args.IsSet("o"))
        throw TToolError{Command + " needs one of --raw OUT or -o OUT.png"};
    TPictureOutput output;
    output.Raw = Args.IsSet("raw");
    output.FileName = Args.Value(output.Raw ? "raw" : "o");
    RefuseInput(output.FileName);
    if (output.Raw) {
        if (Args.IsSet("format"))
            throw TToolError{"--format goes with -o, not with --raw"};
    } else {
        const TFormat* format = nullptr;
        if (Args.IsSet("format")) {
            format = FormatNamed(Args.Value("format"));
            if (!format)
                throw TToolError{"bad --format: " + Args.Value("format") + " (png, bmp, ppm or jpg)"};
        } else if (output.FileName == "-") {
            format = FormatNamed("png");
        } else {
            format = FormatOfSuffix(output.FileName);
            if (!format)
                throw TToolError{"cannot tell the picture format: name it .png, .bmp, .ppm or .jpg, or give --format",
                             ExitUsage, output.FileName};
        }
        output.Format = format->Name;
    }
    const std::string level = Args.Value("compression");
    if (Args.IsSet("compression") && output.Format != "png")
        throw TToolError{"--compression goes with PNG output"};
    const long long value = ParseInteger(level, "--compression");
    if (value < MinPngLevel || value > MaxPngLevel)
        throw TToolError{"bad --compression: " + level + " (0 to 9)"};
    output.PngLevel = int(value);
    return output;
}

void WritePicture(const TBitmap& Bitmap, const TPictureOutput& Output)
{
    if (Output.Raw)
        WriteOutputFile(Output.FileName, RawBytes(Bitmap));
    else
        WriteOutputFile(Output.FileName, EncodedPicture(Bitmap, Output));
}
