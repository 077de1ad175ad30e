#pragma once
// A scene's picture written as a file, as large as the whole scene if need
// be: the picture is rendered in bands of rows, each band exactly what one
// render of the whole picture shows there, and encoded as the bands come, so
// that the largest scene (28,400 x 14,400 pixels) takes a few bands of memory
// rather than the whole picture; a view of up to 32 MB is one band. PNG is
// compressed on several threads.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class TBitmap;
class TObjetScene;

// The picture: a back buffer of Width x Height pixels filled white, then
// Renders renders with the scene's map pixel (0, 0) at (OriginX, OriginY),
// the decors animated from the start (the first render draws with tick 1),
// as a library just loaded shows them.
struct TScenePictureRequest {
    int Width = 0;
    int Height = 0;
    int32_t OriginX = 0;
    int32_t OriginY = 0;
    int Renders = 1;
    // Rows rendered at a time; 0 chooses the whole picture when it takes at
    // most 32 MB of back buffer, else about 2 MB.
    int BandRows = 0;
    // Zoomed out, as the map view draws it: rendered Reduction times smaller
    // (a power of two, TScaledRenderer.h) from reduced frames, the origin in
    // reduced pixels and every render drawing each cell of the picture.
    int Reduction = 1;
    // Zoomed in: each pixel of the full-size render shown as Magnify x
    // Magnify pixels, never smoothed; the origin in magnified pixels.
    int Magnify = 1;
};

// The zooms of the map view, from 12.5 % to 400 %, as fractions.
constexpr double PictureZooms[] = {0.125, 0.25, 0.5, 1, 2, 4};

// The request for the whole scene at Zoom (one of PictureZooms): Width x 142
// by Height x 72 pixels from its top-left corner at 1, those sides times Zoom
// (rounded up, as the map view shows the last cells) otherwise.
TScenePictureRequest WholeScenePicture(const TObjetScene& Scene, double Zoom = 1);
// The request for a view of Width x Height pixels at Zoom whose top-left
// corner shows the step (ScrollH, ScrollV), as the map view places it.
TScenePictureRequest ScenePictureAt(const TObjetScene& Scene, int Width, int Height, int ScrollH, int ScrollV,
                                    double Zoom = 1);

enum class TPictureFileFormat {
    Raw565, // the 5-6-5 words, top row first, little-endian, no padding
    Png,    // 8-bit RGB
    Bmp,    // 24-bit, top row first
    Ppm,    // binary RGB (P6)
};

enum class TScenePictureResult { Written, Cancelled, WriteFailed };

// Receives the file's bytes in order; false when they could not be written.
using TByteSink = std::function<bool(const void* Data, size_t Size)>;
// Told the rows done so far after each band; false stops the picture.
using TPictureProgress = std::function<bool(int RowsDone, int Rows)>;

// Renders the picture band by band and hands each band over, top first,
// with its first row and its row count; Band returning false stops. The
// decors' animation state is given back afterwards, so that the views go on
// as they were. False when stopped.
bool RenderPictureBands(const TObjetScene& Scene, const TScenePictureRequest& Request,
                        const std::function<bool(const TBitmap& Band, int Top, int Rows)>& Band);

// zlib's level for the PNG of a scene picture by default: the fastest, as
// the largest scenes are over a gigabyte of pixels.
constexpr int ScenePicturePngLevel = 1;

// Writes the picture in Format to Out, telling Progress after each band; a
// PNG is compressed at PngLevel (0 to 9). The request's sides must be 1 to
// 32,767 pixels.
TScenePictureResult WriteScenePicture(const TObjetScene& Scene, const TScenePictureRequest& Request,
                                      TPictureFileFormat Format, const TByteSink& Out,
                                      const TPictureProgress& Progress = {}, int PngLevel = ScenePicturePngLevel);

// The bytes before the rows of a 24-bit BMP file whose rows are stored top
// first (b, g, r triplets, each row padded to four bytes), and of a binary
// PPM file (P6, rows of r, g, b triplets).
std::string BmpHeader(int Width, int Height);
std::string PpmHeader(int Width, int Height);

// The 8-bit components a 5-6-5 pixel is shown with, low bits repeating the high ones.
inline void Rgb565To888(uint16_t V, uint8_t& R, uint8_t& G, uint8_t& B)
{
    const unsigned r = V >> 11, g = (V >> 5) & 63, b = V & 31;
    R = uint8_t(r << 3 | r >> 2);
    G = uint8_t(g << 2 | g >> 4);
    B = uint8_t(b << 3 | b >> 2);
}
