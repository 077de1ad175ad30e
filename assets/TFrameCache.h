#pragma once
// Frames converted once to the pixels of a destination kind, which the
// sprite and texture drawing routines copy instead of looking every image
// byte up. Each sprite and texture holds one cache with a store per
// destination kind (15, 16, 24 and 32 bits); a frame is prepared on its first
// draw into that kind and kept while the store's source stays: the palette
// entries it was converted through (new colours, a reloaded palette, another
// palette of the set or a cycling step give others), the asset's pixel data
// and its sizes. Any change of these empties the store on the next draw, so
// nothing needs telling; a reloaded or freed asset takes its cache along.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "DrawTypes.h"

enum class TPixelFormat : uint8_t;

// The kind of destination of a bitmap format (a custom format counts as
// 15-bit, the only custom layout the routines draw into).
TDestKind KindOfFormat(TPixelFormat Format);

// What the frames of a store were prepared from.
struct TFrameSource {
    uint64_t Lookup = 0; // version of the palette entries
    uint64_t Data = 0;   // version of the pixel data
    uint64_t Rects = 0;  // version of the band rectangles (sprites)
    uint32_t Width = 0, Height = 0, BandWidth = 0, Frames = 0;
    bool operator==(const TFrameSource&) const = default;
};

class TFrameCache {
public:
    enum class TState : uint8_t { NotPrepared, Prepared, NotCacheable };

    struct TStore {
        TFrameSource Source;
        std::vector<TState> States;               // per frame
        std::vector<std::vector<uint32_t>> Frames; // per frame, 4-byte aligned
    };

    static bool Serves(TDestKind Kind)
    {
        return Kind == TDestKind::K15 || Kind == TDestKind::K16 || Kind == TDestKind::K24 || Kind == TDestKind::K32;
    }
    // The store of Kind (one that Serves) for Source, emptied first when it
    // was prepared from another; it has FrameCount frames.
    TStore& Store(TDestKind Kind, const TFrameSource& Source, int FrameCount)
    {
        TStore& s = FStores[IndexOf(Kind)];
        if (!(s.Source == Source) || s.States.size() != size_t(FrameCount))
            Reset(s, Source, FrameCount);
        return s;
    }
    // Gives Frame of Store Bytes zeroed bytes and returns them.
    uint8_t* AddFrame(TStore& Store, int Frame, size_t Bytes);
    // Marks Frame of Store as one to draw from the data every time.
    void Refuse(TStore& Store, int Frame);

    // Bytes held for Kind, and frames prepared for it since the cache was made.
    size_t Bytes(TDestKind Kind) const;
    uint64_t Preparations(TDestKind Kind) const;

private:
    static int IndexOf(TDestKind Kind)
    {
        switch (Kind) {
        case TDestKind::K15: return 0;
        case TDestKind::K16: return 1;
        case TDestKind::K24: return 2;
        default: return 3;
        }
    }
    static void Reset(TStore& Store, const TFrameSource& Source, int FrameCount);
    TStore FStores[4];
    uint64_t FPreparations[4] = {};
};
