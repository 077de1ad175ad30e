#pragma once
// What the map view draws over the rendered scene and how it scrolls: the
// arithmetic between paint-box pixels, map pixels and grid steps, the markers
// of each tool page and the grid.

#include <QString>

class QPainter;
class TBitmap;
class TObjetScene;

// The tool pages, in the order of their tabs.
enum class TToolPage { Surface, Decors, Action, Bruitage };

// Highest scroll position, in steps, that still shows the last pixels of a
// scene Cells cells long (CellSize pixels each) in a view ViewPixels long.
int ScrollMaximum(int Cells, int CellSize, int StepSize, int ViewPixels);

// The status bar readout for the map pixel (MapX, MapY): step column and row,
// then the pixel, as in "X=3 Y=1  [78-17]".
QString PositionText(int MapX, int MapY, int StepX, int StepY);

// Copies the 16-bit back buffer to (0, 0) of Canvas, reading its memory in place.
void DrawBackBuffer(QPainter& Canvas, const TBitmap& BackBuffer);

// The markers of Page for the scene seen from scroll position (H, V), in steps.
void DrawMarkers(QPainter& Canvas, const TObjetScene& Scene, TToolPage Page, int H, int V);

// The dotted grid over a view Width x Height pixels: terrain cells, moving
// with the scroll, on the surface page; steps on the other pages.
void DrawGrid(QPainter& Canvas, const TObjetScene& Scene, TToolPage Page, int H, int V, int Width, int Height);
