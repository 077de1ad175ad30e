#pragma once
// The map view: the current scene rendered into the view's own back buffer,
// the active tool's marks and the grid over it, the scroll bars, the pointer
// readout, and the mouse and the keys handed to the active tool.
// It redraws when the document announces a change of the scene it shows.
// Every conversion between the view and the map goes through its viewport.
// It zooms from 12.5 % to 400 %: at 100 % the picture is the renderer's,
// zoomed out it is drawn at the smaller scale from reduced frames, zoomed in
// magnified without smoothing; always in the screen's device pixels.

#include <QObject>
#include <QRect>
#include <QString>
#include <array>

#include "TReducedFrames.h"
#include "TSceneRenderer.h"
#include "map/TMapTool.h"
#include "map/TMapViewport.h"
#include "widgets/TZone.h"

class QLabel;
class QPainter;
class QScrollBar;
class TBitmap;
class TObjetScene;
class TScenarioDocument;

// The status bar readout for the map pixel Map: the column and row of the
// step of Grid it lies on, then the pixel, as in "X=3 Y=1  [78-17]".
QString PositionText(const TGridGeometry& Grid, QPoint Map);

// The status bar's word on the terrain cell Cell of the scene, for the
// surface page: "Cellule 3-2 : Herbe, surface 0, miroir gauche-droite", the
// surface numbered as in the page's list; empty outside the grid.
QString CellText(const TObjetScene& Scene, QPoint Cell);

// Copies the 16-bit back buffer to (0, 0) of Canvas, reading its memory in place.
void DrawBackBuffer(QPainter& Canvas, const TBitmap& BackBuffer);

// "Zoom : 25 %", "Zoom : 12,5 %".
QString ZoomText(double Zoom);

// The dotted grid over a view Width x Height pixels: terrain cells, moving
// with the scroll, or steps.
void DrawGrid(QPainter& Canvas, bool Cells, const TMapViewport& Viewport, int Width, int Height);

class TMapView : public QObject {
    Q_OBJECT

public:
    TMapView(TScenarioDocument& Document, TZone* Zone, QScrollBar* ScrollHorizontal, QScrollBar* ScrollVertical,
             QLabel* StatusText);

    // The label that tells the terrain cell under the pointer, for a tool that works on cells.
    void SetCellReadout(QLabel* CellText) { FCellText = CellText; }

    TMapViewport& Viewport() { return FViewport; }
    const TMapViewport& Viewport() const { return FViewport; }
    int ScrollH() const { return FViewport.ScrollH(); }
    int ScrollV() const { return FViewport.ScrollV(); }

    // The active tool, that of the page shown: it takes the mouse and the
    // keys, draws its marks and chooses the grid. The tool that takes drops.
    // The view does not own them.
    void SetTool(TMapTool* Tool);
    TMapTool* Tool() const { return FTool; }
    void SetDropTool(TMapTool* Tool) { FDropTool = Tool; }
    void SetGridVisible(bool Visible);
    // Shows or hides a kind of item on the map. A hidden kind is not drawn
    // (hidden decors objects leave the terrain alone in the picture) and the
    // tool of its page takes no press, drop or arrow key; the overview and
    // the export of the whole scene still show everything.
    void SetLayerVisible(TMapLayer Layer, bool Visible);
    bool LayerVisible(TMapLayer Layer) const { return FLayersVisible[size_t(Layer)]; }
    // Whether the active tool is dragging, and the end of that drag.
    bool Dragging() const;
    void EndDrag();
    // Ends the drag in progress and takes back what it moved, recording nothing.
    void CancelDrag();

    double Zoom() const { return FViewport.Zoom(); }
    // Sets the zoom level nearest Zoom, the map point under the widget point
    // Anchor staying where it is as nearly as whole steps allow.
    void SetZoom(double Zoom, QPoint Anchor);
    // The same about the view's centre.
    void SetZoom(double Zoom);
    void ZoomIn();
    void ZoomOut();
    void ActualSize();
    // The map pixels the view shows, from its top-left corner.
    QRect VisibleMapRect() const;
    // Scrolls by a distance in widget pixels, as far as the range allows; the
    // part short of a whole step is kept for the next call.
    void ScrollBy(QPointF Widget);
    // The wheel: scrolls (horizontally with Shift), zooms with Ctrl.
    void ZoneWheel(QPoint At, QPoint AngleDelta, QPoint PixelDelta, Qt::KeyboardModifiers Keys);
    // Frames reduced for the zoomed-out picture; dropped when the current
    // scene or its library changes.
    TReducedFrames& ReducedFrames() { return FReducedFrames; }

    // Repaints the whole map from the model.
    void ZonePaint();
    void ZonePaint(QPainter& Canvas);
    // Fits the back buffer and the scroll ranges to the map's size.
    void PanelZoneResize();
    void ScrollHorizontalChange();
    // Scrolls so that the map pixel Map stands as near the middle of the
    // view as whole steps and the scroll range allow, at any zoom.
    void CenterOn(QPoint Map);
    void ZoneMouseMove(QObject* Sender, TShiftState Shift, int X, int Y);
    void ZoneMouseDown(QObject* Sender, Qt::MouseButton Button, TShiftState Shift, int X, int Y);
    void ZoneMouseUp(QObject* Sender, Qt::MouseButton Button, TShiftState Shift, int X, int Y);
    // The readout of what is under the pointer: empty while no map is shown
    // or the pointer is away from it or beyond the scene; again whenever the
    // view changes under it.
    void UpdateReadout();
    // A key over the map: the arrows move the tool's selected item one step
    // (ten with Shift), each press an edit of its own; Delete deletes it as
    // its list's Delete does; Escape cancels a drag, or else drops what the
    // tool holds, or else asks for the page's selection to be cleared;
    // other keys go to the tool. True when it was used.
    bool ZoneKeyDown(int Key, Qt::KeyboardModifiers Shift);
    // Keys pressed in Widget act on the map while the pointer is over the
    // map or a drag goes on: the lists a press on the map gives the focus to.
    void RouteKeysFrom(QWidget* Widget);

    // The pointer on the map as the active tool receives it; false while
    // it is away from the map.
    bool PointerEvent(TMapMouseEvent& Event) const;

    // Drops on the map, in widget pixels.
    bool ZoneDragOver(QObject* Source, int X, int Y);
    void ZoneDragDrop(QObject* Source, int X, int Y);

    // The map's back buffer, the size of the paint box in device pixels at
    // the scale it is rendered at, with its animation tick.
    TSceneBuffer FMapBuffer;

    // Pixels of wheel travel a notch scrolls.
    static constexpr int WheelNotchPixels = 60;

signals:
    // The scroll position, the zoom or the view's size changed.
    void ViewChanged();
    // Escape over the map with nothing in progress: the page's selection should go.
    void ClearSelectionWanted();
    // Why the map did nothing with a press, for the status bar.
    void StatusMessage(const QString& Text);
    // The pointer came over the map, and left it (not while a drag holds it).
    void PointerEntered();
    void PointerLeft();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // How the picture is made for the zoom and the screen: rendered at
    // 1 / Reduction of full size (1: full size), then magnified Magnify times
    // into device pixels; the buffer's pixel (0, 0) shows the rendered
    // pixel Offset counted from the scene's top-left corner.
    struct TRenderPlan {
        int Reduction = 1;
        double Magnify = 1;
        double DevicePixelRatio = 1;
        QSize Buffer;
        QPoint Offset;
    };
    TRenderPlan RenderPlan() const;
    // Whether Tool works on a kind of item that the view shows.
    bool Shows(const TMapTool* Tool) const { return Tool && LayerVisible(Tool->Layer()); }
    // Sets the scroll bars' ranges for the zoom and the view's size.
    void UpdateScrollRanges();
    // Moves both bars, each kept within its range; true when the view moved.
    bool SetScroll(int H, int V);
    TMapMouseEvent EventAt(int X, int Y, Qt::MouseButton Button, TShiftState Shift) const;
    // The readout for the widget pixel (X, Y), or none.
    void ShowReadout(int X, int Y);
    void ClearReadout();
    // A scene became current: a white buffer, the view at the scene's top-left.
    void SceneShown(TObjetScene* Scene);
    // Repaints the part of the view that shows cells of the current scene.
    void CellsChanged(TObjetScene* Scene, const QRect& Cells);
    void SceneContentChanged(TObjetScene* Scene);

    TScenarioDocument& FDocument;
    TZone* FZone;
    QScrollBar* FScrollHorizontal;
    QScrollBar* FScrollVertical;
    QLabel* FStatusText;
    QLabel* FCellText = nullptr;
    TMapViewport FViewport;
    TMapTool* FTool = nullptr;
    TMapTool* FDropTool = nullptr;
    bool FGridVisible = false;
    // By TMapLayer: the terrain always shows.
    std::array<bool, 4> FLayersVisible{true, true, true, true};
    TReducedFrames FReducedFrames;
    // Wheel travel and pan motion short of a whole step, in widget pixels.
    QPointF FScrollRest;
    int FZoomTurn = 0;
    // A middle-button drag: where it started and the scroll position then.
    bool FPanning = false;
    QPoint FPanStart;
    QPoint FPanScroll;
};
