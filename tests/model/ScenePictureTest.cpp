// A scene's picture rendered in bands and written as a file: the same pixels
// as one render of the whole picture, in every format, whatever the bands.

#include <gtest/gtest.h>
#include <zlib.h>

#include "SceneFixtures.h"
#include "ScenePicture.h"
#include "TScaledRenderer.h"
#include "TestFiles.h"
#include "UnitDecors.h"

namespace {

uint32_t BigEndian(const std::string& S, size_t At)
{
    return uint32_t(uint8_t(S[At])) << 24 | uint32_t(uint8_t(S[At + 1])) << 16 | uint32_t(uint8_t(S[At + 2])) << 8 |
           uint8_t(S[At + 3]);
}

uint32_t LittleEndian(const std::string& S, size_t At)
{
    return uint32_t(uint8_t(S[At])) | uint32_t(uint8_t(S[At + 1])) << 8 | uint32_t(uint8_t(S[At + 2])) << 16 |
           uint32_t(uint8_t(S[At + 3])) << 24;
}

// The RGB rows of an 8-bit RGB PNG, checked as a decoder checks it: every
// chunk's CRC, the zlib stream's checksum, the five row filters.
std::string DecodeRgbPng(const std::string& File, int& Width, int& Height)
{
    EXPECT_EQ(File.substr(0, 8), "\x89PNG\r\n\x1a\n");
    std::string idat;
    size_t at = 8;
    bool ended = false;
    while (at + 12 <= File.size() && !ended) {
        const uint32_t length = BigEndian(File, at);
        const std::string type = File.substr(at + 4, 4);
        const std::string data = File.substr(at + 8, length);
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(File.data() + at + 4), uInt(length + 4));
        EXPECT_EQ(BigEndian(File, at + 8 + length), uint32_t(crc)) << type;
        if (type == "IHDR") {
            Width = int(BigEndian(data, 0));
            Height = int(BigEndian(data, 4));
            EXPECT_EQ(data.substr(8), std::string("\x08\x02\x00\x00\x00", 5));
        } else if (type == "IDAT") {
            idat += data;
        }
        ended = type == "IEND";
        at += 12 + length;
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(at, File.size());
    const size_t rowBytes = 1 + size_t(Width) * 3;
    std::string raw(rowBytes * size_t(Height), '\0');
    uLongf rawLength = uLongf(raw.size());
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawLength,
                         reinterpret_cast<const Bytef*>(idat.data()), uLong(idat.size())),
              Z_OK);
    EXPECT_EQ(rawLength, raw.size());
    std::string rgb(size_t(Width) * 3 * size_t(Height), '\0');
    for (int y = 0; y < Height; ++y) {
        const uint8_t* in = reinterpret_cast<const uint8_t*>(&raw[rowBytes * size_t(y)]);
        uint8_t* out = reinterpret_cast<uint8_t*>(&rgb[size_t(Width) * 3 * size_t(y)]);
        const uint8_t* up = y > 0 ? out - size_t(Width) * 3 : nullptr;
        for (size_t i = 0; i < size_t(Width) * 3; ++i) {
            const int a = i >= 3 ? out[i - 3] : 0, b = up ? up[i] : 0, c = up && i >= 3 ? up[i - 3] : 0;
            const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
            const int paeth = pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
            const int predictors[5] = {0, a, b, (a + b) / 2, paeth};
            EXPECT_LT(in[0], 5);
            out[i] = uint8_t(in[1 + i] + predictors[in[0] % 5]);
        }
    }
    return rgb;
}

// The picture of one render of the whole picture, as RGB rows.
std::string ExpectedRgb(const TBitmap& Picture)
{
    std::string rgb;
    for (int y = 0; y < Picture.Height(); ++y)
        for (int x = 0; x < Picture.Width(); ++x) {
            uint8_t r, g, b;
            Rgb565To888(uint16_t(Picture.Pixel(x, y)), r, g, b);
            rgb += char(r);
            rgb += char(g);
            rgb += char(b);
        }
    return rgb;
}

class ScenePicture : public ::testing::Test {
protected:
    ScenePicture()
    {
        WriteBusyLibrary(Library);
        Scene = Scenario.AddScene("S", "");
        FillBusyScene(*Scene, Library, 6, 5, 50);
    }

    // What rpg-tool render has always done: one back buffer, filled white, rendered K times.
    TBitmap WholeRender(const TScenePictureRequest& Request)
    {
        TObjetScenario fresh;
        TObjetScene* scene = fresh.AddScene("S", "");
        FillBusyScene(*scene, Library, 6, 5, 50);
        TSceneBuffer buffer;
        buffer.SetSize(Request.Width, Request.Height);
        buffer.Bitmap.Fill(0xFFFF);
        for (int k = 0; k < Request.Renders; ++k)
            buffer.Render(*scene, Request.OriginX, Request.OriginY);
        return buffer.Bitmap;
    }

    // A scene of the same content whose animation has not started, as WholeRender renders.
    TObjetScene* WholeRenderScene()
    {
        TObjetScene* scene = Fresh.AddScene("S", "");
        FillBusyScene(*scene, Library, 6, 5, 50);
        return scene;
    }

    std::string Write(const TScenePictureRequest& Request, TPictureFileFormat Format)
    {
        std::string out;
        EXPECT_EQ(WriteScenePicture(*Scene, Request, Format,
                                    [&](const void* Data, size_t Size) {
                                        out.append(static_cast<const char*>(Data), Size);
                                        return true;
                                    }),
                  TScenePictureResult::Written);
        return out;
    }

    TScratchDir Dir;
    std::string Library = Dir.File("busy.dec");
    TObjetScenario Scenario;
    TObjetScenario Fresh;
    TObjetScene* Scene;
};

TEST_F(ScenePicture, BandsMakeTheWholeRenderWhateverTheirHeight)
{
    struct TCase {
        int BandRows, Renders, OriginX, OriginY;
    };
    // Bands cutting cells and sprites anywhere; several renders, where cells
    // naming a texture the library lacks keep what earlier renders drew.
    for (TCase c : {TCase{0, 1, 0, 0}, TCase{7, 1, 0, 0}, TCase{72, 3, 0, 0}, TCase{50, 4, -48, -36}, TCase{1, 2, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.BandRows << " rows, " << c.Renders << " renders");
        TScenePictureRequest request = WholeScenePicture(*Scene);
        request.BandRows = c.BandRows;
        request.Renders = c.Renders;
        request.OriginX = c.OriginX;
        request.OriginY = c.OriginY;
        const TBitmap expected = WholeRender(request);
        TBitmap got(TPixelFormat::pf16bit);
        got.SetSize(request.Width, request.Height);
        int next = 0;
        ASSERT_TRUE(RenderPictureBands(*Scene, request, [&](const TBitmap& Band, int Top, int Rows) {
            EXPECT_EQ(Top, next);
            next = Top + Rows;
            for (int y = 0; y < Rows; ++y)
                std::copy_n(Band.ScanLine(y), request.Width * 2, got.ScanLine(Top + y));
            return true;
        }));
        EXPECT_EQ(next, request.Height);
        ASSERT_EQ(std::vector<uint8_t>(got.Bits(), got.Bits() + got.ByteSize()),
                  std::vector<uint8_t>(expected.Bits(), expected.Bits() + expected.ByteSize()));
    }
}

// The picture at a zoom, band by band, is what the map view draws at that
// zoom: zoomed out one render from reduced frames, zoomed in the full-size
// render with each pixel a square.
TEST_F(ScenePicture, AZoomedPictureIsTheMapViewsAtThatZoom)
{
    auto bands = [&](TScenePictureRequest Request) {
        Request.BandRows = 13;
        TBitmap got(TPixelFormat::pf16bit);
        got.SetSize(Request.Width, Request.Height);
        EXPECT_TRUE(RenderPictureBands(*Scene, Request, [&](const TBitmap& Band, int Top, int Rows) {
            for (int y = 0; y < Rows; ++y)
                std::copy_n(Band.ScanLine(y), Request.Width * 2, got.ScanLine(Top + y));
            return true;
        }));
        return got;
    };
    auto pixel = [](const TBitmap& B, int X, int Y) { return reinterpret_cast<const uint16_t*>(B.ScanLine(Y))[X]; };
    for (double zoom : {0.125, 0.5}) {
        SCOPED_TRACE(zoom);
        const TScenePictureRequest request = ScenePictureAt(*Scene, 150, 90, 3, 5, zoom);
        const int factor = int(1 / zoom);
        EXPECT_EQ(request.Reduction, factor);
        // The view's origin: the picture pixel holding the scroll position.
        EXPECT_EQ(request.OriginX, -(3 * 24 / factor));
        EXPECT_EQ(request.OriginY, -(5 * 12 / factor));
        TBitmap expected(TPixelFormat::pf16bit);
        expected.SetSize(request.Width, request.Height);
        // White where a cell names a texture the library lacks, as at full size.
        expected.Fill(0xFFFF);
        TReducedFrames frames;
        ASSERT_TRUE(RenderSceneScaled(*WholeRenderScene(), expected, factor, request.OriginX, request.OriginY, 1, frames));
        const TBitmap got = bands(request);
        ASSERT_EQ(std::vector<uint8_t>(got.Bits(), got.Bits() + got.ByteSize()),
                  std::vector<uint8_t>(expected.Bits(), expected.Bits() + expected.ByteSize()));
    }
    const TScenePictureRequest whole = WholeScenePicture(*Scene, 0.125);
    EXPECT_EQ(whole.Width, (6 * 142 + 7) / 8);
    EXPECT_EQ(whole.Height, 5 * 72 / 8);

    const TScenePictureRequest in = ScenePictureAt(*Scene, 101, 77, 1, 2, 4);
    EXPECT_EQ(in.Magnify, 4);
    EXPECT_EQ(in.OriginX, -96);
    const TBitmap got = bands(in);
    TScenePictureRequest full = ScenePictureAt(*Scene, 26, 20, 1, 2);
    const TBitmap expected = WholeRender(full);
    for (int y = 0; y < in.Height; ++y)
        for (int x = 0; x < in.Width; ++x)
            ASSERT_EQ(pixel(got, x, y), pixel(expected, x / 4, y / 4)) << x << ", " << y;
}

TEST_F(ScenePicture, GivesTheViewsTheirAnimationBack)
{
    TSceneBuffer view;
    view.SetSize(300, 200);
    for (int i = 0; i < 5; ++i)
        view.Render(*Scene, 0, 0);
    std::vector<int32_t> before;
    for (const auto& d : Scene->DecorsLibrary->FDecors)
        for (const auto& a : d->FAtoms)
            before.insert(before.end(), {a->FFrame, a->FDelayCount, a->FLastTick});
    TScenePictureRequest request = WholeScenePicture(*Scene);
    request.BandRows = 40;
    Write(request, TPictureFileFormat::Raw565);
    std::vector<int32_t> after;
    for (const auto& d : Scene->DecorsLibrary->FDecors)
        for (const auto& a : d->FAtoms)
            after.insert(after.end(), {a->FFrame, a->FDelayCount, a->FLastTick});
    EXPECT_EQ(after, before);
}

TEST_F(ScenePicture, EveryFormatHoldsTheWholeRender)
{
    TScenePictureRequest request = WholeScenePicture(*Scene);
    request.Width -= 1; // rows of BMP need padding
    request.BandRows = 33;
    const TBitmap expected = WholeRender(request);
    const std::string rgb = ExpectedRgb(expected);
    const int w = request.Width, h = request.Height;

    const std::string raw = Write(request, TPictureFileFormat::Raw565);
    ASSERT_EQ(raw.size(), size_t(w) * 2 * size_t(h));
    for (int y = 0; y < h; ++y)
        ASSERT_EQ(raw.substr(size_t(y) * 2 * size_t(w), size_t(w) * 2),
                  std::string(reinterpret_cast<const char*>(expected.ScanLine(y)), size_t(w) * 2));

    const std::string ppm = Write(request, TPictureFileFormat::Ppm);
    const std::string ppmHeader = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    EXPECT_EQ(ppm.substr(0, ppmHeader.size()), ppmHeader);
    EXPECT_TRUE(ppm.substr(ppmHeader.size()) == rgb);

    const std::string bmp = Write(request, TPictureFileFormat::Bmp);
    const size_t stride = (size_t(w) * 3 + 3) / 4 * 4;
    ASSERT_EQ(bmp.size(), 54 + stride * size_t(h));
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(LittleEndian(bmp, 2), bmp.size());
    EXPECT_EQ(LittleEndian(bmp, 10), 54u);
    EXPECT_EQ(int32_t(LittleEndian(bmp, 18)), w);
    EXPECT_EQ(int32_t(LittleEndian(bmp, 22)), -h); // top row first
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(bmp[54 + stride * size_t(y) + size_t(x) * 3 + size_t(2 - c)],
                          rgb[(size_t(y) * size_t(w) + size_t(x)) * 3 + size_t(c)]);

    // Many bands: the PNG's compressed pieces make one stream.
    int pw = 0, ph = 0;
    const std::string png = DecodeRgbPng(Write(request, TPictureFileFormat::Png), pw, ph);
    EXPECT_EQ(pw, w);
    EXPECT_EQ(ph, h);
    EXPECT_TRUE(png == rgb);
}

TEST_F(ScenePicture, AViewOfUpTo32MBIsOneBandEncodedInPieces)
{
    // 2.4 MB: one render of the whole view, handed to the PNG encoder as two
    // pieces of about 2 MB, which make one stream.
    TScenePictureRequest request;
    request.Width = 1500;
    request.Height = 800;
    request.OriginX = -30;
    const TBitmap expected = WholeRender(request);
    int bands = 0;
    std::string png;
    EXPECT_EQ(WriteScenePicture(*Scene, request, TPictureFileFormat::Png,
                                [&](const void* Data, size_t Size) {
                                    png.append(static_cast<const char*>(Data), Size);
                                    return true;
                                },
                                [&](int Done, int Rows) {
                                    EXPECT_EQ(Done, Rows);
                                    return ++bands > 0;
                                }),
              TScenePictureResult::Written);
    EXPECT_EQ(bands, 1);
    int w = 0, h = 0;
    const std::string rgb = DecodeRgbPng(png, w, h);
    EXPECT_EQ(w, request.Width);
    EXPECT_EQ(h, request.Height);
    EXPECT_TRUE(rgb == ExpectedRgb(expected));
    EXPECT_TRUE(Write(request, TPictureFileFormat::Raw565) ==
                std::string(reinterpret_cast<const char*>(expected.Bits()), expected.ByteSize()));
}

TEST_F(ScenePicture, StopsWhenToldOrWhenTheOutputFails)
{
    TScenePictureRequest request = WholeScenePicture(*Scene);
    request.BandRows = 20;
    for (TPictureFileFormat format : {TPictureFileFormat::Png, TPictureFileFormat::Raw565}) {
        int bands = 0;
        size_t written = 0;
        auto sink = [&](const void*, size_t Size) {
            written += Size;
            return true;
        };
        EXPECT_EQ(WriteScenePicture(*Scene, request, format, sink,
                                    [&](int Done, int Rows) {
                                        EXPECT_EQ(Rows, request.Height);
                                        EXPECT_EQ(Done, 20 * ++bands);
                                        return bands < 3;
                                    }),
                  TScenePictureResult::Cancelled);
        EXPECT_EQ(bands, 3);

        // The first refused write ends the picture.
        int writes = 0;
        EXPECT_EQ(WriteScenePicture(*Scene, request, format, [&](const void*, size_t) { return ++writes < 2; }),
                  TScenePictureResult::WriteFailed);
        EXPECT_EQ(writes, 2);
    }
}

} // namespace
