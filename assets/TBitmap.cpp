#include "TBitmap.h"

#include <algorithm>
#include <cstring>

TBitmap::TBitmap(TPixelFormat format, bool bottomUp) : FFormat(format), FBottomUp(bottomUp) {}

TBitmap::TBitmap(const TBitmap& Other)
    : FWidth(Other.FWidth), FHeight(Other.FHeight), FFormat(Other.FFormat), FBottomUp(Other.FBottomUp),
      FRowBytes(Other.FRowBytes), FByteSize(Other.FByteSize)
{
    Reserve();
    if (FByteSize)
        std::memcpy(Bits(), Other.Bits(), FByteSize);
}

TBitmap::TBitmap(TBitmap&& Other) noexcept
    : FWidth(Other.FWidth), FHeight(Other.FHeight), FFormat(Other.FFormat), FBottomUp(Other.FBottomUp),
      FRowBytes(Other.FRowBytes), FByteSize(Other.FByteSize), FStorage(std::move(Other.FStorage)), FOffset(Other.FOffset)
{
    Other.FWidth = Other.FHeight = 0;
    Other.FRowBytes = Other.FByteSize = Other.FOffset = 0;
    Other.FStorage.clear();
}

TBitmap& TBitmap::operator=(const TBitmap& Other)
{
    if (this != &Other)
        *this = TBitmap(Other);
    return *this;
}

TBitmap& TBitmap::operator=(TBitmap&& Other) noexcept
{
    if (this != &Other) {
        FWidth = Other.FWidth;
        FHeight = Other.FHeight;
        FFormat = Other.FFormat;
        FBottomUp = Other.FBottomUp;
        FRowBytes = Other.FRowBytes;
        FByteSize = Other.FByteSize;
        FStorage = std::move(Other.FStorage);
        FOffset = Other.FOffset;
        Other.FWidth = Other.FHeight = 0;
        Other.FRowBytes = Other.FByteSize = Other.FOffset = 0;
        Other.FStorage.clear();
    }
    return *this;
}

void TBitmap::Reserve()
{
    FStorage.assign(FByteSize ? FByteSize + 63 : 0, 0);
    FOffset = (64 - (reinterpret_cast<uintptr_t>(FStorage.data()) & 63)) & 63;
}

void TBitmap::Allocate()
{
    FRowBytes = ((size_t(FWidth) * size_t(BitsPerPixel()) + 31) / 32) * 4;
    FByteSize = FRowBytes * size_t(FHeight);
    Reserve();
}

void TBitmap::SetSize(int width, int height)
{
    FWidth = std::max(width, 0);
    FHeight = std::max(height, 0);
    Allocate();
}

void TBitmap::SetPixelFormat(TPixelFormat format)
{
    FFormat = format;
    Allocate();
}

void TBitmap::SetBottomUp(bool bottomUp)
{
    FBottomUp = bottomUp;
    std::fill(Bits(), Bits() + FByteSize, 0);
}

uint8_t* TBitmap::ScanLine(int y)
{
    return const_cast<uint8_t*>(static_cast<const TBitmap*>(this)->ScanLine(y));
}

const uint8_t* TBitmap::ScanLine(int y) const
{
    if (y < 0 || y >= FHeight)
        return nullptr;
    const size_t row = FBottomUp ? size_t(FHeight - 1 - y) : size_t(y);
    return Bits() + row * FRowBytes;
}

static void StorePixel(uint8_t* p, int bytes, uint32_t value)
{
    for (int i = 0; i < bytes; ++i)
        p[i] = uint8_t(value >> (8 * i));
}

void TBitmap::FillRect(int left, int top, int right, int bottom, uint32_t value)
{
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, FWidth);
    bottom = std::min(bottom, FHeight);
    if (left >= right || top >= bottom)
        return;
    const int bpp = BytesPerPixel();
    for (int y = top; y < bottom; ++y) {
        uint8_t* row = ScanLine(y) + size_t(left) * bpp;
        if (bpp == 1) {
            std::memset(row, int(value & 0xFF), size_t(right - left));
        } else if (bpp == 2) {
            uint16_t v = uint16_t(value);
            uint16_t* p = reinterpret_cast<uint16_t*>(row);
            std::fill(p, p + (right - left), v);
        } else {
            for (int x = left; x < right; ++x, row += bpp)
                StorePixel(row, bpp, value);
        }
    }
}

void TBitmap::Fill(uint32_t value)
{
    FillRect(0, 0, FWidth, FHeight, value);
}

uint32_t TBitmap::Pixel(int x, int y) const
{
    if (x < 0 || x >= FWidth || y < 0 || y >= FHeight)
        return 0;
    const int bpp = BytesPerPixel();
    const uint8_t* p = ScanLine(y) + size_t(x) * bpp;
    uint32_t v = 0;
    for (int i = 0; i < bpp; ++i)
        v |= uint32_t(p[i]) << (8 * i);
    return v;
}

void TBitmap::SetPixel(int x, int y, uint32_t value)
{
    if (x < 0 || x >= FWidth || y < 0 || y >= FHeight)
        return;
    const int bpp = BytesPerPixel();
    StorePixel(ScanLine(y) + size_t(x) * bpp, bpp, value);
}
