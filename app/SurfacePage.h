#pragma once
// The surface page: choosing a surface group (a texture of the scene's
// library), a surface (one of its frames) and one of four orientations, and
// the map tool that paints terrain cells with them: the pencil paints a cell,
// the bucket a connected area, the pipette picks what a cell holds, and the
// right button empties a cell. The selection lives in the window's fields.

#include <QObject>
#include <QRect>

#include "TZone.h"

class QPainter;
class TFenetreScenario;
class TTexture;

class TSurfacePage : public QObject {
public:
    // Binds the page's lists and orientation buttons to the window's handlers.
    explicit TSurfacePage(TFenetreScenario& Window);

    // The group of the list's current item becomes the selected group: its
    // surfaces are drawn at half size into the strip and listed, and the
    // orientation panel is hidden until a surface is chosen. The surface
    // number is kept.
    void ListeGroupeSurfaceClick();
    // The surface of the list's current item becomes the selected one, in the
    // texture's own orientation; the four buttons show it in each orientation.
    void ListeSurfaceClick();
    // One surface item: its index, then its half-size image from the strip.
    void ListeSurfaceDrawItem(QPainter& Canvas, int Index, const QRect& Rect, bool Selected);
    // The hidden flip boxes take the orientation of the button that is down.
    void SB1Click();
    // A press on the terrain cell (Col, Row) with the active tool.
    void SurfaceMouseDown(Qt::MouseButton Button, TShiftState Shift, int Col, int Row);

    // Height of a surface item, from the selected group's texture.
    int ItemHeight() const { return FItemHeight; }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // The texture of the selected group, or nullptr.
    TTexture* SelectedTexture() const;
    // Picks the group, surface and orientation of a cell and takes the
    // pencil; false for a cell outside the scene or of a group the library lacks.
    bool PickCell(int Col, int Row);

    TFenetreScenario& FWindow;
    int FItemHeight = 44;
    // The list whose key press is being handled: its selection moves by the
    // keyboard, which counts as a click.
    QObject* FKeyTarget = nullptr;
};
