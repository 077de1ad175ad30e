#include "Picture.h"

#include <algorithm>

#include "Output.h"
#include "TBitmap.h"

#ifdef RPG_TOOL_PNG
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#endif

namespace {

struct TFormat {
    const char* Name;     // as --format takes it
    const char* Suffixes; // file-name suffixes, space-separated
    const char* QtName;   // Qt's image writer
};

const TFormat Formats[] = {
    {"png", "png", "png"},
    {"bmp", "bmp", "bmp"},
    {"ppm", "ppm", "ppm"},
    {"jpg", "jpg jpeg", "jpeg"},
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

#ifdef RPG_TOOL_PNG

bool QtWrites(const TFormat& Format)
{
    return QImageWriter::supportedImageFormats().contains(QByteArray(Format.QtName));
}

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

std::string EncodedPicture(const TBitmap& Bitmap, const TFormat& Format, const std::string& FileName)
{
    QImage image(Bitmap.Width(), Bitmap.Height(), QImage::Format_RGB32);
    if (image.isNull())
        throw TToolError{"cannot write " + FileName + ": not enough memory for the picture"};
    for (int y = 0; y < Bitmap.Height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < Bitmap.Width(); ++x)
            row[x] = PixelColor(Bitmap, x, y);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, Format.QtName);
    if (!writer.write(image))
        throw TToolError{"cannot write " + FileName + ": " + writer.errorString().toStdString()};
    return bytes.toStdString();
}

#else

bool QtWrites(const TFormat&)
{
    return false;
}

std::string EncodedPicture(const TBitmap&, const TFormat&, const std::string& FileName)
{
    throw TToolError{"cannot write " + FileName + ": this rpg-tool was built without picture output"};
}

#endif

} // namespace

std::vector<TOption> PictureOptions(const std::string& RawHelp)
{
    return {{"raw", "OUT", RawHelp, ""},
            {"o", "OUT", "writes a picture to OUT, in the format its suffix names: .png, .bmp, .ppm, .jpg", ""},
            {"format", "FORMAT", "the picture format of -o whatever OUT's suffix: png, bmp, ppm or jpg (PNG for -o -)",
             ""}};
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
        if (!QtWrites(*format))
            throw TToolError{std::string("cannot write: this rpg-tool has no ") + format->Name +
                                 " writer (PNG output needs the build with the editor)",
                             ExitUsage, output.FileName};
        output.Format = format->Name;
    }
    return output;
}

void WritePicture(const TBitmap& Bitmap, const TPictureOutput& Output)
{
    if (Output.Raw)
        WriteOutputFile(Output.FileName, RawBytes(Bitmap));
    else
        WriteOutputFile(Output.FileName, EncodedPicture(Bitmap, *FormatNamed(Output.Format), Output.FileName));
}
