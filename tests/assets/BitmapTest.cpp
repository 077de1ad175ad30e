#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "TBitmap.h"

namespace {

bool LineAligned(const TBitmap& B)
{
    return (reinterpret_cast<uintptr_t>(B.Bits()) & 63) == 0;
}

TEST(Bitmap, PixelsStartOnACacheLineThroughCopiesAndMoves)
{
    // Sizes whose blocks the allocator places differently; each copy holds
    // its own pixels.
    for (int width : {1, 7, 142, 641}) {
        TBitmap a(TPixelFormat::pf16bit, width % 2 == 1);
        a.SetSize(width, 5);
        ASSERT_TRUE(LineAligned(a)) << width;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < width; ++x)
                a.SetPixel(x, y, uint32_t(x * 7 + y));
        TBitmap copy = a;
        EXPECT_TRUE(LineAligned(copy));
        EXPECT_EQ(copy.ByteSize(), a.ByteSize());
        EXPECT_EQ(copy.Pixel(width - 1, 4), a.Pixel(width - 1, 4));
        copy.SetPixel(0, 0, 0xBEEF);
        EXPECT_NE(a.Pixel(0, 0), 0xBEEFu);
        TBitmap assigned(TPixelFormat::pf8bit);
        assigned.SetSize(3, 3);
        assigned = a;
        EXPECT_TRUE(LineAligned(assigned));
        EXPECT_EQ(assigned.Pixel(width - 1, 2), a.Pixel(width - 1, 2));
        EXPECT_EQ(assigned.PixelFormat(), TPixelFormat::pf16bit);
        TBitmap moved = std::move(assigned);
        EXPECT_TRUE(LineAligned(moved));
        EXPECT_EQ(moved.Pixel(width - 1, 3), a.Pixel(width - 1, 3));
        EXPECT_EQ(assigned.ByteSize(), 0u);
        EXPECT_EQ(assigned.ScanLine(0), nullptr);
    }
}

} // namespace
