// PNG files through libpng. libpng reports an error by a long jump back to
// the setjmp of the call that was running: each function that calls into it
// sets the jump first, and keeps no object with a destructor alive between
// the setjmp and the calls, so that the jump skips nothing.

#include "PngFile.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// What a read or a write tells back: the library's error and warnings.
struct TMessages {
    std::string Error;
    std::vector<std::string>* Warnings = nullptr;
};

void OnError(png_structp Png, png_const_charp Message)
{
    auto* messages = static_cast<TMessages*>(png_get_error_ptr(Png));
    messages->Error = Message;
    png_longjmp(Png, 1);
}

void OnWarning(png_structp Png, png_const_charp Message)
{
    auto* messages = static_cast<TMessages*>(png_get_error_ptr(Png));
    if (messages->Warnings)
        messages->Warnings->push_back(Message);
}

// ---------------------------------------------------------------- reading

struct TReadSource {
    const png_byte* Data;
    size_t Size;
    size_t Offset = 0;
};

void ReadBytes(png_structp Png, png_bytep Out, size_t Size)
{
    auto* source = static_cast<TReadSource*>(png_get_io_ptr(Png));
    if (Size > source->Size - source->Offset)
        png_error(Png, "the file is cut short");
    std::memcpy(Out, source->Data + source->Offset, Size);
    source->Offset += Size;
}

// Deflate turns at most 1,032 bytes out of one; a picture that needs more
// than its file could inflate to is cut short, and is refused before its
// rows are allocated.
constexpr uint64_t MaxInflateRatio = 1032;

// The reading state, all of it made before the jump is set.
struct TReader {
    TMessages Messages;
    TReadSource Source;
    png_structp Png = nullptr;
    png_infop Info = nullptr;
    std::vector<uint8_t> Pixels;
    std::vector<png_bytep> Rows;
    ~TReader() { png_destroy_read_struct(&Png, &Info, nullptr); }
};

// Reads the picture into Reader.Pixels (indices, or r, g, b, a bytes); false
// with Reader.Messages.Error set when the library or a check refused it.
bool ReadPicture(TReader& Reader, TPngPicture& Picture)
{
    png_structp png = Reader.Png;
    png_infop info = Reader.Info;
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, &Reader.Source, ReadBytes);
    // A bad checksum is damage, in any chunk.
    png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
    png_read_info(png, info);

    png_uint_32 width = 0, height = 0;
    int depth = 0, colour = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colour, nullptr, nullptr, nullptr);
    const int channels = png_get_channels(png, info);
    if (uint64_t(width) * height * uint64_t(channels * depth) / 8 > MaxInflateRatio * Reader.Source.Size)
        png_error(png, "the file is too small for the picture it declares: cut short or damaged");
    if (uint64_t(width) * height > MaxPngPixels)
        png_error(png, "the picture has more pixels than the 268,435,456 a picture may have");

    const bool indexed = colour == PNG_COLOR_TYPE_PALETTE;
    if (indexed) {
        png_set_packing(png);
    } else {
        png_set_scale_16(png);
        png_set_expand_gray_1_2_4_to_8(png);
        if (png_get_valid(png, info, PNG_INFO_tRNS))
            png_set_tRNS_to_alpha(png);
        else if (!(colour & PNG_COLOR_MASK_ALPHA))
            png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
        png_set_gray_to_rgb(png);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    if (rowBytes != size_t(width) * (indexed ? 1 : 4))
        png_error(png, "unexpected row layout");

    Reader.Pixels.resize(rowBytes * height);
    Reader.Rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        Reader.Rows[y] = Reader.Pixels.data() + rowBytes * y;
    png_read_image(png, Reader.Rows.data());
    // The rest of the file: the end of the compressed data with its
    // checksum, the chunks after it, up to IEND.
    png_read_end(png, nullptr);

    Picture.Width = int(width);
    Picture.Height = int(height);
    Picture.Indexed = indexed;
    if (indexed) {
        png_colorp colours = nullptr;
        int count = 0;
        png_get_PLTE(png, info, &colours, &count);
        png_bytep alphas = nullptr;
        int alphaCount = 0;
        if (png_get_valid(png, info, PNG_INFO_tRNS))
            png_get_tRNS(png, info, &alphas, &alphaCount, nullptr);
        for (int i = 0; i < count; ++i) {
            const uint32_t alpha = i < alphaCount ? alphas[i] : 255;
            Picture.Palette.push_back(alpha << 24 | uint32_t(colours[i].red) << 16 | uint32_t(colours[i].green) << 8 |
                                      colours[i].blue);
        }
    }
    return true;
}

// ---------------------------------------------------------------- writing

void WriteBytes(png_structp Png, png_bytep Data, size_t Size)
{
    auto* out = static_cast<TPictureSink*>(png_get_io_ptr(Png));
    if (!(*out)(Data, Size))
        png_error(Png, "the file cannot be written");
}

void FlushNothing(png_structp) {}

} // namespace

std::string DecodePng(const void* Data, size_t Size, TPngPicture& Picture)
{
    Picture = TPngPicture();
    static const png_byte signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (Size < 8 || std::memcmp(Data, signature, 8) != 0)
        return "not a PNG file";
    TReader reader;
    reader.Source = {static_cast<const png_byte*>(Data), Size};
    reader.Messages.Warnings = &Picture.Warnings;
    reader.Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader.Messages, OnError, OnWarning);
    if (reader.Png)
        reader.Info = png_create_info_struct(reader.Png);
    if (!reader.Info)
        return "not enough memory to read the picture";
    bool read = false;
    try {
        read = ReadPicture(reader, Picture);
    } catch (const std::bad_alloc&) {
        reader.Messages.Error = "not enough memory for the picture";
    }
    if (!read) {
        std::vector<std::string> warnings = std::move(Picture.Warnings);
        Picture = TPngPicture();
        Picture.Warnings = std::move(warnings);
        return reader.Messages.Error;
    }
    if (Picture.Indexed) {
        Picture.Indices = std::move(reader.Pixels);
        return {};
    }
    const size_t pixels = size_t(Picture.Width) * size_t(Picture.Height);
    Picture.Quads.resize(pixels);
    const uint8_t* p = reader.Pixels.data();
    for (size_t i = 0; i < pixels; ++i, p += 4)
        Picture.Quads[i] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    return {};
}

struct TPngWriter::TState {
    TPictureSink Out;
    int Level;
    TMessages Messages;
    png_structp Png = nullptr;
    png_infop Info = nullptr;
    int Width = 0;
    int RowsLeft = 0;
    int PaletteSize = 0; // 0 for an RGB picture
    bool Failed = false;
};

TPngWriter::TPngWriter(TPictureSink Out, int Level) : FState(std::make_unique<TState>())
{
    FState->Out = std::move(Out);
    FState->Level = std::clamp(Level, MinPngLevel, MaxPngLevel);
    FState->Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &FState->Messages, OnError, OnWarning);
    if (FState->Png)
        FState->Info = png_create_info_struct(FState->Png);
    if (!FState->Info) {
        FState->Failed = true;
        FState->Messages.Error = "not enough memory to write the picture";
    }
}

TPngWriter::~TPngWriter()
{
    png_destroy_write_struct(&FState->Png, &FState->Info);
}

namespace {

// Writes the header chunks; the palette, when given, with its alphas.
bool WriteHeader(TPngWriter::TState& S, int Width, int Height, bool Indexed, const png_color* Colours,
                 int ColourCount, const png_byte* Alphas, int AlphaCount);

} // namespace

bool TPngWriter::BeginRgb(int Width, int Height)
{
    return WriteHeader(*FState, Width, Height, false, nullptr, 0, nullptr, 0);
}

bool TPngWriter::BeginIndexed(int Width, int Height, const std::vector<uint32_t>& Palette)
{
    png_color colours[256];
    png_byte alphas[256];
    const int count = int(std::clamp(Palette.size(), size_t(1), size_t(256)));
    int alphaCount = 0;
    for (int i = 0; i < count; ++i) {
        const uint32_t c = i < int(Palette.size()) ? Palette[size_t(i)] : 0xFF000000u;
        colours[i] = {png_byte(c >> 16), png_byte(c >> 8), png_byte(c)};
        alphas[i] = png_byte(c >> 24);
        if (alphas[i] != 255)
            alphaCount = i + 1;
    }
    if (!WriteHeader(*FState, Width, Height, true, colours, count, alphas, alphaCount))
        return false;
    FState->PaletteSize = count;
    return true;
}

namespace {

bool WriteHeader(TPngWriter::TState& S, int Width, int Height, bool Indexed, const png_color* Colours,
                 int ColourCount, const png_byte* Alphas, int AlphaCount)
{
    if (S.Failed)
        return false;
    if (Width < 1 || Height < 1) {
        S.Failed = true;
        S.Messages.Error = "a picture of " + std::to_string(Width) + " x " + std::to_string(Height) + " pixels";
        return false;
    }
    png_structp png = S.Png;
    png_infop info = S.Info;
    if (setjmp(png_jmpbuf(png))) {
        S.Failed = true;
        return false;
    }
    png_set_write_fn(png, &S.Out, WriteBytes, FlushNothing);
    png_set_compression_level(png, S.Level);
    png_set_IHDR(png, info, png_uint_32(Width), png_uint_32(Height), 8,
                 Indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (Indexed) {
        png_set_PLTE(png, info, Colours, ColourCount);
        if (AlphaCount > 0)
            png_set_tRNS(png, info, Alphas, AlphaCount, nullptr);
    }
    png_write_info(png, info);
    S.Width = Width;
    S.RowsLeft = Height;
    return true;
}

} // namespace

bool TPngWriter::Row(const uint8_t* Row)
{
    TState& s = *FState;
    if (s.Failed)
        return false;
    if (s.RowsLeft <= 0) {
        s.Failed = true;
        s.Messages.Error = "more rows than the picture has";
        return false;
    }
    if (s.PaletteSize > 0) {
        // An index past the palette would make a file that readers refuse.
        const uint8_t* past = std::find_if(Row, Row + s.Width, [&](uint8_t v) { return v >= s.PaletteSize; });
        if (past != Row + s.Width) {
            s.Failed = true;
            s.Messages.Error = "index " + std::to_string(*past) + " is past the palette's " +
                               std::to_string(s.PaletteSize) + " entries";
            return false;
        }
    }
    png_structp png = s.Png;
    if (setjmp(png_jmpbuf(png))) {
        s.Failed = true;
        return false;
    }
    png_write_row(png, Row);
    --s.RowsLeft;
    return true;
}

bool TPngWriter::Finish()
{
    TState& s = *FState;
    if (s.Failed)
        return false;
    if (s.RowsLeft != 0) {
        s.Failed = true;
        s.Messages.Error = "fewer rows than the picture has";
        return false;
    }
    png_structp png = s.Png;
    if (setjmp(png_jmpbuf(png))) {
        s.Failed = true;
        return false;
    }
    png_write_end(png, nullptr);
    return true;
}

const std::string& TPngWriter::Error() const
{
    return FState->Messages.Error;
}

std::string EncodeIndexedPng(int Width, int Height, const std::vector<uint8_t>& Indices,
                             const std::vector<uint32_t>& Palette, std::string& Bytes)
{
    Bytes.clear();
    if (Width < 1 || Height < 1 || Indices.size() < size_t(Width) * size_t(Height))
        return "a picture of " + std::to_string(Width) + " x " + std::to_string(Height) + " pixels";
    TPngWriter writer(
        [&](const void* Data, size_t Size) {
            Bytes.append(static_cast<const char*>(Data), Size);
            return true;
        },
        DefaultPngLevel);
    bool ok = writer.BeginIndexed(Width, Height, Palette);
    for (int y = 0; ok && y < Height; ++y)
        ok = writer.Row(Indices.data() + size_t(y) * size_t(Width));
    if (!(ok && writer.Finish())) {
        Bytes.clear();
        return writer.Error();
    }
    return {};
}
