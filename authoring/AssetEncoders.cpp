#include "AssetEncoders.h"

#include <algorithm>
#include <stdexcept>

namespace {

class TBlockWriter {
public:
    void Byte(uint8_t V) { FBytes.push_back(V); }
    void Word(uint16_t V)
    {
        Byte(uint8_t(V));
        Byte(uint8_t(V >> 8));
    }
    void Long(uint32_t V)
    {
        Word(uint16_t(V));
        Word(uint16_t(V >> 16));
    }
    void Bytes(const std::vector<uint8_t>& V) { FBytes.insert(FBytes.end(), V.begin(), V.end()); }
    void Ident(const std::string& Text)
    {
        Byte(uint8_t(Text.size()));
        FBytes.insert(FBytes.end(), Text.begin(), Text.end());
    }
    // A short string of at most 23 characters in 24 bytes.
    void ShortName(const std::string& Name)
    {
        const size_t length = std::min<size_t>(Name.size(), 23);
        Byte(uint8_t(length));
        for (size_t i = 0; i < 23; ++i)
            Byte(i < length ? uint8_t(Name[i]) : 0);
    }
    size_t Size() const { return FBytes.size(); }
    std::vector<uint8_t>& Result() { return FBytes; }

private:
    std::vector<uint8_t> FBytes;
};

// Bounding rectangle of the opaque pixels of columns Left..Left + Width - 1
// of a frame, x measured from Left; x2 = -1 when there is none.
void BoundingRect(const uint8_t* Pixels, int FrameWidth, int Height, int Left, int Width, int Rect[4])
{
    Rect[0] = Rect[1] = Rect[2] = Rect[3] = -1;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            if (Pixels[size_t(y) * FrameWidth + Left + x] == 0)
                continue;
            if (Rect[2] < 0) {
                Rect[0] = Rect[2] = x;
                Rect[1] = Rect[3] = y;
            }
            Rect[0] = std::min(Rect[0], x);
            Rect[2] = std::max(Rect[2], x);
            Rect[3] = y;
        }
    }
}

void PutRect(TBlockWriter& W, const int Rect[4])
{
    for (int i = 0; i < 4; ++i)
        W.Word(uint16_t(int16_t(Rect[i])));
}

void CheckSize(int Value, int Max, const char* What)
{
    if (Value < 0 || Value > Max)
        throw std::invalid_argument(std::string("bad ") + What);
}

} // namespace

std::vector<uint8_t> EncodePaletteBlock(const TPaletteSource& Palette)
{
    CheckSize(Palette.ColorCount, 255, "colour count");
    CheckSize(Palette.PaletteCount, 255, "palette count");
    TBlockWriter w;
    w.Ident("Pal");
    w.Byte(uint8_t(Palette.ColorCount));
    w.Byte(uint8_t(Palette.PaletteCount));
    const size_t count = size_t(Palette.ColorCount) * size_t(Palette.PaletteCount);
    for (size_t i = 0; i < count; ++i) {
        const TRgbColor c = i < Palette.Colors.size() ? Palette.Colors[i] : TRgbColor{};
        w.Byte(c.R);
        w.Byte(c.G);
        w.Byte(c.B);
    }
    w.Ident("Pal");
    return std::move(w.Result());
}

std::vector<uint8_t> EncodeRunStream(const uint8_t* Pixels, int Width, int Left, const int Rect[4])
{
    std::vector<uint8_t> s;
    if (Rect[2] < 0) {
        s = {0, 0, 0};
        return s;
    }
    auto skip = [&](int n, bool rows) {
        while (n > 0) {
            const int step = std::min(n, 255);
            s.push_back(0);
            if (rows)
                s.push_back(0);
            s.push_back(uint8_t(step));
            n -= step;
        }
    };
    int y = Rect[1];
    for (;;) {
        const uint8_t* row = Pixels + size_t(y) * Width + Left;
        int last = Rect[2];
        while (last >= Rect[0] && row[last] == 0)
            --last;
        int gap = 0;
        for (int x = Rect[0]; x <= last; ++x) {
            if (row[x] == 0) {
                ++gap;
                continue;
            }
            skip(gap, false);
            gap = 0;
            s.push_back(row[x]);
        }
        // The next row that holds an opaque pixel, if any.
        int next = y + 1;
        for (; next <= Rect[3]; ++next) {
            const uint8_t* r = Pixels + size_t(next) * Width + Left;
            if (std::any_of(r + Rect[0], r + Rect[2] + 1, [](uint8_t v) { return v != 0; }))
                break;
        }
        if (next > Rect[3])
            break;
        skip(next - y, true);
        y = next;
    }
    s.insert(s.end(), {0, 0, 0});
    return s;
}

std::vector<uint8_t> EncodeSpriteBlock(const TSpriteSource& Sprite, TSpriteBlockLayout* Layout)
{
    CheckSize(Sprite.Frames, 255, "frame count");
    CheckSize(Sprite.Width, 65535, "width");
    CheckSize(Sprite.Height, 65535, "height");
    CheckSize(Sprite.BandWidth, 65535, "band width");
    const size_t frameSize = size_t(Sprite.Width) * size_t(Sprite.Height);
    // A band width of 0 is kept only without frames: the block of an emptied
    // sprite, which the loader refuses as it refused the original.
    if ((Sprite.BandWidth == 0 && Sprite.Frames > 0) || Sprite.Pixels.size() != frameSize * size_t(Sprite.Frames))
        throw std::invalid_argument("sprite pixels do not match its sizes");
    const int bands = Sprite.BandWidth == 0 ? 0 : (Sprite.Width + Sprite.BandWidth - 1) / Sprite.BandWidth;
    const int rectsPerFrame = bands == 1 ? 1 : bands + 1;

    // Rectangles and run streams of every band of every frame.
    TBlockWriter rects;
    std::vector<std::vector<uint8_t>> streams;
    for (int f = 0; f < Sprite.Frames; ++f) {
        const uint8_t* frame = Sprite.Pixels.data() + frameSize * size_t(f);
        int rect[4] = {-1, -1, -1, -1};
        if (bands == 0)
            PutRect(rects, rect); // a frame without bands still has its entry
        if (rectsPerFrame > 1 && bands > 0) {
            BoundingRect(frame, Sprite.Width, Sprite.Height, 0, Sprite.Width, rect);
            PutRect(rects, rect);
        }
        for (int b = 0; b < bands; ++b) {
            const int left = Sprite.BandWidth * b;
            const int width = std::min(Sprite.BandWidth, Sprite.Width - left);
            BoundingRect(frame, Sprite.Width, Sprite.Height, left, width, rect);
            PutRect(rects, rect);
            streams.push_back(EncodeRunStream(frame, Sprite.Width, left, rect));
        }
    }
    TBlockWriter data;
    uint32_t offset = uint32_t(streams.size() * 4);
    for (const auto& s : streams) {
        data.Long(offset);
        offset += uint32_t(s.size());
    }
    for (const auto& s : streams)
        data.Bytes(s);
    // The reader wants at least one byte per frame besides the offsets.
    while (data.Size() < streams.size() * 4 + size_t(Sprite.Frames))
        data.Byte(0);

    TBlockWriter w;
    w.Ident("KavSprite");
    w.ShortName(Sprite.Name);
    w.Byte(uint8_t(Sprite.Frames));
    w.Word(uint16_t(Sprite.Width));
    w.Word(uint16_t(Sprite.Height));
    w.Word(uint16_t(Sprite.BandWidth));
    w.Word(Sprite.Spare);
    for (int i = 0; i < 6; ++i)
        w.Byte(0);
    TSpriteBlockLayout layout;
    layout.PaletteOffset = w.Size();
    w.Bytes(EncodePaletteBlock(Sprite.Palette));
    layout.DataSizeOffset = w.Size();
    w.Long(uint32_t(data.Size()));
    layout.RectsOffset = w.Size();
    w.Bytes(rects.Result());
    layout.DataOffset = w.Size();
    w.Bytes(data.Result());
    layout.ClosingOffset = w.Size();
    w.Ident("KavSprite");
    if (Layout)
        *Layout = layout;
    return std::move(w.Result());
}

std::vector<uint8_t> EncodeTextureBlock(const TTextureSource& Texture)
{
    CheckSize(Texture.Frames, 65535, "frame count");
    CheckSize(Texture.Width, 65535, "width");
    CheckSize(Texture.Height, 65535, "height");
    if (Texture.OlderLayout && (Texture.Width != 96 || Texture.Height != 48))
        throw std::invalid_argument("older texture blocks hold 96 x 48 frames");
    if (Texture.Pixels.size() != size_t(Texture.Width) * size_t(Texture.Height) * size_t(Texture.Frames))
        throw std::invalid_argument("texture pixels do not match its sizes");
    TBlockWriter w;
    w.Ident("KavTextur");
    w.ShortName(Texture.Name);
    if (!Texture.OlderLayout) {
        w.Long(0);
        w.Long(0);
        w.Long(0);
        w.Word(uint16_t(Texture.Width));
        w.Word(uint16_t(Texture.Height));
    }
    w.Word(uint16_t(Texture.Frames));
    w.Bytes(EncodePaletteBlock(Texture.Palette));
    w.Bytes(Texture.Pixels);
    w.Ident("KavTextur");
    return std::move(w.Result());
}
