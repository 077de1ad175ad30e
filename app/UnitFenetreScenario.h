#pragma once
// The editor's main window: the scene list on the left, the map of the
// current scene with its four tool pages on the right, the overview, the
// check and the search docks, the menus, the toolbar and the status bar. It holds the
// document, places the panels and pages (each builds its own widgets) and
// connects them. The menus start here; the file commands are TFileCommands',
// the edits the panels', the pages' and their map tools'.

#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "dialogs/Dialogs.h"
#include "widgets/ListeIcone.h"

class QAction;
class QDockWidget;
class QLabel;
class QMenu;
class QSplitter;
class QTimer;
class QWidget;
class TCheckPanel;
class TClipboardCommands;
class TDecorsPage;
class TElidedLabel;
class TDiskChanges;
class TFenetreEditionAction;
class TFenetreEditionBruitage;
class TFenetreEditionScenario;
class TFenetreEditionScene;
class TFenetreExportImage;
class TFileCommands;
class TMapView;
class TMessageBar;
class TOverview;
class TRecoveryKeeper;
class TScenarioDocument;
class TScenePanel;
class TSearchPanel;
class TSurfacePage;
class TToolPages;
class TZone;

class TFenetreScenario : public QMainWindow {
    Q_OBJECT

public:
    explicit TFenetreScenario(QWidget* Parent = nullptr);
    ~TFenetreScenario() override;

    TScenarioDocument& Document() { return *FDocument; }
    const TScenarioDocument& Document() const { return *FDocument; }
    // Loads the scenario at FileName (after the save question) and lists its scenes.
    void OpenScenario(const QString& FileName);
    // At a start without a file: offers the unsaved work that ended runs of
    // the editor left, the newest first.
    void OfferRecoveredWork();
    // The end by a signal (SIGTERM, SIGHUP, SIGINT): a drag in progress is
    // taken back, the unsaved work written to its recovery file, then the
    // process ends as the signal would have ended it.
    [[noreturn]] void LeaveBySignal(int Signal);
    // The layout of a first start, once the window shows: the overview only
    // where it leaves the map most of the window, the scene list fitted, and
    // the map, once it shows, at least half the window's width as far as the
    // tool panel and the scene list can shrink for it.
    void ArrangeFirstStart();

signals:
    // Quit was confirmed: the application should end.
    void TerminateRequested();

protected:
    void closeEvent(QCloseEvent* Event) override;
    // A .sco file dragged from the desktop may be dropped anywhere on the window.
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dragMoveEvent(QDragMoveEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;

private:
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    // The scene panel and the map panel: the map, its scroll bars and the pages.
    void CreatePanels();
    void CreateDocks();
    void BindHandlers();
    void FormCreate();

    // "Editeur V0.7 [intro.sco]" for a titled scenario, "Editeur V0.7" otherwise,
    // followed by "*" while the scenario is away from its saved state.
    void UpdateCaption();
    // The texts and states of Annuler and Rétablir follow the history.
    void UpdateHistoryActions();
    TDecorsPage& DecorsPage() const;
    // The mouse gestures of the page shown, while the pointer is over the map.
    void ShowMapHint();
    TSurfacePage& SurfacePage() const;
    void UpdateHand();
    // Widens the scene list of the shown window so that its columns show, up
    // to a third of the window.
    void FitScenePanel();
    // Gives the map half the window's width (beside the overview, when it
    // shows), taken from the tool panel down to the width its tabs show
    // whole in, then from the scene list, then from the tool panel again
    // down to its least width.
    void FitMapPanel();

    // Handlers; those of the files are the file commands'.
    // Quits after the save question, keeping the window's layout for the next start.
    void MenuQuitterClick();
    // Edits the title and the main music in the scenario dialog ("Propriétés..." too).
    void MenuParametreClick();
    // Writes the current scene, or the view as shown, as a PNG picture.
    void MenuExporterImageClick();
    // Takes back the last edit, or makes again the last one taken back.
    void MenuAnnulerClick();
    void MenuRetablirClick();
    void IconeAnimationClick();
    void OngletChange();

    // Made first and gone last: every panel, page and view points into it.
    std::unique_ptr<TScenarioDocument> FDocument;
    QString FBaseCaption;
    TListeIcone ListeIcone;

    // The items the window changes as it goes; the others are found by name.
    QAction* MenuExporterImage = nullptr;
    QAction* MenuAnnuler = nullptr;
    QAction* MenuRetablir = nullptr;
    QMenu* Edition1 = nullptr;
    QMenu* Affichage1 = nullptr;
    // The checkable items of "&Affichage" and how each shows its choice on the map.
    struct TViewOption {
        QAction* Item;
        std::function<void(bool)> Apply;
    };
    std::vector<TViewOption> FViewOptions;
    QAction* IconeAnimation = nullptr;
    QAction* IconeAnnuler = nullptr;
    QAction* IconeRetablir = nullptr;

    QSplitter* Splitter = nullptr;
    // Splits the map from the tool pages.
    QSplitter* Splitter2 = nullptr;
    // The map is fitted when it first shows (FitMapPanel).
    bool FFitMapOnShow = false;
    QLabel* StatusText = nullptr;
    QLabel* StatusCellule = nullptr;
    TElidedLabel* StatusAide = nullptr;
    // Names the current scene's decors library when it could not be opened.
    QLabel* StatusBibliotheque = nullptr;
    // What the page's tool holds in hand: the stamp of the surface page.
    QLabel* StatusEnMain = nullptr;
    QLabel* StatusZoom = nullptr;
    QWidget* PanelEditeurTerrain = nullptr;
    TMessageBar* BarreFichier = nullptr;
    TZone* Zone = nullptr;
    TToolPages* Onglet = nullptr;
    QDockWidget* VueEnsemble = nullptr;
    QTimer* Timer = nullptr;

    // The file-open dialog, shared by Open and the scene panel's "Decors...".
    TFileDialog FenetreOuvrir;
    // The dialogs, made once and reused.
    TFenetreEditionScene* FenetreEditionScene = nullptr;
    TFenetreEditionAction* FenetreEditionAction = nullptr;
    TFenetreEditionBruitage* FenetreEditionBruitage = nullptr;
    TFenetreEditionScenario* FenetreEditionScenario = nullptr;
    TFenetreExportImage* FenetreExportImage = nullptr;

    TRecoveryKeeper* FRecovery = nullptr;
    TFileCommands* FFileCommands = nullptr;
    TDiskChanges* FDiskChanges = nullptr;
    TClipboardCommands* FClipboardCommands = nullptr;
    TMapView* FMapView = nullptr;
    TScenePanel* FScenePanel = nullptr;
    TOverview* FOverview = nullptr;
    TCheckPanel* FCheckPanel = nullptr;
    TSearchPanel* FSearchPanel = nullptr;
};
