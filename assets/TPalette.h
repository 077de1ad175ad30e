#pragma once
// A palette set: one or more palettes of up to 255 colours, the 5-5-5 and
// 5-6-5 lookup tables built from them on first use, and the colour cycling
// of the assets that own it.

#include <cstdint>
#include <vector>

class TMemoryStream;

class TPalette {
public:
    // An empty palette: no colours, no palettes.
    TPalette() = default;
    // One palette of min(Count, 255) colours taken from Colors (quads
    // $00RRGGBB); an empty block or a count below 1 gives an empty palette.
    // Missing quads of a short block are black.
    TPalette(std::vector<uint32_t> Colors, int Count);

    // Marks both tables for rebuilding (call it after changing FColors).
    void Invalidate();
    // Build the 5-5-5 or 5-6-5 table unless it is valid already.
    TPalette& BuildTable15();
    TPalette& BuildTable16();

    // Reads a palette block at the stream's position and leaves the stream
    // behind it: 0, or -66 for a bad or cut block, -65 when out of memory.
    int LoadFromStream(TMemoryStream& Stream);

    // Index of the colour that image byte 0 of palette PaletteIndex stands
    // for, after colour cycling (image byte v selects colour base + v). With
    // Cycle the cycle offset then moves by FCycleStep.
    int32_t LookupBase(int PaletteIndex, bool Cycle);
    // 256 entries, one for each image byte from the colour Base on, each
    // clamped into the palette set, so that no byte can look outside it. The
    // palette set must not be empty. The result stays valid until the next
    // call of the same function, a load or an Invalidate.
    const uint16_t* Lookup15(int32_t Base);
    const uint16_t* Lookup16(int32_t Base);
    const uint32_t* LookupQuads(int32_t Base);
    // A number, unique in the program, that changes whenever the entries
    // Lookup15, Lookup16 or LookupQuads returned last are rebuilt (other
    // colours, another base): what is converted through them notes it.
    uint64_t Version15() const { return FWindow15.Version; }
    uint64_t Version16() const { return FWindow16.Version; }
    uint64_t VersionQuads() const { return FWindowQuads.Version; }

    // Colour conversions from a quad $00RRGGBB, dropping low bits.
    static uint16_t QuadTo555(uint32_t Quad);
    static uint16_t QuadTo565(uint32_t Quad);

    int32_t FPaletteSize = 0;       // bytes of one palette in FColors: FColorCount * 4
    std::vector<uint32_t> FColors;  // FColorCount * FPaletteCount quads $00RRGGBB, palette after palette
    std::vector<uint16_t> FTable15; // the colours in 5-5-5, empty while not built
    std::vector<uint16_t> FTable16; // the colours in 5-6-5, empty while not built
    uint8_t FColorCount = 0;        // colours per palette
    uint8_t FPaletteCount = 0;      // palettes in the set
    bool FTable15Valid = false;
    bool FTable16Valid = false;
    int8_t FCycleStep = 0;          // added to FCycleOffset after each cycling draw
    int32_t FCycleOffset = 0;       // colour-cycling shift in colours, 0 = none

private:
    template <class T>
    struct TWindow {
        std::vector<T> Entries;
        int32_t Base = 0;
        bool Valid = false;
        uint64_t Version = 0;
    };
    template <class T>
    const T* Window(TWindow<T>& W, const std::vector<T>& Table, int32_t Base) const;
    void Empty();

    TWindow<uint16_t> FWindow15;
    TWindow<uint16_t> FWindow16;
    TWindow<uint32_t> FWindowQuads;
};
