#pragma once
// The surface page: the list of surface groups (the textures of the current
// scene's library), the list of a group's surfaces (its frames, drawn at half
// size), the four orientation buttons showing the chosen surface in each
// orientation, and the three tool buttons. The widgets edit the page's
// choice, and show it again whenever it changes (the pipette changes it).

#include <QObject>
#include <QRect>

#include "TBitmap.h"

class QCheckBox;
class QFrame;
class QListWidget;
class QPainter;
class QToolButton;
class TObjetScene;
class TScenarioDocument;
class TSurfaceChoice;
class TTexture;

class TSurfacePage : public QObject {
public:
    // The page's widgets, made by the window.
    struct TWidgets {
        QListWidget* ListeGroupeSurface;
        QListWidget* ListeSurface;
        QFrame* PanelTexture;
        QToolButton* SB1;
        QToolButton* SB2;
        QToolButton* SB3;
        QToolButton* SB4;
        QCheckBox* FlipH;
        QCheckBox* FlipV;
        QToolButton* IconeCrayon;
        QToolButton* IconePeindre;
        QToolButton* IconePipette;
    };

    TSurfacePage(TScenarioDocument& Document, TSurfaceChoice& Choice, const TWidgets& Widgets, QObject* Parent);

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

    TScenarioDocument& FDocument;
    TSurfaceChoice& FChoice;
    TWidgets FW;
    int FItemHeight = 44;
    // The list whose key press is being handled: its selection moves by the
    // keyboard, which counts as a click.
    QObject* FKeyTarget = nullptr;
};
