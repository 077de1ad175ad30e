#pragma once
// A device-independent bitmap: pixels in one block of memory, rows padded to
// four bytes, stored top-down or bottom-up. The drawing routines reach the
// pixels through ScanLine; the editor shows a 16-bit bitmap on screen over
// the same memory. The block starts on a 64-byte boundary (a cache line), so
// that where rows fall against the lines does not depend on the allocator.

#include <cstddef>
#include <cstdint>
#include <vector>

enum class TPixelFormat : uint8_t {
    pf8bit,
    pf15bit, // 5-5-5, bit 15 zero
    pf16bit, // 5-6-5
    pf24bit, // bytes blue, green, red
    pf32bit, // $00RRGGBB
    pfCustom // 16 bits a pixel whose layout the bitmap does not state
};

class TBitmap {
public:
    explicit TBitmap(TPixelFormat format = TPixelFormat::pf16bit, bool bottomUp = false);
    TBitmap(const TBitmap& Other);
    TBitmap(TBitmap&& Other) noexcept;
    TBitmap& operator=(const TBitmap& Other);
    TBitmap& operator=(TBitmap&& Other) noexcept;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    TPixelFormat PixelFormat() const { return FFormat; }
    bool BottomUp() const { return FBottomUp; }
    // Bits a pixel of the format (16 for pfCustom).
    int BitsPerPixel() const { return BitsPerPixel(FFormat); }
    int BytesPerPixel() const { return (BitsPerPixel() + 7) / 8; }
    static int BitsPerPixel(TPixelFormat format)
    {
        switch (format) {
        case TPixelFormat::pf8bit: return 8;
        case TPixelFormat::pf15bit:
        case TPixelFormat::pf16bit:
        case TPixelFormat::pfCustom: return 16;
        case TPixelFormat::pf24bit: return 24;
        case TPixelFormat::pf32bit: return 32;
        }
        return 0;
    }
    // Distance in bytes between the starts of two neighbouring rows in memory.
    size_t RowBytes() const { return FRowBytes; }

    // Resizes; the pixels become zero. Negative sizes count as 0.
    void SetSize(int width, int height);
    // Changes the format; the pixels become zero.
    void SetPixelFormat(TPixelFormat format);
    void SetBottomUp(bool bottomUp);

    // Start of row y (0 = top row of the picture), or nullptr outside.
    uint8_t* ScanLine(int y);
    const uint8_t* ScanLine(int y) const;
    // The pixel memory in storage order (for bottom-up bitmaps the bottom row comes first).
    uint8_t* Bits() { return FStorage.data() + FOffset; }
    const uint8_t* Bits() const { return FStorage.data() + FOffset; }
    size_t ByteSize() const { return FByteSize; }

    // Sets every pixel to value, given in the bitmap's own pixel format.
    void Fill(uint32_t value);
    // Sets the pixels of the rectangle [left, right) x [top, bottom), clipped to the bitmap.
    void FillRect(int left, int top, int right, int bottom, uint32_t value);
    uint32_t Pixel(int x, int y) const;
    void SetPixel(int x, int y, uint32_t value);

private:
    void Allocate();
    // Makes room for FByteSize zero bytes from a 64-byte boundary.
    void Reserve();

    int FWidth = 0;
    int FHeight = 0;
    TPixelFormat FFormat;
    bool FBottomUp;
    size_t FRowBytes = 0;
    size_t FByteSize = 0;
    std::vector<uint8_t> FStorage; // the pixels from FOffset on, and up to 63 bytes before
    size_t FOffset = 0;
};
