// A scene's picture rendered in bands and encoded as the bands come.

#include "ScenePicture.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "TBitmap.h"
#include "TObjetScenario.h"
#include "TObjetScene.h"
#include "TScaledRenderer.h"
#include "TSceneRenderer.h"
#include "UnitDecors.h"

namespace {

// About this many bytes of back buffer a band of a large picture; a picture
// of up to OneBandBytes (a 4K or 5K view) is rendered in one band, so that
// its terrain is drawn in one pass. Encoders take the rows in pieces of
// about BandBytes all the same, so that PNG still compresses them on several
// threads.
constexpr size_t BandBytes = size_t(2) << 20;
constexpr size_t OneBandBytes = size_t(32) << 20;

// The animation state of every atom of a library, taken before the bands and
// given back after them.
class TAnimationState {
public:
    explicit TAnimationState(const TDecorsContainer* Library)
    {
        if (!Library)
            return;
        for (const auto& decors : Library->FDecors)
            for (const auto& atom : decors->FAtoms) {
                FAtoms.push_back(atom.get());
                FSaved.push_back(*atom);
            }
    }
    ~TAnimationState()
    {
        for (size_t i = 0; i < FAtoms.size(); ++i)
            *FAtoms[i] = FSaved[i];
    }
    // Every atom as a library just loaded has it: not started.
    void Restart() const
    {
        for (TAtome* atom : FAtoms) {
            atom->FFrame = -1;
            atom->FDelayCount = 0;
            atom->FLastTick = 0;
        }
    }

private:
    std::vector<TAtome*> FAtoms;
    std::vector<TAtome> FSaved;
};

void PutBigEndian(std::string& Out, uint32_t V)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        Out.push_back(char(V >> shift & 0xFF));
}

void PutLittleEndian(std::string& Out, uint32_t V, int Bytes)
{
    for (int i = 0; i < Bytes; ++i)
        Out.push_back(char(V >> (8 * i) & 0xFF));
}

// One picture format: the bytes before the rows, the rows piece after piece
// (rows First..First + Rows - 1 of a band), the bytes after.
class TPictureEncoder {
public:
    explicit TPictureEncoder(const TByteSink& Out) : FOut(Out) {}
    virtual ~TPictureEncoder() = default;
    virtual bool Begin(int Width, int Height) = 0;
    virtual bool Band(const TBitmap& Band, int First, int Rows) = 0;
    virtual bool Finish() { return true; }

protected:
    bool Write(const std::string& Bytes) { return FOut(Bytes.data(), Bytes.size()); }
    const TByteSink& FOut;
};

// Rows First..First + Rows - 1 of a band, each converted by Row into Bytes bytes.
template <class TRow>
std::string BandRows(const TBitmap& Band, int First, int Rows, size_t Bytes, TRow Row)
{
    std::string out(Bytes * size_t(Rows), '\0');
    for (int y = 0; y < Rows; ++y)
        Row(reinterpret_cast<const uint16_t*>(Band.ScanLine(First + y)), reinterpret_cast<uint8_t*>(&out[Bytes * size_t(y)]));
    return out;
}

class TRawEncoder : public TPictureEncoder {
public:
    using TPictureEncoder::TPictureEncoder;
    bool Begin(int Width, int) override
    {
        FWidth = Width;
        return true;
    }
    bool Band(const TBitmap& Band, int First, int Rows) override
    {
        const size_t bytes = size_t(FWidth) * 2;
        return Write(BandRows(Band, First, Rows, bytes, [&](const uint16_t* In, uint8_t* Out) {
            for (int x = 0; x < FWidth; ++x) {
                Out[2 * x] = uint8_t(In[x] & 0xFF);
                Out[2 * x + 1] = uint8_t(In[x] >> 8);
            }
        }));
    }

private:
    int FWidth = 0;
};

// Rows of RGB or BGR triplets, padded to Align bytes.
class TTripletEncoder : public TPictureEncoder {
public:
    TTripletEncoder(const TByteSink& Out, bool Bgr, size_t Align) : TPictureEncoder(Out), FBgr(Bgr), FAlign(Align) {}
    bool Band(const TBitmap& Band, int First, int Rows) override
    {
        const size_t bytes = (size_t(FWidth) * 3 + FAlign - 1) / FAlign * FAlign;
        return Write(BandRows(Band, First, Rows, bytes, [&](const uint16_t* In, uint8_t* Out) {
            for (int x = 0; x < FWidth; ++x) {
                uint8_t* p = Out + 3 * x;
                Rgb565To888(In[x], p[FBgr ? 2 : 0], p[1], p[FBgr ? 0 : 2]);
            }
        }));
    }

protected:
    int FWidth = 0;
    bool FBgr;
    size_t FAlign;
};

class TPpmEncoder : public TTripletEncoder {
public:
    explicit TPpmEncoder(const TByteSink& Out) : TTripletEncoder(Out, false, 1) {}
    bool Begin(int Width, int Height) override
    {
        FWidth = Width;
        return Write(PpmHeader(Width, Height));
    }
};

class TBmpEncoder : public TTripletEncoder {
public:
    explicit TBmpEncoder(const TByteSink& Out) : TTripletEncoder(Out, true, 4) {}
    bool Begin(int Width, int Height) override
    {
        FWidth = Width;
        return Write(BmpHeader(Width, Height));
    }
};

// 8-bit RGB PNG. Each band's rows are filtered (Sub) and deflated on a thread
// of their own into a piece of one zlib stream: every piece but the last ends
// on a byte boundary with a sync flush, so that the pieces follow each other
// as one stream, and the checksum is combined from theirs. (libpng writes on
// one thread: the whole largest scene takes it about four times as long at
// the same level and filter, bench_zoom shows.)
class TPngEncoder : public TPictureEncoder {
public:
    TPngEncoder(const TByteSink& Out, int Level)
        : TPictureEncoder(Out), FThreads(std::clamp(std::thread::hardware_concurrency(), 1u, 8u)),
          FLevel(std::clamp(Level, 0, 9))
    {
    }
    ~TPngEncoder() override
    {
        for (auto& job : FJobs)
            job.wait();
    }

    bool Begin(int Width, int Height) override
    {
        FWidth = Width;
        FRowsLeft = Height;
        std::string ihdr;
        PutBigEndian(ihdr, uint32_t(Width));
        PutBigEndian(ihdr, uint32_t(Height));
        ihdr += std::string("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, adaptive filters, no interlace
        // The zlib stream's header: deflate, 32 KB window, and the class of
        // the level (fastest, fast, default, best), its check bits making
        // the pair a multiple of 31.
        static const char* const headers[4] = {"\x78\x01", "\x78\x5E", "\x78\x9C", "\x78\xDA"};
        FPending = std::string(headers[FLevel <= 1 ? 0 : FLevel <= 5 ? 1 : FLevel == 6 ? 2 : 3], 2);
        return Write("\x89PNG\r\n\x1a\n") && Chunk("IHDR", ihdr);
    }

    bool Band(const TBitmap& Band, int First, int Rows) override
    {
        FRowsLeft -= Rows;
        const bool last = FRowsLeft <= 0;
        std::vector<uint16_t> pixels(size_t(FWidth) * size_t(Rows));
        for (int y = 0; y < Rows; ++y)
            std::memcpy(&pixels[size_t(y) * size_t(FWidth)], Band.ScanLine(First + y), size_t(FWidth) * 2);
        FJobs.push_back(std::async(std::launch::async, Deflate, std::move(pixels), FWidth, Rows, last, FLevel));
        while (FJobs.size() >= FThreads || (last && !FJobs.empty()))
            if (!WriteOldestJob())
                return false;
        return true;
    }

    bool Finish() override
    {
        while (!FJobs.empty())
            if (!WriteOldestJob())
                return false;
        std::string trailer;
        PutBigEndian(trailer, FAdler);
        return Chunk("IDAT", trailer) && Chunk("IEND", std::string());
    }

private:
    struct TPiece {
        std::string Data;
        uLong Adler = 0;
        size_t Length = 0;
        bool Failed = false;
    };

    static TPiece Deflate(std::vector<uint16_t> Pixels, int Width, int Rows, bool Last, int Level)
    {
        const size_t rowBytes = 1 + size_t(Width) * 3;
        std::string raw(rowBytes * size_t(Rows), '\0');
        for (int y = 0; y < Rows; ++y) {
            uint8_t* out = reinterpret_cast<uint8_t*>(&raw[rowBytes * size_t(y)]);
            const uint16_t* in = &Pixels[size_t(y) * size_t(Width)];
            out[0] = 1; // Sub: each byte less the one of the pixel to its left
            uint8_t left[3] = {0, 0, 0};
            for (int x = 0; x < Width; ++x) {
                uint8_t rgb[3];
                Rgb565To888(in[x], rgb[0], rgb[1], rgb[2]);
                for (int c = 0; c < 3; ++c) {
                    out[1 + 3 * x + c] = uint8_t(rgb[c] - left[c]);
                    left[c] = rgb[c];
                }
            }
        }
        TPiece piece;
        piece.Length = raw.size();
        piece.Adler = adler32(0, nullptr, 0);
        piece.Adler = adler32_z(piece.Adler, reinterpret_cast<const Bytef*>(raw.data()), raw.size());
        z_stream z{};
        if (deflateInit2(&z, Level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
            piece.Failed = true;
            return piece;
        }
        piece.Data.resize(deflateBound(&z, uLong(raw.size())) + 16);
        z.next_in = reinterpret_cast<Bytef*>(raw.data());
        z.avail_in = uInt(raw.size());
        z.next_out = reinterpret_cast<Bytef*>(piece.Data.data());
        z.avail_out = uInt(piece.Data.size());
        const int status = deflate(&z, Last ? Z_FINISH : Z_SYNC_FLUSH);
        piece.Failed = Last ? status != Z_STREAM_END : (status != Z_OK || z.avail_in != 0);
        piece.Data.resize(z.total_out);
        deflateEnd(&z);
        return piece;
    }

    bool WriteOldestJob()
    {
        TPiece piece = FJobs.front().get();
        FJobs.pop_front();
        if (piece.Failed)
            return false;
        FAdler = adler32_combine(FAdler, piece.Adler, z_off_t(piece.Length));
        const bool written = Chunk("IDAT", FPending + piece.Data);
        FPending.clear();
        return written;
    }

    bool Chunk(const char* Type, const std::string& Data)
    {
        std::string chunk;
        PutBigEndian(chunk, uint32_t(Data.size()));
        chunk += Type;
        chunk += Data;
        const uLong crc = crc32_z(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(chunk.data() + 4),
                                  chunk.size() - 4);
        PutBigEndian(chunk, uint32_t(crc));
        return Write(chunk);
    }

    unsigned FThreads;
    int FLevel;
    int FWidth = 0;
    int FRowsLeft = 0;
    uLong FAdler = 1;
    std::string FPending;
    std::deque<std::future<TPiece>> FJobs;
};

// The rows of about BandBytes of a picture Width pixels wide.
int PieceRows(int Width)
{
    return int(std::clamp(BandBytes / (size_t(Width) * 2), size_t(16), size_t(4096)));
}

// One render of a band, as RenderScene renders it: the objects whose picture
// lies outside the band only move their animation on, as their draw would.
void RenderBand(const TObjetScene& Scene, TBitmap& Band, int32_t OriginX, int32_t OriginY, int32_t Tick,
                const std::vector<TPixelBox>& Extents)
{
    Scene.DrawTerrain(Band, OriginX, OriginY, 0, 0, Band.Width(), Band.Height());
    for (size_t i = 0; i < Scene.DecorsObjects.size(); ++i) {
        const TObjetDecors& obj = *Scene.DecorsObjects[i];
        const TPixelBox& e = Extents[i];
        const bool outside = !e.Empty() && (e.Right + OriginX <= 0 || e.Left + OriginX >= Band.Width() ||
                                            e.Bottom + OriginY <= 0 || e.Top + OriginY >= Band.Height());
        if (!outside) {
            obj.Draw(Band, OriginX, OriginY, Tick);
            continue;
        }
        for (const auto& atom : obj.Decors->FAtoms)
            if (atom->FSprite)
                atom->Animate(Tick);
    }
}

std::unique_ptr<TPictureEncoder> EncoderFor(TPictureFileFormat Format, const TByteSink& Out, int PngLevel)
{
    switch (Format) {
    case TPictureFileFormat::Raw565: return std::make_unique<TRawEncoder>(Out);
    case TPictureFileFormat::Png: return std::make_unique<TPngEncoder>(Out, PngLevel);
    case TPictureFileFormat::Bmp: return std::make_unique<TBmpEncoder>(Out);
    case TPictureFileFormat::Ppm: return std::make_unique<TPpmEncoder>(Out);
    }
    return nullptr;
}

// Without a decors library a render draws nothing: the bands stay white.
bool PlainBands(const TScenePictureRequest& Request, int BandRows,
                const std::function<bool(const TBitmap& Band, int Top, int Rows)>& Band)
{
    TBitmap band(TPixelFormat::pf16bit);
    band.SetSize(Request.Width, std::max(BandRows, 2));
    band.Fill(0xFFFF);
    for (int top = 0; top < Request.Height; top += BandRows)
        if (!Band(band, top, std::min(BandRows, Request.Height - top)))
            return false;
    return true;
}

} // namespace

std::string BmpHeader(int Width, int Height)
{
    const uint32_t rowBytes = (uint32_t(Width) * 3 + 3) / 4 * 4;
    const uint32_t pixels = rowBytes * uint32_t(Height);
    std::string header = "BM";
    PutLittleEndian(header, 54 + pixels, 4);
    PutLittleEndian(header, 0, 4);
    PutLittleEndian(header, 54, 4);
    // A negative height stores the rows top first.
    PutLittleEndian(header, 40, 4);
    PutLittleEndian(header, uint32_t(Width), 4);
    PutLittleEndian(header, uint32_t(-Height), 4);
    PutLittleEndian(header, 1, 2);
    PutLittleEndian(header, 24, 2);
    PutLittleEndian(header, 0, 4);
    PutLittleEndian(header, pixels, 4);
    PutLittleEndian(header, 2835, 4);
    PutLittleEndian(header, 2835, 4);
    PutLittleEndian(header, 0, 4);
    PutLittleEndian(header, 0, 4);
    return header;
}

std::string PpmHeader(int Width, int Height)
{
    return "P6\n" + std::to_string(Width) + " " + std::to_string(Height) + "\n255\n";
}

namespace {

int FloorDiv(int64_t A, int64_t B)
{
    return int(A / B - (A % B != 0 && (A < 0) != (B < 0)));
}

void SetZoom(TScenePictureRequest& Request, double Zoom)
{
    Request.Reduction = ReductionForScale(Zoom);
    Request.Magnify = Zoom > 1 ? int(Zoom) : 1;
}

// The zoomed-out picture: each band rendered from reduced frames, every
// render drawing the band's cells and objects again.
bool ReducedBands(const TObjetScene& Scene, const TScenePictureRequest& Request, int BandRows,
                  const TAnimationState& Animation, const std::function<bool(const TBitmap& Band, int Top, int Rows)>& Band)
{
    TReducedFrames frames;
    TBitmap band(TPixelFormat::pf16bit);
    band.SetSize(Request.Width, std::max(BandRows, 2));
    for (int top = 0; top < Request.Height; top += BandRows) {
        const int rows = std::min(BandRows, Request.Height - top);
        Animation.Restart();
        band.Fill(0xFFFF);
        for (int k = 1; k <= Request.Renders; ++k)
            RenderSceneScaled(Scene, band, Request.Reduction, Request.OriginX, Request.OriginY - top, k, frames);
        if (!Band(band, top, rows))
            return false;
    }
    return true;
}

} // namespace

TScenePictureRequest WholeScenePicture(const TObjetScene& Scene, double Zoom)
{
    TScenePictureRequest request;
    SetZoom(request, Zoom);
    const TGridPoint size = Scene.Scenario->Grid().ScenePixels(Scene.Width, Scene.Height);
    request.Width = int(-FloorDiv(-int64_t(size.X) * request.Magnify, request.Reduction));
    request.Height = int(-FloorDiv(-int64_t(size.Y) * request.Magnify, request.Reduction));
    return request;
}

TScenePictureRequest ScenePictureAt(const TObjetScene& Scene, int Width, int Height, int ScrollH, int ScrollV,
                                    double Zoom)
{
    TScenePictureRequest request;
    SetZoom(request, Zoom);
    request.Width = Width;
    request.Height = Height;
    // The view starts at the picture pixel that holds the scroll position.
    const TGridPoint scroll = Scene.Scenario->Grid().StepPixel({ScrollH, ScrollV});
    const int64_t x = int64_t(scroll.X) * request.Magnify;
    const int64_t y = int64_t(scroll.Y) * request.Magnify;
    request.OriginX = -FloorDiv(x, request.Reduction);
    request.OriginY = -FloorDiv(y, request.Reduction);
    return request;
}

bool RenderPictureBands(const TObjetScene& Scene, const TScenePictureRequest& Request,
                        const std::function<bool(const TBitmap& Band, int Top, int Rows)>& Band)
{
    if (Request.Width <= 0 || Request.Height <= 0)
        return true;
    int bandRows = Request.BandRows;
    if (bandRows <= 0)
        bandRows = size_t(Request.Width) * size_t(Request.Height) * 2 <= OneBandBytes ? Request.Height : PieceRows(Request.Width);
    bandRows = std::min(bandRows, Request.Height);
    if (!Scene.DecorsLibrary)
        return PlainBands(Request, bandRows, Band);
    const TAnimationState animation(Scene.DecorsLibrary.get());
    if (Request.Reduction > 1)
        return ReducedBands(Scene, Request, bandRows, animation, Band);
    std::vector<TPixelBox> extents;
    for (const auto& obj : Scene.DecorsObjects)
        extents.push_back(DecorsObjectExtent(*obj));
    const int m = std::max(Request.Magnify, 1);
    // The full-size pixels the picture shows: those of its columns, and for
    // each band those of its rows.
    const int left = FloorDiv(-int64_t(Request.OriginX), m);
    const int width = FloorDiv(int64_t(Request.Width) - 1 - Request.OriginX, m) - left + 1;
    // The routines address two rows at least.
    TBitmap source(TPixelFormat::pf16bit);
    TBitmap band(TPixelFormat::pf16bit);
    band.SetSize(Request.Width, std::max(bandRows, 2));
    for (int top = 0; top < Request.Height; top += bandRows) {
        const int rows = std::min(bandRows, Request.Height - top);
        const int first = FloorDiv(int64_t(top) - Request.OriginY, m);
        const int last = FloorDiv(int64_t(top) + rows - 1 - Request.OriginY, m);
        TBitmap& target = m == 1 ? band : source;
        if (m > 1)
            source.SetSize(width, std::max(last - first + 1, 2));
        // Each band sees the same renders, so every atom starts again.
        animation.Restart();
        target.Fill(0xFFFF);
        for (int k = 1; k <= Request.Renders; ++k)
            RenderBand(Scene, target, m == 1 ? Request.OriginX : -left, m == 1 ? Request.OriginY - top : -first, k,
                       extents);
        if (m > 1) {
            // Each full-size pixel as an m x m square.
            for (int y = 0; y < rows; ++y) {
                const uint16_t* in = reinterpret_cast<const uint16_t*>(
                    source.ScanLine(FloorDiv(int64_t(top) + y - Request.OriginY, m) - first));
                uint16_t* out = reinterpret_cast<uint16_t*>(band.ScanLine(y));
                for (int x = 0; x < Request.Width; ++x)
                    out[x] = in[FloorDiv(int64_t(x) - Request.OriginX, m) - left];
            }
        }
        if (!Band(band, top, rows))
            return false;
    }
    return true;
}

TScenePictureResult WriteScenePicture(const TObjetScene& Scene, const TScenePictureRequest& Request,
                                      TPictureFileFormat Format, const TByteSink& Out,
                                      const TPictureProgress& Progress, int PngLevel)
{
    const std::unique_ptr<TPictureEncoder> encoder = EncoderFor(Format, Out, PngLevel);
    bool failed = !encoder->Begin(Request.Width, Request.Height);
    const int pieceRows = PieceRows(Request.Width);
    const bool done = !failed && RenderPictureBands(Scene, Request, [&](const TBitmap& Band, int Top, int Rows) {
        for (int first = 0; first < Rows; first += pieceRows)
            if (!encoder->Band(Band, first, std::min(pieceRows, Rows - first))) {
                failed = true;
                return false;
            }
        return !Progress || Progress(Top + Rows, Request.Height);
    });
    if (!failed && done)
        failed = !encoder->Finish();
    if (failed)
        return TScenePictureResult::WriteFailed;
    return done ? TScenePictureResult::Written : TScenePictureResult::Cancelled;
}
