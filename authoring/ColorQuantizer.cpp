#include "ColorQuantizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

constexpr int Unmapped = -1;

// A 5-6-5 colour widened to 8 bits a component by bit replication, the
// space every distance of this unit is measured in.
struct TColor {
    int C[3];
};

int Widen5(int V) { return V << 3 | V >> 2; }
int Widen6(int V) { return V << 2 | V >> 4; }

TColor Widened(uint16_t Pixel)
{
    return {{Widen5(Pixel >> 11), Widen6((Pixel >> 5) & 63), Widen5(Pixel & 31)}};
}

int Distance(const TColor& A, const TColor& B)
{
    const int r = A.C[0] - B.C[0], g = A.C[1] - B.C[1], b = A.C[2] - B.C[2];
    return r * r + g * g + b * b;
}

// For an 8-bit component, the 5-bit (or 6-bit) level whose widened value is nearest.
struct TLevels {
    std::array<uint8_t, 256> Nearest5{};
    std::array<uint8_t, 256> Nearest6{};
    TLevels()
    {
        for (int c = 0; c < 256; ++c) {
            int best5 = 0, best6 = 0;
            for (int v = 0; v < 64; ++v) {
                if (v < 32 && std::abs(Widen5(v) - c) < std::abs(Widen5(best5) - c))
                    best5 = v;
                if (std::abs(Widen6(v) - c) < std::abs(Widen6(best6) - c))
                    best6 = v;
            }
            Nearest5[size_t(c)] = uint8_t(best5);
            Nearest6[size_t(c)] = uint8_t(best6);
        }
    }
    // The 5-6-5 colour nearest to a colour of any 8-bit components.
    uint16_t Snap(int R, int G, int B) const
    {
        auto clamp = [](int v) { return size_t(std::clamp(v, 0, 255)); };
        return uint16_t(Nearest5[clamp(R)] << 11 | Nearest6[clamp(G)] << 5 | Nearest5[clamp(B)]);
    }
};

const TLevels& Levels()
{
    static const TLevels levels;
    return levels;
}

bool Opaque(uint32_t Quad, const TQuantizeOptions& Options)
{
    return !Options.Transparency || (Quad >> 24) >= 128;
}

// Nearest palette entry of every 5-6-5 colour asked for, remembered.
class TNearestColor {
public:
    explicit TNearestColor(std::vector<TColor> Palette) : FPalette(std::move(Palette)), FCache(65536, Unmapped) {}
    int operator()(uint16_t Pixel)
    {
        int& slot = FCache[Pixel];
        if (slot == Unmapped) {
            const TColor c = Widened(Pixel);
            int best = 0, bestDistance = std::numeric_limits<int>::max();
            for (size_t i = 0; i < FPalette.size(); ++i) {
                const int d = Distance(c, FPalette[i]);
                if (d < bestDistance)
                    best = int(i), bestDistance = d;
            }
            slot = best;
        }
        return slot;
    }
    const TColor& Color(int Index) const { return FPalette[size_t(Index)]; }

private:
    std::vector<TColor> FPalette;
    std::vector<int> FCache;
};

// Image bytes of the picture through Nearest: byte 1 + index of each opaque
// pixel's colour, 0 for transparent ones; with Dither, Floyd-Steinberg error
// diffusion in serpentine order within each frame.
std::vector<uint8_t> MapPicture(const uint32_t* Pixels, int Width, int Height, int FrameWidth, TNearestColor& Nearest,
                                const TQuantizeOptions& Options)
{
    std::vector<uint8_t> bytes(size_t(Width) * size_t(Height), 0);
    if (!Options.Dither) {
        for (size_t i = 0; i < bytes.size(); ++i)
            if (Opaque(Pixels[i], Options))
                bytes[i] = uint8_t(1 + Nearest(QuadTo565Pixel(Pixels[i])));
        return bytes;
    }
    if (FrameWidth <= 0)
        FrameWidth = Width;
    // Errors in sixteenths of a component, for this row and the next, with
    // one guard column each side.
    std::vector<std::array<int, 3>> here(size_t(FrameWidth) + 2), below(size_t(FrameWidth) + 2);
    for (int left = 0; left < Width; left += FrameWidth) {
        const int w = std::min(FrameWidth, Width - left);
        std::fill(here.begin(), here.end(), std::array<int, 3>{});
        for (int y = 0; y < Height; ++y) {
            std::fill(below.begin(), below.end(), std::array<int, 3>{});
            const bool forward = y % 2 == 0;
            const int step = forward ? 1 : -1;
            for (int k = 0; k < w; ++k) {
                const int x = forward ? k : w - 1 - k;
                const size_t at = size_t(y) * size_t(Width) + size_t(left + x);
                if (!Opaque(Pixels[at], Options))
                    continue;
                const TColor target = Widened(QuadTo565Pixel(Pixels[at]));
                const std::array<int, 3>& e = here[size_t(x + 1)];
                int want[3];
                for (int c = 0; c < 3; ++c)
                    want[c] = std::clamp(target.C[c] + ((e[size_t(c)] + 8) >> 4), 0, 255);
                const int index = Nearest(Levels().Snap(want[0], want[1], want[2]));
                bytes[at] = uint8_t(1 + index);
                const TColor& got = Nearest.Color(index);
                for (int c = 0; c < 3; ++c) {
                    // Damped, so that error does not build up across flat areas,
                    // and not spread at all where it is large (at edges, or
                    // where no colour is near), which would only add noise.
                    int error = (want[c] - got.C[c]) * 13 / 16;
                    if (error > 24 || error < -24)
                        error = 0;
                    here[size_t(x + 1 + step)][size_t(c)] += error * 7;
                    below[size_t(x + 1 - step)][size_t(c)] += error * 3;
                    below[size_t(x + 1)][size_t(c)] += error * 5;
                    below[size_t(x + 1 + step)][size_t(c)] += error;
                }
            }
            std::swap(here, below);
        }
    }
    return bytes;
}

// A distinct 5-6-5 colour of the picture and how many pixels have it.
struct TPoint {
    TColor Color;
    uint64_t Weight;
    uint16_t Pixel;
};

// Weighted sums of a set of points, for means and squared errors.
struct TMoments {
    double W = 0, S[3] = {0, 0, 0}, Q[3] = {0, 0, 0};
    void Add(const TPoint& P)
    {
        const double w = double(P.Weight);
        W += w;
        for (int c = 0; c < 3; ++c) {
            S[c] += w * P.Color.C[c];
            Q[c] += w * P.Color.C[c] * P.Color.C[c];
        }
    }
    double Error() const
    {
        if (W <= 0)
            return 0;
        double e = 0;
        for (int c = 0; c < 3; ++c)
            e += Q[c] - S[c] * S[c] / W;
        return e;
    }
    double AxisError(int C) const { return W <= 0 ? 0 : Q[C] - S[C] * S[C] / W; }
};

struct TBox {
    size_t Begin, End;
    TMoments M;
};

TMoments MomentsOf(const std::vector<TPoint>& Points, size_t Begin, size_t End)
{
    TMoments m;
    for (size_t i = Begin; i < End; ++i)
        m.Add(Points[i]);
    return m;
}

// Median cut by variance: the box of largest squared error is split along
// its widest axis where the two halves have the least total error.
std::vector<TColor> MedianCut(std::vector<TPoint>& Points, int Count)
{
    std::vector<TBox> boxes{{0, Points.size(), MomentsOf(Points, 0, Points.size())}};
    while (int(boxes.size()) < Count) {
        size_t pick = boxes.size();
        double worst = 0;
        for (size_t i = 0; i < boxes.size(); ++i)
            if (boxes[i].End - boxes[i].Begin > 1 && boxes[i].M.Error() > worst)
                pick = i, worst = boxes[i].M.Error();
        if (pick == boxes.size())
            break;
        TBox box = boxes[pick];
        int axis = 0;
        for (int c = 1; c < 3; ++c)
            if (box.M.AxisError(c) > box.M.AxisError(axis))
                axis = c;
        std::sort(Points.begin() + long(box.Begin), Points.begin() + long(box.End), [axis](const TPoint& a, const TPoint& b) {
            return a.Color.C[axis] != b.Color.C[axis] ? a.Color.C[axis] < b.Color.C[axis] : a.Pixel < b.Pixel;
        });
        TMoments left;
        size_t split = box.Begin + 1;
        double best = std::numeric_limits<double>::max();
        for (size_t i = box.Begin; i + 1 < box.End; ++i) {
            left.Add(Points[i]);
            if (Points[i].Color.C[axis] == Points[i + 1].Color.C[axis])
                continue;
            TMoments right = box.M;
            right.W -= left.W;
            for (int c = 0; c < 3; ++c)
                right.S[c] -= left.S[c], right.Q[c] -= left.Q[c];
            const double e = left.Error() + right.Error();
            if (e < best)
                best = e, split = i + 1;
        }
        boxes[pick] = {box.Begin, split, MomentsOf(Points, box.Begin, split)};
        boxes.push_back({split, box.End, MomentsOf(Points, split, box.End)});
    }
    std::vector<TColor> centres;
    for (const TBox& b : boxes) {
        const uint16_t p = Levels().Snap(int(std::lround(b.M.S[0] / b.M.W)), int(std::lround(b.M.S[1] / b.M.W)),
                                         int(std::lround(b.M.S[2] / b.M.W)));
        centres.push_back(Widened(p));
    }
    return centres;
}

// Lloyd's k-means over the weighted points, each centre kept on the 5-6-5
// grid; an emptied centre moves to the point worst served.
void RefineCentres(const std::vector<TPoint>& Points, std::vector<TColor>& Centres)
{
    std::vector<int> owner(Points.size(), -1);
    std::vector<int> distance(Points.size(), 0);
    for (int round = 0; round < 24; ++round) {
        bool moved = false;
        for (size_t i = 0; i < Points.size(); ++i) {
            int best = 0, bestDistance = std::numeric_limits<int>::max();
            for (size_t k = 0; k < Centres.size(); ++k) {
                const int d = Distance(Points[i].Color, Centres[k]);
                if (d < bestDistance)
                    best = int(k), bestDistance = d;
            }
            moved |= owner[i] != best;
            owner[i] = best;
            distance[i] = bestDistance;
        }
        if (!moved && round > 0)
            break;
        std::vector<std::array<uint64_t, 4>> sums(Centres.size(), std::array<uint64_t, 4>{});
        for (size_t i = 0; i < Points.size(); ++i) {
            auto& s = sums[size_t(owner[i])];
            for (int c = 0; c < 3; ++c)
                s[size_t(c)] += Points[i].Weight * uint64_t(Points[i].Color.C[c]);
            s[3] += Points[i].Weight;
        }
        bool changed = false;
        for (size_t k = 0; k < Centres.size(); ++k) {
            const auto& s = sums[k];
            TColor next = Centres[k];
            if (s[3] > 0) {
                auto mean = [&](int c) { return int((s[size_t(c)] + s[3] / 2) / s[3]); };
                next = Widened(Levels().Snap(mean(0), mean(1), mean(2)));
            } else {
                // The point whose squared error weighs most takes the idle centre.
                size_t worst = 0;
                uint64_t worstCost = 0;
                for (size_t i = 0; i < Points.size(); ++i) {
                    const uint64_t cost = uint64_t(distance[i]) * Points[i].Weight;
                    if (cost > worstCost)
                        worst = i, worstCost = cost;
                }
                if (worstCost > 0) {
                    next = Points[worst].Color;
                    distance[worst] = 0;
                }
            }
            changed |= Distance(next, Centres[k]) != 0;
            Centres[k] = next;
        }
        if (!changed)
            break;
    }
}

uint16_t PixelOf(const TColor& C)
{
    return uint16_t((C.C[0] >> 3) << 11 | (C.C[1] >> 2) << 5 | (C.C[2] >> 3));
}

} // namespace

uint16_t QuadTo565Pixel(uint32_t Quad)
{
    return uint16_t((Quad >> 8 & 0xF800) | (Quad >> 5 & 0x07E0) | (Quad >> 3 & 0x001F));
}

TIndexedPicture QuantizePicture(const uint32_t* Pixels, int Width, int Height, int FrameWidth, const TQuantizeOptions& Options)
{
    const size_t count = size_t(Width) * size_t(Height);
    std::vector<uint64_t> histogram(65536, 0);
    for (size_t i = 0; i < count; ++i)
        if (Opaque(Pixels[i], Options))
            ++histogram[QuadTo565Pixel(Pixels[i])];
    std::vector<TPoint> points;
    for (uint32_t p = 0; p < 65536; ++p)
        if (histogram[p] > 0)
            points.push_back({Widened(uint16_t(p)), histogram[p], uint16_t(p)});

    const int limit = std::clamp(Options.MaxColors, 1, 255);
    std::vector<TColor> centres;
    if (int(points.size()) <= limit) {
        for (const TPoint& p : points)
            centres.push_back(p.Color);
    } else {
        centres = MedianCut(points, limit);
        RefineCentres(points, centres);
    }
    // One entry per distinct colour, in 5-6-5 order.
    std::vector<uint16_t> entries;
    for (const TColor& c : centres)
        entries.push_back(PixelOf(c));
    std::sort(entries.begin(), entries.end());
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());

    TIndexedPicture result;
    std::vector<TColor> palette;
    for (uint16_t e : entries) {
        const TColor c = Widened(e);
        palette.push_back(c);
        result.Palette.push_back({uint8_t(c.C[0]), uint8_t(c.C[1]), uint8_t(c.C[2])});
    }
    TNearestColor nearest(std::move(palette));
    result.Bytes = MapPicture(Pixels, Width, Height, FrameWidth, nearest, Options);
    return result;
}

std::vector<uint8_t> MapToPalette(const uint32_t* Pixels, int Width, int Height, int FrameWidth,
                                  const std::vector<TRgbColor>& Palette, const TQuantizeOptions& Options)
{
    std::vector<TColor> shown;
    for (const TRgbColor& c : Palette)
        shown.push_back(Widened(QuadTo565Pixel(uint32_t(c.R) << 16 | uint32_t(c.G) << 8 | c.B)));
    if (shown.empty())
        shown.push_back({{0, 0, 0}}); // only reached for pictures without opaque pixels
    TNearestColor nearest(std::move(shown));
    return MapPicture(Pixels, Width, Height, FrameWidth, nearest, Options);
}

double Psnr565(const uint32_t* Original, const uint32_t* Result, size_t Count)
{
    double sum = 0;
    for (size_t i = 0; i < Count; ++i)
        sum += Distance(Widened(QuadTo565Pixel(Original[i])), Widened(QuadTo565Pixel(Result[i])));
    if (sum == 0 || Count == 0)
        return std::numeric_limits<double>::infinity();
    const double mse = sum / (3.0 * double(Count));
    return 10.0 * std::log10(255.0 * 255.0 / mse);
}
