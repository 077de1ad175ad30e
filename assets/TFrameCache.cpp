#include "TFrameCache.h"

#include "TBitmap.h"

TDestKind KindOfFormat(TPixelFormat Format)
{
    switch (Format) {
    case TPixelFormat::pf8bit: return TDestKind::K8;
    case TPixelFormat::pf15bit:
    case TPixelFormat::pfCustom: return TDestKind::K15;
    case TPixelFormat::pf16bit: return TDestKind::K16;
    case TPixelFormat::pf24bit: return TDestKind::K24;
    case TPixelFormat::pf32bit: return TDestKind::K32;
    }
    return TDestKind::None;
}

void TFrameCache::Reset(TStore& Store, const TFrameSource& Source, int FrameCount)
{
    Store.Source = Source;
    Store.States.assign(size_t(FrameCount), TState::NotPrepared);
    Store.Frames.clear();
    Store.Frames.shrink_to_fit();
    Store.Frames.resize(size_t(FrameCount));
}

uint8_t* TFrameCache::AddFrame(TStore& Store, int Frame, size_t Bytes)
{
    ++FPreparations[&Store - FStores];
    std::vector<uint32_t>& words = Store.Frames[size_t(Frame)];
    words.assign((Bytes + 3) / 4, 0);
    Store.States[size_t(Frame)] = TState::Prepared;
    return reinterpret_cast<uint8_t*>(words.data());
}

void TFrameCache::Refuse(TStore& Store, int Frame)
{
    Store.States[size_t(Frame)] = TState::NotCacheable;
}

size_t TFrameCache::Bytes(TDestKind Kind) const
{
    if (!Serves(Kind))
        return 0;
    const TStore& s = FStores[IndexOf(Kind)];
    size_t bytes = s.States.capacity() + s.Frames.capacity() * sizeof(std::vector<uint32_t>);
    for (const auto& f : s.Frames)
        bytes += f.capacity() * 4;
    return bytes;
}

uint64_t TFrameCache::Preparations(TDestKind Kind) const
{
    return Serves(Kind) ? FPreparations[IndexOf(Kind)] : 0;
}
