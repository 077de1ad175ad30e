#include "TPalette.h"

#include <algorithm>
#include <atomic>
#include <new>

#include "AssetBlock.h"

namespace {

constexpr int PaletteBadBlock = -66;
constexpr int PaletteOutOfMemory = -65;

} // namespace

TPalette::TPalette(std::vector<uint32_t> Colors, int Count)
{
    if (Colors.empty() || Count < 1)
        return;
    const int count = std::min(Count, 255);
    FColors = std::move(Colors);
    FColors.resize(size_t(count), 0);
    FColorCount = uint8_t(count);
    FPaletteCount = 1;
    FPaletteSize = count * 4;
}

void TPalette::Invalidate()
{
    FTable15Valid = false;
    FTable16Valid = false;
    FWindow15.Valid = false;
    FWindow16.Valid = false;
    FWindowQuads.Valid = false;
}

uint16_t TPalette::QuadTo555(uint32_t Quad)
{
    const uint32_t r = (Quad >> 16) & 0xFF, g = (Quad >> 8) & 0xFF, b = Quad & 0xFF;
    return uint16_t(((r << 7) & 0x7C00) | ((g << 2) & 0x03E0) | (b >> 3));
}

uint16_t TPalette::QuadTo565(uint32_t Quad)
{
    const uint32_t r = (Quad >> 16) & 0xFF, g = (Quad >> 8) & 0xFF, b = Quad & 0xFF;
    return uint16_t(((r << 8) & 0xF800) | ((g << 3) & 0x07E0) | (b >> 3));
}

TPalette& TPalette::BuildTable15()
{
    if (FTable15Valid)
        return *this;
    const size_t count = size_t(FColorCount) * FPaletteCount;
    FTable15.assign(count, 0);
    for (size_t i = 0; i < count && i < FColors.size(); ++i)
        FTable15[i] = QuadTo555(FColors[i]);
    FTable15Valid = true;
    FWindow15.Valid = false;
    return *this;
}

TPalette& TPalette::BuildTable16()
{
    if (FTable16Valid)
        return *this;
    const size_t count = size_t(FColorCount) * FPaletteCount;
    FTable16.assign(count, 0);
    for (size_t i = 0; i < count && i < FColors.size(); ++i)
        FTable16[i] = QuadTo565(FColors[i]);
    FTable16Valid = true;
    FWindow16.Valid = false;
    return *this;
}

void TPalette::Empty()
{
    FColors.clear();
    FTable15.clear();
    FTable16.clear();
    FColorCount = 0;
    FPaletteCount = 0;
    FPaletteSize = 0;
    Invalidate();
}

int TPalette::LoadFromStream(TMemoryStream& Stream)
{
    try {
        ReadIdent(Stream, "Pal", PaletteBadBlock, "Bad First Palette Ident");
    } catch (const EAssetLoad& e) {
        return e.Code;
    } catch (const EReadError&) {
        return PaletteBadBlock;
    }
    Empty();
    try {
        const uint8_t colorCount = Stream.ReadUInt8();
        const uint8_t paletteCount = Stream.ReadUInt8();
        FColorCount = colorCount;
        FPaletteCount = paletteCount;
        FPaletteSize = colorCount * 4;
        const size_t count = size_t(colorCount) * paletteCount;
        const uint8_t* rgb = Stream.Take(count * 3);
        FColors.resize(count);
        for (size_t i = 0; i < count; ++i, rgb += 3)
            FColors[i] = uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | rgb[2];
        ReadIdent(Stream, "Pal", PaletteBadBlock, "Bad Last Palette Ident");
    } catch (const EAssetLoad& e) {
        Empty();
        return e.Code;
    } catch (const EReadError&) {
        Empty();
        return PaletteBadBlock;
    } catch (const std::bad_alloc&) {
        Empty();
        return PaletteOutOfMemory;
    }
    // A block without colours is an empty set, so that every draw naming one
    // of its palettes is refused.
    if (FColors.empty())
        Empty();
    return 0;
}

int32_t TPalette::LookupBase(int PaletteIndex, bool Cycle)
{
    int32_t base = PaletteIndex * FColorCount - 1;
    if (FCycleOffset != 0 && PaletteIndex < FPaletteCount - 1) {
        if (FCycleOffset >= FColorCount) {
            FCycleOffset = 0;
        } else {
            if (FCycleOffset < 0)
                FCycleOffset = FColorCount - 1;
            base += FCycleOffset;
        }
    }
    if (Cycle)
        FCycleOffset += FCycleStep;
    return base;
}

template <class T>
const T* TPalette::Window(TWindow<T>& W, const std::vector<T>& Table, int32_t Base) const
{
    if (W.Valid && W.Base == Base)
        return W.Entries.data();
    W.Entries.assign(256, 0);
    const int32_t last = int32_t(std::min(Table.size(), size_t(FColorCount) * FPaletteCount)) - 1;
    if (last >= 0) {
        for (int32_t v = 0; v < 256; ++v)
            W.Entries[size_t(v)] = Table[size_t(std::clamp(Base + v, 0, last))];
    }
    static std::atomic<uint64_t> lastVersion{0};
    W.Base = Base;
    W.Valid = true;
    W.Version = ++lastVersion;
    return W.Entries.data();
}

const uint16_t* TPalette::Lookup15(int32_t Base)
{
    BuildTable15();
    return Window(FWindow15, FTable15, Base);
}

const uint16_t* TPalette::Lookup16(int32_t Base)
{
    BuildTable16();
    return Window(FWindow16, FTable16, Base);
}

const uint32_t* TPalette::LookupQuads(int32_t Base)
{
    return Window(FWindowQuads, FColors, Base);
}
