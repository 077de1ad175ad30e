#pragma once
// The surface page: the list of surface groups (the textures of the current
// scene's library), the list of a group's surfaces (its frames, drawn at half
// size), the four orientation buttons showing the chosen surface in each
// orientation, and the tool buttons. The widgets edit the page's choice,
// and show it again whenever it changes (the pipette changes it). The page
// owns the choice and the tools: the surface tool that paints with it, the
// rectangle, the cell selection tool, and the stamp brush that the pencil
// becomes with a fragment in hand.

#include <QRect>

#include "TBitmap.h"
#include "map/CellPictures.h"
#include "map/CellSelectionTool.h"
#include "map/RectangleTool.h"
#include "map/StampTool.h"
#include "map/SurfaceChoice.h"
#include "map/SurfaceTool.h"
#include "panels/MapPage.h"

class QAction;
class QCheckBox;
class QFrame;
class QListWidget;
class QPainter;
class QToolButton;
class TObjetScene;
class TScenarioDocument;
class TTexture;

class TSurfacePage : public TMapPage {
    Q_OBJECT

public:
    TSurfacePage(TScenarioDocument& Document, QWidget* Parent);
    ~TSurfacePage() override;

    // What the page has chosen to paint with, and the tool of the choice.
    TSurfaceChoice& Choice() { return FChoice; }
    TMapTool* Tool() override;
    // The two lists: the tools' letters and Escape work over the map after
    // a surface is clicked.
    QList<QWidget*> MapKeyWidgets() override;
    QString MapHint() const override;
    // Every cell of the current scene, and none.
    void SelectAll() override;
    void ClearSelection() override;

    // The cells of Fragment in hand for the pencil, which paints them from
    // now on in place of one cell (after Copier). A fragment without cells
    // changes nothing.
    void UseAsStamp(const TSceneFragment& Fragment);
    // "Utiliser comme tampon": the selected cells in hand, with the pencil;
    // the selection is cleared, so that the stamp paints anywhere.
    void UseSelectionAsStamp();
    // The action of it, on the page's toolbar and in the "&Edition" menu;
    // enabled while cells are selected.
    QAction* StampAction() const { return MenuUtiliserTampon; }
    // "Tampon du crayon : 3 x 1 ..." while a stamp is in hand.
    QString HandText() const override;

    // The group of the list's current item becomes the chosen group.
    void ListeGroupeSurfaceClick();
    // The surface of the list's current item becomes the chosen one, in the
    // texture's own orientation.
    void ListeSurfaceClick();
    // One surface item: its index, then its half-size image from the strip.
    void ListeSurfaceDrawItem(QPainter& Canvas, int Index, const QRect& Rect, bool Selected);
    // The orientation of the button that is down.
    void SB1Click();

    // Height of a surface item, from the chosen group's texture.
    int ItemHeight() const { return FItemHeight; }

    // Half-size images of every surface of the chosen group, one below the other.
    TBitmap FSurfaceStrip{TPixelFormat::pf16bit};
    // One surface at full size, and at half size for a button glyph.
    TBitmap FTextureImage{TPixelFormat::pf16bit};
    TBitmap FButtonImage{TPixelFormat::pf16bit};

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // The tool buttons, the two lists and the orientation buttons.
    void CreateWidgets();
    void CreateToolBar();
    void BindHandlers();
    // The texture of the chosen group, or nullptr.
    TTexture* ChosenTexture() const;
    // A scene became current or its library was loaded again: its groups are
    // listed and nothing is chosen.
    void ListGroups(TObjetScene* Scene);
    // The widgets follow the choice.
    void ShowGroup();
    void ShowSurface();
    void ShowOrientation();
    void ShowTool();
    void ShowModes();

    TScenarioDocument& FDocument;
    TSurfaceChoice FChoice;
    TCellPictures FPictures;
    TSurfaceTool FTool;
    TCellSelectionTool FSelectionTool;
    TRectangleTool FRectangleTool;
    TStampTool FStampTool;
    int FItemHeight = 44;
    // The list whose key press is being handled: its selection moves by the
    // keyboard, which counts as a click.
    QObject* FKeyTarget = nullptr;

    QListWidget* ListeGroupeSurface = nullptr;
    QListWidget* ListeSurface = nullptr;
    QFrame* PanelTexture = nullptr;
    QToolButton* SB1 = nullptr;
    QToolButton* SB2 = nullptr;
    QToolButton* SB3 = nullptr;
    QToolButton* SB4 = nullptr;
    QCheckBox* FlipH = nullptr;
    QCheckBox* FlipV = nullptr;
    QToolButton* IconeCrayon = nullptr;
    QToolButton* IconePeindre = nullptr;
    QToolButton* IconePipette = nullptr;
    QToolButton* IconeSelection = nullptr;
    QToolButton* IconeRectangle = nullptr;
    QToolButton* IconeAleatoire = nullptr;
    QToolButton* IconeMemeTexture = nullptr;
    QAction* MenuUtiliserTampon = nullptr;
};
