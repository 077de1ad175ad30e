#pragma once
// The overview ("Vue d'ensemble"): the whole current scene at a scale that
// fits the widget, with the cell selection and the map view's rectangle
// over it. A click or a drag
// centres the map view on the point under the pointer. The picture is drawn
// from reduced frames once per scene, then kept up to date by redrawing
// only what an edit changed, as the document announces it.

#include <QImage>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <unordered_map>

#include "TBitmap.h"
#include "TReducedFrames.h"
#include "SceneEdits.h"

class QPainter;
class TMapView;
class TObjetDecors;
class TObjetScene;
class TScenarioDocument;

class TOverview : public QWidget {
public:
    TOverview(TScenarioDocument& Document, TMapView& MapView, QWidget* Parent);

    // The reduction of the picture (a power of two) and the picture itself,
    // one pixel for Factor x Factor map pixels; empty without a scene.
    int Factor() const { return FFactor; }
    const TBitmap& Picture() const { return FPicture; }
    // Where the picture is shown in the widget.
    QRect PictureRect() const;
    // The map pixel shown at a widget point, and the widget rectangle of the
    // map view's visible part.
    QPoint MapPointAt(QPoint Widget) const;
    QRect ViewRect() const;
    // The widget point that shows the map pixel Map.
    QPoint WidgetPointOf(QPoint Map) const;
    // The picture pixels the last redraw covered (all of them after a new scene).
    const TPixelBox& LastRedrawn() const { return FLastRedrawn; }
    // Redraws what edits changed since the last redraw.
    void RedrawPending();

    QSize sizeHint() const override { return QSize(200, 110); }

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;

private:
    // Draws the whole picture again at the factor that fits the widget.
    void Rebuild();
    // Marks the map pixels Box for redrawing.
    void Invalidate(const TPixelBox& Box);
    // The objects' extents changed: their old and new boxes are redrawn.
    void ObjectsMoved(TObjetScene* Scene, const TDecorsOrder& Objects, bool Removed);
    // The factor that makes the scene fit the widget's device pixels.
    int FittingFactor(const TObjetScene& Scene) const;
    void CentreViewAt(QPoint Widget);
    // The selected cells: a tint over them and a line along their edge.
    void DrawCellSelection(QPainter& Canvas) const;

    TScenarioDocument& FDocument;
    TMapView& FMapView;
    TBitmap FPicture{TPixelFormat::pf16bit};
    TReducedFrames FFrames;
    int FFactor = 0;
    // The map pixels of each object's picture when it was last drawn.
    std::unordered_map<const TObjetDecors*, TPixelBox> FExtents;
    TPixelBox FPending;
    TPixelBox FLastRedrawn;
    QTimer FRedrawTimer;
};
