#pragma once
// Terrain cells drawn ahead of a paint: the pictures of cell words at the
// size a cell shows at, made once from the current scene's library and
// kept until it changes, and the preview of a paint that the rectangle and
// the stamp show under the pointer before they paint.

#include <QImage>
#include <QSize>
#include <cstdint>
#include <map>
#include <utility>

class QPainter;
class TCellPatch;
class TMapViewport;
class TObjetScene;

class TCellPictures {
public:
    // The cell word Word of Scene as the map shows it, Size widget pixels
    // large: its surface in its orientation, black when empty or when the
    // library lacks its texture.
    const QImage& Picture(const TObjetScene& Scene, uint16_t Word, QSize Size);
    // Forgets every picture: another scene or library.
    void Clear() { FPictures.clear(); }

private:
    std::map<std::pair<uint32_t, uint32_t>, QImage> FPictures;
};

// The cells a paint would change, each with the word it would get, drawn
// over the map where they lie, partly transparent; cells outside the view
// are skipped.
void DrawCellPreview(QPainter& Canvas, const TMapViewport& Viewport, const TObjetScene& Scene,
                     const TCellPatch& Patch, TCellPictures& Pictures);
