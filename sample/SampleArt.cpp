/*
 * Draws the sample's sprites and ground textures from formulas as palette pictures, and converts
 * them into library sources and encoded blocks. A Make function opens a picture with NewPicture,
 * adds its colour ramps, then paints frame by frame with bytes from Shade, later shapes covering
 * earlier ones; pixels left unpainted stay 0. Variation comes from Hash, which keeps no state, so
 * a picture comes out the same whenever it is made. Ramps must be added before painting, since
 * Shade turns a ramp's place in the palette into pixel values.
 */
#include "SampleArt.h"

#include "AssetEncoders.h"

#include <algorithm>
#include <cmath>

namespace {

// This size is also built into the paving, whose stone widths add up to 142 and whose four rows of
// 18 make 72.
constexpr int TileWidth = 142;
constexpr int TileHeight = 72;

// A run of palette entries from a dark to a light colour.
struct TRamp {
    int First = 0;
    int Count = 0;
};

// Appends count colours to the palette, both ends included; a count of 1 gives just the dark one.
// The ramps of one picture may hold 255 colours together, as a pixel byte is the palette index
// plus 1.
TRamp AddRamp(TArtPicture& p, TRgb dark, TRgb light, int count)
{
    TRamp r{int(p.Palette.size()), count};
    for (int i = 0; i < count; ++i) {
        const double t = count > 1 ? double(i) / (count - 1) : 0.0;
        TRgb c;
        for (int k = 0; k < 3; ++k)
            c[k] = uint8_t(std::lround(dark[k] + (light[k] - dark[k]) * t));
        p.Palette.push_back(c);
    }
    return r;
}

// The image byte of shade t (0 dark .. 1 light) of a ramp.
uint8_t Shade(TRamp r, double t)
{
    // Callers add noise and highlights that can leave 0..1; without the clamp the byte would slip
    // into a neighbouring ramp. With First 0 and Count 48, t = 0.5 gives 1 + 0 + 24 = 25.
    t = std::clamp(t, 0.0, 1.0);
    return uint8_t(1 + r.First + int(std::lround(t * (r.Count - 1))));
}

double Hash(int x, int y, int seed)
{
    // Unsigned arithmetic wraps, so big products are well defined. The low 24 bits divided by 2^24
    // stay below 1, so int(Hash(...) * TileWidth) is at most 141 and can serve as a column.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / double(0x1000000);
}

// Value noise that repeats every periodX x periodY pixels, with cellsX x
// cellsY lattice cells over one period, so textures join their neighbours.
double PeriodicNoise(double x, double y, int periodX, int periodY, int cellsX, int cellsY, int seed)
{
    const double fx = x * cellsX / periodX, fy = y * cellsY / periodY;
    const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
    double tx = fx - ix, ty = fy - iy;
    // Smoothing makes the slope zero at the lattice points, so cells meet without a visible
    // crease: 0.25 becomes 0.0625 * 2.5 = 0.156.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    auto at = [&](int i, int j) {
        // The index wraps round the period, so the last cell blends towards lattice column 0 and
        // opposite edges agree. The added cellsX handles negative indices: with 4 cells, -1
        // becomes 3.
        return Hash(((i % cellsX) + cellsX) % cellsX, ((j % cellsY) + cellsY) % cellsY, seed);
    };
    const double a = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
    const double b = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
    return a + (b - a) * ty;
}

double TileNoise(double x, double y, int seed)
{
    // The weights add up to 1, so the sum stays in 0..1. The three layers have ever smaller cells,
    // about 36, 18 and 7 pixels wide, and their own seeds.
    return 0.5 * PeriodicNoise(x, y, TileWidth, TileHeight, 4, 2, seed) +
           0.3 * PeriodicNoise(x, y, TileWidth, TileHeight, 8, 4, seed + 1) +
           0.2 * PeriodicNoise(x, y, TileWidth, TileHeight, 20, 10, seed + 2);
}

TArtPicture NewPicture(const std::string& name, int w, int h, int frames)
{
    TArtPicture p;
    p.Name = name;
    p.Width = w;
    p.Height = h;
    p.Frames = frames;
    // No ramp yields 0, so this value marks the pixels that nothing was drawn on.
    p.Pixels.assign(size_t(w) * h * frames, 0);
    return p;
}

// Draws a short stroke of a ramp's shade from (x, y) going up.
void Blade(TArtPicture& p, int f, int x, int y, int length, uint8_t v)
{
    // Past half its length the stroke shifts one pixel right, which bends the tip: of 5 pixels,
    // the upper two.
    for (int i = 0; i < length; ++i) {
        const int yy = y - i;
        const int xx = x + (i > length / 2 ? 1 : 0);
        if (xx >= 0 && xx < p.Width && yy >= 0 && yy < p.Height)
            p.At(f, xx, yy) = v;
    }
}

// Interior details stay away from the edges so that variants join seamlessly.
bool Inside(int x, int y, int margin)
{
    return x >= margin && y >= margin && x < TileWidth - margin && y < TileHeight - margin;
}

} // namespace

TArtPicture MakeGrassTexture()
{
    TArtPicture p = NewPicture("Herbe", TileWidth, TileHeight, 4);
    const TRamp green = AddRamp(p, {24, 70, 20}, {130, 190, 70}, 48);
    const TRamp flower = AddRamp(p, {230, 220, 90}, {255, 255, 210}, 4);
    for (int f = 0; f < p.Frames; ++f) {
        // The seeds do not depend on f, so the ground is the same in the four variants and any two
        // can lie side by side; the blades and flowers added afterwards are what differs.
        for (int y = 0; y < p.Height; ++y)
            for (int x = 0; x < p.Width; ++x)
                p.At(f, x, y) = Shade(green, 0.25 + 0.5 * TileNoise(x, y, 11) + 0.08 * (Hash(x, y, 3) - 0.5));
        for (int i = 0; i < 160; ++i) {
            const int x = int(Hash(i, f, 21) * TileWidth), y = int(Hash(i, f, 22) * TileHeight);
            if (Inside(x, y, 5))
                Blade(p, f, x, y, 3 + int(Hash(i, f, 23) * 4), Shade(green, Hash(i, f, 24) < 0.5 ? 0.1 : 0.9));
        }
        // Variant 0 gets no flowers; the others try 3, 6 and 9, less those that fall in the
        // margin.
        for (int i = 0; i < 3 * f; ++i) {
            const int x = int(Hash(i, f, 31) * TileWidth), y = int(Hash(i, f, 32) * TileHeight);
            // The two bits of d walk a 2 by 2 block, and its shades 0, 1/3, 2/3 and 1 pick the
            // ramp's four colours in turn.
            if (Inside(x, y, 6))
                for (int d = 0; d < 4; ++d)
                    p.At(f, x + (d & 1), y + (d >> 1)) = Shade(flower, d / 3.0);
        }
    }
    return p;
}

TArtPicture MakeSandTexture()
{
    TArtPicture p = NewPicture("Sable", TileWidth, TileHeight, 3);
    const TRamp sand = AddRamp(p, {170, 140, 90}, {245, 225, 170}, 48);
    const TRamp pebble = AddRamp(p, {110, 100, 90}, {200, 190, 180}, 8);
    for (int f = 0; f < p.Frames; ++f) {
        for (int y = 0; y < p.Height; ++y)
            for (int x = 0; x < p.Width; ++x) {
                // Whole numbers of cycles, 3 across and 2 down, let the ripple run on into the
                // next tile.
                const double ripple = 0.06 * std::sin(2 * M_PI * (x / double(TileWidth) * 3 + y / double(TileHeight) * 2));
                p.At(f, x, y) = Shade(sand, 0.35 + 0.4 * TileNoise(x, y, 41) + ripple + 0.1 * (Hash(x, y, 5) - 0.5));
            }
        for (int i = 0; i < 6 + 4 * f; ++i) {
            const int cx = int(Hash(i, f, 51) * TileWidth), cy = int(Hash(i, f, 52) * TileHeight);
            if (!Inside(cx, cy, 6))
                continue;
            // The test is the ellipse dx^2/9 + dy^2/4 <= 1 multiplied by 36, which keeps it in
            // integers. The margin of 6 leaves room for its reach of 3 and 2 pixels.
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -3; dx <= 3; ++dx)
                    if (dx * dx * 4 + dy * dy * 9 <= 36)
                        p.At(f, cx + dx, cy + dy) = Shade(pebble, 0.3 + 0.7 * (dy < 0 ? 1.0 : 0.4) - 0.05 * dx);
        }
    }
    return p;
}

TArtPicture MakeWaterTexture()
{
    TArtPicture p = NewPicture("Eau", TileWidth, TileHeight, 4);
    const TRamp water = AddRamp(p, {10, 40, 110}, {120, 190, 240}, 48);
    for (int f = 0; f < p.Frames; ++f) {
        // The same for each variant, so the waves line up between tiles; a phase that varied with
        // f would break them at the joins.
        const double phase = 0;
        for (int y = 0; y < p.Height; ++y)
            for (int x = 0; x < p.Width; ++x) {
                const double wave = std::sin(2 * M_PI * (x / double(TileWidth) * 2 + y / double(TileHeight) * 3) + phase) *
                                    std::sin(2 * M_PI * (x / double(TileWidth) * 3 - y / double(TileHeight)) + phase);
                double t = 0.3 + 0.25 * TileNoise(x, y, 61) + 0.15 * wave;
                if (wave > 0.8)
                    t += 0.3;
                p.At(f, x, y) = Shade(water, t);
            }
        for (int i = 0; i < 5 + 5 * f; ++i) {
            const int x = int(Hash(i, f, 62) * TileWidth), y = int(Hash(i, f, 63) * TileHeight);
            if (Inside(x, y, 4))
                for (int d = -2; d <= 2; ++d)
                    p.At(f, x + d, y) = Shade(water, 1.0 - 0.15 * std::abs(d));
        }
    }
    return p;
}

TArtPicture MakePavingTexture()
{
    TArtPicture p = NewPicture("Paves", TileWidth, TileHeight, 3);
    const TRamp stone = AddRamp(p, {80, 78, 76}, {200, 196, 188}, 48);
    const TRamp grout = AddRamp(p, {40, 38, 36}, {70, 66, 60}, 4);
    const int widths[4] = {36, 35, 36, 35};
    for (int f = 0; f < p.Frames; ++f)
        for (int y = 0; y < p.Height; ++y) {
            // Four rows fit the height, an even number, so the half-stone shift keeps alternating
            // from one tile to the one below.
            const int row = y / 18, yIn = y % 18;
            for (int x = 0; x < p.Width; ++x) {
                // Every other row of stones is shifted by half a stone.
                const int xs = (x + (row % 2) * 18) % TileWidth;
                // Finds the stone that xs falls in and where it starts: xs = 40 passes the first
                // width of 36, so column is 1, start 36 and xIn 4. Since xs has wrapped, a shifted
                // stone cut by the tile's edge counts as one stone.
                int column = 0, start = 0;
                while (column < 3 && xs >= start + widths[column])
                    start += widths[column++];
                const int xIn = xs - start;
                if (yIn == 0 || xIn == 0) {
                    p.At(f, x, y) = Shade(grout, Hash(x, y, 7));
                    continue;
                }
                const double tone = Hash(column + 4 * row, f * 7 + row, 71);
                // Lit from the top left: the first row and column inside the grout are raised, the
                // last ones lowered. The raised side wins where they meet.
                const double bevel = (yIn == 1 || xIn == 1) ? 0.2 : ((yIn == 17 || xIn == widths[column] - 1) ? -0.15 : 0);
                p.At(f, x, y) = Shade(stone, 0.3 + 0.35 * tone + bevel + 0.12 * (Hash(x, y, 9) - 0.5));
            }
        }
    return p;
}

namespace {

// Light from the top left on a sphere-like blob: shade of point (dx, dy) in
// a circle of radius r.
double SphereShade(double dx, double dy, double r)
{
    const double nx = dx / r, ny = dy / r;
    // The height of a unit sphere above the point; max keeps rounding at the rim from giving the
    // root a negative value. The centre gets 0.25 + 0.75 * 0.62 = 0.715.
    const double nz = std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny));
    return std::clamp(0.25 + 0.75 * (-0.5 * nx - 0.6 * ny + 0.62 * nz), 0.0, 1.0);
}

void FillEllipse(TArtPicture& p, int f, double cx, double cy, double rx, double ry, TRamp ramp, int seed,
                 double noise = 0.15)
{
    for (int y = int(cy - ry); y <= int(cy + ry); ++y)
        for (int x = int(cx - rx); x <= int(cx + rx); ++x) {
            if (x < 0 || y < 0 || x >= p.Width || y >= p.Height)
                continue;
            // Offsets are scaled to a unit circle, so SphereShade is called with radius 1 and a
            // flat ellipse is lit like a ball.
            const double dx = (x - cx) / rx, dy = (y - cy) / ry;
            if (dx * dx + dy * dy > 1)
                continue;
            p.At(f, x, y) = Shade(ramp, SphereShade(dx, dy, 1.0) + noise * (Hash(x, y, seed) - 0.5));
        }
}

// The corners are inclusive and clipped to the picture. Zero noise gives one flat shade, used for
// bars and the door handle.
void FillRect(TArtPicture& p, int f, int x0, int y0, int x1, int y1, TRamp ramp, double t, int seed = 0,
              double noise = 0.1)
{
    for (int y = std::max(0, y0); y <= std::min(p.Height - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(p.Width - 1, x1); ++x)
            p.At(f, x, y) = Shade(ramp, t + noise * (Hash(x, y, seed) - 0.5));
}

} // namespace

TArtPicture MakeTreeSprite()
{
    TArtPicture p = NewPicture("Arbre", 96, 128, 1);
    const TRamp bark = AddRamp(p, {50, 30, 15}, {140, 95, 55}, 24);
    const TRamp leaves = AddRamp(p, {15, 55, 15}, {120, 200, 80}, 48);
    // The trunk goes in first so that the leaves cover its top. Its last row, 123, is 5 above the
    // height of 128, the baseY MakeSample gives this sprite. Dividing y by 3 draws the bark's
    // grain out into short vertical streaks.
    for (int y = 70; y < 124; ++y)
        for (int x = 42; x < 54; ++x)
            p.At(0, x, y) = Shade(bark, 0.2 + 0.6 * (x - 42) / 12.0 + 0.2 * (Hash(x, y / 3, 1) - 0.5));
    const double blobs[6][3] = {{48, 48, 30}, {30, 58, 20}, {66, 58, 20}, {40, 32, 18}, {58, 34, 18}, {48, 66, 20}};
    for (const auto& b : blobs)
        FillEllipse(p, 0, b[0], b[1], b[2], b[2], leaves, 13, 0.3);
    return p;
}

TArtPicture MakePineSprite()
{
    TArtPicture p = NewPicture("Sapin", 64, 120, 1);
    const TRamp bark = AddRamp(p, {50, 30, 15}, {120, 80, 45}, 16);
    const TRamp needles = AddRamp(p, {10, 45, 30}, {70, 140, 80}, 40);
    FillRect(p, 0, 28, 96, 35, 117, bark, 0.5, 2);
    // Four overlapping skirts start at rows 6, 28, 50 and 72. A full one widens from 4 to 4 + 34 *
    // 0.8 = 31.2 pixels either side of column 32, just inside the width of 64; the last is cut off
    // after row 99.
    for (int layer = 0; layer < 4; ++layer) {
        const int top = 6 + layer * 22, bottom = top + 34;
        for (int y = top; y <= bottom && y < 100; ++y) {
            const double half = (y - top) * 0.8 + 4 - layer * 0;
            for (int x = int(32 - half); x <= int(32 + half); ++x) {
                if (x < 0 || x >= p.Width)
                    continue;
                const double side = (x - 32) / (half + 1);
                p.At(0, x, y) = Shade(needles, 0.55 - 0.35 * side - 0.2 * (y - top) / 34.0 + 0.25 * (Hash(x, y, 4) - 0.5));
            }
        }
    }
    return p;
}

TArtPicture MakeRockSprite()
{
    TArtPicture p = NewPicture("Rocher", 56, 40, 1);
    const TRamp grey = AddRamp(p, {60, 60, 64}, {210, 210, 205}, 40);
    FillEllipse(p, 0, 28, 24, 26, 15, grey, 5, 0.2);
    FillEllipse(p, 0, 20, 18, 12, 9, grey, 6, 0.2);
    return p;
}

TArtPicture MakeHouseSprite()
{
    TArtPicture p = NewPicture("Maison", 192, 176, 1);
    const TRamp wall = AddRamp(p, {150, 120, 90}, {240, 220, 185}, 32);
    const TRamp roof = AddRamp(p, {90, 25, 20}, {210, 80, 55}, 32);
    const TRamp wood = AddRamp(p, {50, 30, 15}, {130, 85, 45}, 16);
    const TRamp glass = AddRamp(p, {30, 60, 110}, {150, 200, 240}, 16);
    const TRamp stone = AddRamp(p, {70, 70, 70}, {160, 160, 155}, 16);
    // Chimney, walls, roof, door and windows.
    FillRect(p, 0, 130, 10, 148, 60, stone, 0.5, 3, 0.3);
    FillRect(p, 0, 16, 86, 175, 171, wall, 0.6, 1, 0.12);
    FillRect(p, 0, 16, 86, 24, 171, wall, 0.35, 1, 0.1);
    for (int y = 20; y < 96; ++y) {
        // The half width grows from 20 to 98.75 at row 95, beyond the picture, so the sides are
        // clipped. Drawn after the chimney and walls, the roof hides the chimney's foot and the
        // walls' upper rows.
        const double half = 20 + (y - 20) * 1.05;
        for (int x = int(96 - half); x <= int(96 + half); ++x) {
            if (x < 0 || x >= p.Width)
                continue;
            // A course is 10 rows high, and its upright joints, 16 pixels apart, move by 7 from
            // course to course so that they do not line up.
            const bool seam = (y % 10) == 0 || ((x + (y / 10) * 7) % 16) == 0;
            const double t = 0.7 - 0.4 * (y - 20) / 76.0 + (x < 96 ? 0.1 : -0.05);
            p.At(0, x, y) = Shade(roof, seam ? t - 0.3 : t + 0.1 * (Hash(x, y, 2) - 0.5));
        }
    }
    FillRect(p, 0, 84, 120, 108, 171, wood, 0.45, 4, 0.25);
    FillRect(p, 0, 102, 146, 104, 148, stone, 0.9, 0, 0);
    // Frame, glass, then bars: the frame is 2 pixels larger on each side and shows only as the
    // border the glass leaves.
    for (int wx : {36, 130}) {
        FillRect(p, 0, wx - 2, 110, wx + 26, 140, wood, 0.3, 5, 0.1);
        FillRect(p, 0, wx, 112, wx + 24, 138, glass, 0.55, 6, 0.3);
        FillRect(p, 0, wx + 11, 112, wx + 13, 138, wood, 0.4, 7, 0);
        FillRect(p, 0, wx, 124, wx + 24, 125, wood, 0.4, 7, 0);
    }
    return p;
}

TArtPicture MakeTorchSprite()
{
    TArtPicture p = NewPicture("Torche", 24, 80, 4);
    const TRamp wood = AddRamp(p, {50, 30, 15}, {130, 85, 45}, 16);
    const TRamp fire = AddRamp(p, {180, 30, 0}, {255, 250, 180}, 32);
    const TRamp iron = AddRamp(p, {40, 40, 45}, {120, 120, 130}, 8);
    for (int f = 0; f < 4; ++f) {
        FillRect(p, f, 9, 32, 14, 79, wood, 0.5, 1, 0.2);
        FillRect(p, f, 6, 26, 17, 32, iron, 0.6, 2, 0.3);
        // Over the four frames the tip goes middle, right, middle, left, so the animation can
        // start again without a jump.
        const double sway = (f == 1 ? 1.0 : (f == 3 ? -1.0 : 0.0));
        const double height = 22 + (f % 2 ? 3 : 0);
        for (int y = 0; y < 27; ++y)
            for (int x = 0; x < 24; ++x) {
                const double v = (26 - y) / height; // 0 at the bowl, 1 at the tip
                // Zero at the bowl and at the tip, and widest a third of the way up, at about 3.8
                // pixels.
                const double half = 7.0 * (1 - v) * std::sqrt(std::max(0.0, v * 2));
                const double cx = 11.5 + sway * v * 3;
                if (v < 0 || v > 1 || std::abs(x - cx) > half)
                    continue;
                p.At(f, x, y) = Shade(fire, 1.0 - std::abs(x - cx) / (half + 0.5) * 0.7 - v * 0.3 + 0.15 * Hash(x, y, f));
            }
    }
    return p;
}

TArtPicture MakeFountainSprite()
{
    TArtPicture p = NewPicture("Fontaine", 112, 84, 4);
    const TRamp stone = AddRamp(p, {90, 88, 84}, {225, 220, 210}, 32);
    const TRamp water = AddRamp(p, {30, 80, 160}, {220, 240, 255}, 32);
    for (int f = 0; f < 4; ++f) {
        // Basin rim, water surface, centre column and jets.
        FillEllipse(p, f, 56, 62, 54, 20, stone, 1, 0.15);
        // The seed changes with f, so the water shimmers, while the stone parts keep theirs and
        // stand still from frame to frame.
        FillEllipse(p, f, 56, 60, 46, 14, water, 2 + f, 0.3);
        FillRect(p, f, 50, 30, 61, 62, stone, 0.55, 3, 0.2);
        FillEllipse(p, f, 56, 30, 14, 5, stone, 4, 0.1);
        for (int j = 0; j < 5; ++j) {
            const double angle = (j - 2) * 0.5;
            for (int s = 0; s < 40; ++s) {
                const double t = s / 40.0;
                const double x = 56 + std::sin(angle) * t * 38;
                // An arc in t: it starts at 28, rises about 6 pixels near t = 0.3, then falls
                // towards 58, inside the basin's water. The last term moves a jet by up to 2.4
                // pixels between frames.
                const double y = 28 - 30 * t * (1 - t) * 2.4 + t * 30 + ((f + j) % 4) * 0.8;
                const int xi = int(x), yi = int(y);
                // One dot in five is left out, and the gap moves with f, which makes the jets
                // appear to flow.
                if (xi >= 0 && xi < p.Width && yi >= 0 && yi < p.Height && (s + f * 3) % 5 != 0)
                    p.At(f, xi, yi) = Shade(water, 0.85 + 0.15 * Hash(xi, yi, f));
            }
        }
        for (int d = 0; d < 12; ++d) {
            // Splashes fall in columns 14 to 97 and rows 52 to 65, within the picture, so no
            // bounds test follows.
            const int x = 14 + int(Hash(d, f, 9) * 84), y = 52 + int(Hash(d, f, 10) * 14);
            p.At(f, x, y) = Shade(water, 1.0);
        }
    }
    return p;
}

TArtPicture MakeFlowersSprite()
{
    TArtPicture p = NewPicture("Fleurs", 60, 30, 1);
    const TRamp stem = AddRamp(p, {20, 90, 20}, {90, 170, 60}, 8);
    const TRamp red = AddRamp(p, {150, 20, 40}, {255, 120, 140}, 8);
    const TRamp blue = AddRamp(p, {60, 40, 160}, {170, 160, 255}, 8);
    const TRamp yellow = AddRamp(p, {200, 160, 0}, {255, 245, 140}, 8);
    const TRamp petals[3] = {red, blue, yellow};
    for (int i = 0; i < 16; ++i) {
        // Heads lie in columns 4 to 55 and rows 6 to 25; the stem hangs down from there, and the
        // petals are drawn over its top as a small cross.
        const int x = 4 + int(Hash(i, 0, 1) * 52), y = 6 + int(Hash(i, 0, 2) * 20);
        for (int k = 0; k < 4; ++k)
            if (y + k < p.Height)
                p.At(0, x, y + k) = Shade(stem, 0.5);
        const TRamp r = petals[i % 3];
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if ((dx == 0 || dy == 0) && x + dx >= 0 && x + dx < p.Width && y + dy >= 0)
                    p.At(0, x + dx, y + dy) = Shade(r, dx == 0 && dy == 0 ? 1.0 : 0.5);
    }
    return p;
}

TArtPicture MakeBirdsSprite()
{
    TArtPicture p = NewPicture("Oiseaux", 112, 56, 2);
    const TRamp dark = AddRamp(p, {20, 20, 30}, {90, 90, 110}, 8);
    const int birds[3][2] = {{20, 22}, {58, 12}, {90, 34}};
    for (int f = 0; f < 2; ++f)
        for (const auto& b : birds)
            for (int dx = -14; dx <= 14; ++dx)
                for (int thick = 0; thick < 2; ++thick) {
                    // Frame 0 raises the wingtips by 14 * 2 / 3 = 9 pixels, frame 1 drops them by
                    // 14 / 3 = 4, and playing the two in turn makes a wing beat. Smaller y is
                    // higher, hence the subtraction on the next line.
                    const int lift = f == 0 ? std::abs(dx) * 2 / 3 : -std::abs(dx) / 3;
                    const int y = b[1] - lift + (std::abs(dx) < 3 ? 2 : 0) + thick;
                    if (y >= 0 && y < p.Height)
                        p.At(f, b[0] + dx, y) = Shade(dark, 0.3 + 0.3 * thick);
                }
    return p;
}

namespace {

// Colour i of this list is what pixel byte i + 1 shows, since Shade adds 1.
TPaletteSource PaletteOf(const TArtPicture& art)
{
    TPaletteSource palette;
    palette.ColorCount = int(art.Palette.size());
    palette.PaletteCount = 1;
    for (const TRgb& c : art.Palette)
        palette.Colors.push_back({c[0], c[1], c[2]});
    return palette;
}

} // namespace

TSpriteSource SpriteSourceOf(const TArtPicture& art)
{
    TSpriteSource s;
    s.Name = art.Name;
    s.Width = art.Width;
    s.Height = art.Height;
    s.BandWidth = 32;
    s.Frames = art.Frames;
    s.Pixels = art.Pixels;
    s.Palette = PaletteOf(art);
    return s;
}

TTextureSource TextureSourceOf(const TArtPicture& art)
{
    TTextureSource t;
    t.Name = art.Name;
    t.Width = art.Width;
    t.Height = art.Height;
    t.Frames = art.Frames;
    t.Pixels = art.Pixels;
    t.Palette = PaletteOf(art);
    return t;
}

// Goes through the same source record the library folder is written from, so both ways describe
// the picture with identical fields.
std::vector<uint8_t> EncodeSpriteArt(const TArtPicture& art)
{
    return EncodeSpriteBlock(SpriteSourceOf(art));
}

std::vector<uint8_t> EncodeTextureArt(const TArtPicture& art)
{
    return EncodeTextureBlock(TextureSourceOf(art));
}
