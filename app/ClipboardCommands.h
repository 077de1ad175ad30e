#pragma once
// The clipboard commands of the "&Edition" menu on the document: Couper,
// Copier, Coller, Coller sur place, Dupliquer and Supprimer, each enabled
// only when it can act. What they take is what the page shown has selected:
// on the surface page the selected cells with every item standing in them,
// on the other pages the selected items. The clipboard is the system's, so
// that another editor, a script or a text file can give or take a fragment.

#include <QObject>
#include <QString>

#include "SceneItems.h"
#include "map/PastePreview.h"

class QAction;
class QMenu;
class QToolBar;
class QWidget;
class TMapView;
class TScenarioDocument;
class TToolPages;
struct TSceneFragment;

class TClipboardCommands : public QObject {
    Q_OBJECT

public:
    TClipboardCommands(TScenarioDocument& Document, TToolPages& Pages, TMapView& MapView, QObject* Parent);

    // Adds the six items at the end of Menu. Supprimer's Delete key works
    // while the focus is within DeleteScope (the map and its pages), so that
    // the scene list keeps its own Delete.
    void AddMenuItems(QMenu* Menu, QWidget* DeleteScope);
    // The same items as buttons at the end of Bar.
    void AddButtons(QToolBar* Bar);

    // Copier, then the selection deleted (cells emptied), as one command "Couper".
    void MenuCouperClick();
    // The selection as a scene fragment on the clipboard; on the surface
    // page the cells copied are also the pencil's stamp.
    void MenuCopierClick();
    // The clipboard's fragment floats under the pointer until a left click
    // places it ("Coller"); Escape or the right button drops it.
    void MenuCollerClick();
    // The clipboard's fragment at its own positions, at once.
    void MenuCollerSurPlaceClick();
    // The selection pasted one step further right and down (one cell for
    // cells), leaving the clipboard as it is.
    void MenuDupliquerClick();
    // The selection deleted: the selected cells emptied with what stands in
    // them, or the page's selected items as Delete in its list deletes them.
    void MenuSupprimerClick();

    // What the page shown has selected, as a fragment; false when nothing is.
    bool CopySelection(TSceneFragment& Fragment) const;
    // The floating paste.
    const TPastePreview& Preview() const { return FPreview; }

    // Why a paste left cells or objects out: "3 cellules et 1 objet non
    // collés : texture ou décors absents de la bibliothèque"; empty when
    // nothing was left out.
    static QString LeftOutText(int Cells, int Objects);

signals:
    // A word for the status bar.
    void StatusMessage(const QString& Text);

private:
    bool OnSurfacePage() const;
    // The items the page shown has selected (on the decors page, those of the
    // selected group), none on the surface page.
    TSceneItems PageItems() const;
    // The clipboard's fragment; false, the status bar told why, when it has none.
    bool ClipboardFragment(TSceneFragment& Fragment);
    // Pastes into the current scene at Place as a command named Text and
    // tells what was left out; on the surface page the cells pasted become
    // the selection.
    void Paste(const TSceneFragment& Fragment, const TPastePlace& Place, const QString& Text);
    // Drops the floating paste, the page's tool back on the map.
    void DropPreview();
    // Enables each command exactly when it can act.
    void UpdateActions();
    void ClipboardChanged();

    TScenarioDocument& FDocument;
    TToolPages& FPages;
    TMapView& FMapView;
    TPastePreview FPreview;
    // Whether the clipboard may hold a fragment, as it last changed.
    bool FClipboardOffers = false;
    QAction* MenuCouper = nullptr;
    QAction* MenuCopier = nullptr;
    QAction* MenuColler = nullptr;
    QAction* MenuCollerSurPlace = nullptr;
    QAction* MenuDupliquer = nullptr;
    QAction* MenuSupprimer = nullptr;
};
