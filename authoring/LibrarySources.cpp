#include "LibrarySources.h"

#include <algorithm>
#include <stdexcept>

#include "TBitmap.h"
#include "UnitDecors.h"

namespace {

TPaletteSource PaletteOf(const TPalette& Palette)
{
    TPaletteSource p;
    p.ColorCount = Palette.FColorCount;
    p.PaletteCount = Palette.FPaletteCount;
    for (uint32_t q : Palette.FColors)
        p.Colors.push_back({uint8_t(q >> 16), uint8_t(q >> 8), uint8_t(q)});
    return p;
}

void CheckPictureSize(size_t Width, size_t Height, size_t Frames, const std::string& Name)
{
    if (Width * Height * Frames > MaxPicturePixels)
        throw std::length_error("\"" + Name + "\" is too large to take apart: " + std::to_string(Frames) + " frames of " +
                                std::to_string(Width) + " x " + std::to_string(Height));
}

// The frames as the drawing routine draws them upright into an 8-bit bitmap,
// which receives the image bytes themselves and keeps 0 where transparent.
std::vector<uint8_t> DrawnFrames(const TSprite& Loaded)
{
    const int w = Loaded.FWidth, h = Loaded.FHeight, frames = Loaded.FFrameCount;
    CheckPictureSize(size_t(w), size_t(h), size_t(frames), Loaded.FName);
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * size_t(frames), 0);
    if (pixels.empty())
        return pixels;
    if (w > 32767 || h > 32767)
        throw std::length_error("\"" + Loaded.FName + "\" has frames larger than a drawing reaches (32767 pixels)");
    // A copy to draw with, so that its palette may be replaced: a sprite
    // without palettes is refused by the drawing routine.
    TSprite sprite = Loaded;
    if (sprite.FPalette.FPaletteCount == 0)
        sprite.FPalette = TPalette({0}, 1);
    sprite.FCyclePalette = false;
    TBitmap bitmap(TPixelFormat::pf8bit);
    bitmap.SetSize(w, std::max(h, 2));
    const TSmallRect clip{0, 0, int16_t(w - 1), int16_t(h - 1)};
    for (int f = 0; f < frames; ++f) {
        bitmap.Fill(0);
        sprite.DrawEx(&bitmap, 0, 0, uint16_t(f), TDrawMode{}, &clip);
        for (int y = 0; y < h; ++y)
            std::copy_n(bitmap.ScanLine(y), w, pixels.begin() + long((size_t(f) * size_t(h) + size_t(y)) * size_t(w)));
    }
    return pixels;
}

} // namespace

TLibrarySources TakeApartLibrary(const TDecorsContainer& Library)
{
    TLibrarySources sources;
    for (const auto& d : Library.FDecors) {
        TDecorsSource s;
        s.Code = d->FCode;
        s.Group = d->FGroup;
        s.DepthMode = d->FDepthMode;
        std::copy(std::begin(d->FColumnStart), std::end(d->FColumnStart), s.ColumnStart.begin());
        std::copy(std::begin(d->FColumnLength), std::end(d->FColumnLength), s.ColumnLength.begin());
        for (const auto& a : d->FAtoms)
            s.Atoms.push_back({a->FCode, a->FX, a->FY, a->FFirstFrame, a->FLastFrame, a->FTranslucency, a->FFlip, a->FDelay});
        sources.Decors.push_back(std::move(s));
    }
    for (const auto& sprite : Library.FSprites) {
        TSpriteSource s;
        s.Name = sprite->FName;
        s.Width = sprite->FWidth;
        s.Height = sprite->FHeight;
        s.BandWidth = sprite->FBandWidth;
        s.Frames = sprite->FFrameCount;
        s.Spare = sprite->FSpare;
        s.Palette = PaletteOf(sprite->FPalette);
        s.Pixels = DrawnFrames(*sprite);
        sources.Sprites.push_back(std::move(s));
    }
    for (const auto& texture : Library.FTextures) {
        TTextureSource t;
        t.Name = texture->FName;
        t.Width = texture->FWidth;
        t.Height = texture->FHeight;
        t.Frames = texture->FFrameCount;
        t.Palette = PaletteOf(texture->FPalette);
        CheckPictureSize(size_t(t.Width), size_t(t.Height), size_t(t.Frames), t.Name);
        t.Pixels = texture->FPixels;
        t.Pixels.resize(size_t(t.Width) * size_t(t.Height) * size_t(t.Frames), 0);
        sources.Textures.push_back(std::move(t));
    }
    return sources;
}

TDecorsLibrarySource EncodeLibrary(const TLibrarySources& Sources, std::vector<size_t>* Oversized)
{
    TDecorsLibrarySource library;
    library.Decors = Sources.Decors;
    for (size_t i = 0; i < Sources.Sprites.size(); ++i) {
        TSpriteBlockLayout layout;
        library.SpriteBlocks.push_back(EncodeSpriteBlock(Sources.Sprites[i], &layout));
        if (Oversized && layout.ClosingOffset - layout.DataOffset > MaxSpriteDataSize)
            Oversized->push_back(i);
    }
    for (const TTextureSource& t : Sources.Textures)
        library.TextureBlocks.push_back(EncodeTextureBlock(t));
    return library;
}
