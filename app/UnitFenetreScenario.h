#pragma once
// The editor's main window: the scene list on the left, the map of the
// current scene with its four tool pages on the right, the menus, the
// toolbar and the status bar. It builds the widgets, the document, its views
// and the map tools, and connects them; the file commands and the menus
// start here, the edits in the views and tools.

#include <QMainWindow>
#include <QString>
#include <array>
#include <memory>

#include "dialogs/Dialogs.h"
#include "widgets/ListeIcone.h"
#include "map/MapView.h"
#include "map/SurfaceChoice.h"

class QAction;
class QCheckBox;
class QDockWidget;
class QFrame;
class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollBar;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QTimer;
class QToolBar;
class QToolButton;
class TActionPlacement;
class TActionsPanel;
class TCheckPanel;
class TDecorsPlacement;
class TFenetreExportImage;
class TOverview;
class TFenetreEditionAction;
class TFenetreEditionBruitage;
class TFenetreEditionScenario;
class TFenetreEditionScene;
class TListView;
class TObjetDecorsTree;
class TScenarioDocument;
class TScenePanel;
class TSoundPlacement;
class TSoundsPanel;
class TSurfacePage;
class TSurfaceTool;
class TTreeView;

class TFenetreScenario : public QMainWindow {
    Q_OBJECT

public:
    explicit TFenetreScenario(QWidget* Parent = nullptr);
    ~TFenetreScenario() override;

    // "Editeur V0.7 [intro.sco]" for a titled scenario, "Editeur V0.7" otherwise.
    void UpdateCaption();
    // Asks "Enregistrer les modifications ?" when the scenario is modified;
    // Yes when the caller may go on.
    TModalResult AskSaveChanges();
    // Empties the scenario, the scene list and the file name; hides the map.
    void CloseScenario();
    // Loads the scenario at FileName (after the save question) and lists its scenes.
    void OpenScenario(const QString& FileName);

    // Handlers.
    void MenuNouveauClick();
    void MenuChargerClick();
    void MenuFile1Click(QAction* Sender);
    // A file of the user's own recent list: opened, or taken off the list when it is gone.
    void MenuRecentClick(QAction* Sender);
    // The user's recent list in the menu, under the entries of "./rpg.ini".
    void UpdateUserRecentMenu();
    // Widens the scene list of the shown window so that its columns show, up
    // to a third of the window.
    void FitScenePanel();
    // The layout of a first start, once the window shows: the overview only
    // where it leaves the map most of the window, the scene list fitted.
    void ArrangeFirstStart();
    void MenuEnregistrerClick();
    void MenuEnregistrerSousClick();
    void MenuQuitterClick();
    // Writes the current scene, or the view as shown, as a PNG picture.
    void MenuExporterImageClick();
    // Opens a scenario file dropped on the window, as Open does.
    void DropScenario(const QString& FileName);
    void MenuProprietesClick();
    void MenuParametreClick();
    // Takes back the last edit, or makes again the last one taken back.
    void MenuAnnulerClick();
    void MenuRetablirClick();
    // Runs Quit and refuses the close: the editor ends only through Quit.
    bool FormCloseQuery();
    void TimerTimer();
    void OngletChange();
    void IconeAnimationClick();
    void MenuAfficherGrilleClick();
    void MenuZoomAvantClick();
    void MenuZoomArriereClick();
    void MenuTailleReelleClick();

    // Components.
    QMenuBar* MenuPrincipale;
    QMenu* MenuFichier;
    QAction* MenuNouveau;
    QAction* N2;
    QAction* MenuCharger;
    QAction* MenuSauver;
    QAction* MenuSauverSous;
    QAction* MenuExporterImage;
    QAction* N1;
    QAction* MenuProprietes;
    QAction* N3;
    QAction* MenuQuitter;
    QAction* Separateur;
    std::array<QAction*, 5> MenuFile; // MenuFile1 to MenuFile5
    // The last files this user opened or saved, under the entries of "./rpg.ini".
    QAction* SeparateurRecents;
    std::array<QAction*, 5> MenuRecent; // MenuRecent1 to MenuRecent5
    QMenu* Edition1;
    QAction* MenuAnnuler;
    QAction* MenuRetablir;
    QAction* N5;
    QAction* MenuSpprimerObjetDecorsIsoles;
    QAction* MenuVerifierScenario;
    QAction* N4;
    QAction* MenuParametre;
    QMenu* Affichage1;
    QAction* MenuAfficherGrille;
    QAction* N6;
    QAction* MenuZoomAvant;
    QAction* MenuZoomArriere;
    QAction* MenuTailleReelle;
    QAction* N7;
    // Shows and hides the overview dock.
    QAction* MenuVueEnsemble;

    QToolBar* BarreIcone;
    QAction* ToolButton1;
    QAction* ToolButton2;
    QAction* ToolButton3;
    QAction* IconeAnimation;
    QAction* ToolButton4;
    QAction* IconeAnnuler;
    QAction* IconeRetablir;

    QSplitter* Splitter;
    QFrame* Panel1;
    QFrame* Panel2;
    QLabel* Label2;
    TListView* ListeScene;
    QFrame* Panel3;
    QPushButton* BoutonAjouterScene;
    QPushButton* BoutonConnecterDecors;
    QStatusBar* StatusBar;
    QLabel* StatusText;
    // On the surface page, the texture, surface and orientation of the cell under the pointer.
    QLabel* StatusCellule;
    // Names the current scene's decors library when it could not be opened.
    QLabel* StatusBibliotheque;
    // The map's zoom, "Zoom : 100 %".
    QLabel* StatusZoom;
    // The overview dock, "Vue d'ensemble".
    QDockWidget* VueEnsemble;

    QFrame* PanelEditeurTerrain;
    QLabel* TitreEditeurTerrain;
    QFrame* Bevel1;
    QSplitter* Splitter2;
    QFrame* PanelZone;
    TZone* Zone;
    QScrollBar* ScrollVertical;
    QFrame* PanelScrollHorizontal;
    QScrollBar* ScrollHorizontal;
    QFrame* Panel7;
    QFrame* Panel4;
    QTabWidget* Onglet;
    QWidget* PageSurface;
    QWidget* PageDecors;
    QWidget* PageAction;
    QWidget* PageBruitage;

    // Surface page.
    QToolBar* ToolBar1;
    QToolButton* IconeCrayon;
    QToolButton* IconePeindre;
    QToolButton* IconePipette;
    QListWidget* ListeGroupeSurface;
    QListWidget* ListeSurface;
    QFrame* PanelTexture;
    QToolButton* SB1;
    QToolButton* SB2;
    QToolButton* SB3;
    QToolButton* SB4;
    QCheckBox* FlipH;
    QCheckBox* FlipV;

    // Decors page.
    QSplitter* Splitter1;
    TTreeView* ArbreObjetDecors;
    QFrame* Panel5;
    QPushButton* BoutonAjouterGroupeObjetDecors;
    QFrame* PanelArbreDecors;
    TTreeView* ArbreDecors;

    // Action and sound pages.
    TListView* ListeAction;
    TTreeView* ArbreBruitage;

    // The findings of "Vérifier le scénario", docked below.
    QDockWidget* DockVerification;
    TListView* ListeVerification;

    TFileDialog FenetreOuvrir;
    TFileDialog FenetreSauver;
    TFileDialog FenetreExporter;
    TFenetreExportImage* FenetreExportImage;
    QTimer* Timer;
    TListeIcone ListeIcone;

    // The four edit dialogs, made once and reused.
    TFenetreEditionScene* FenetreEditionScene;
    TFenetreEditionAction* FenetreEditionAction;
    TFenetreEditionBruitage* FenetreEditionBruitage;
    TFenetreEditionScenario* FenetreEditionScenario;

    std::array<QString, 5> FRecentFiles;
    QString FBaseCaption;

    // The document, the map view and the tool pages' state, views and tools.
    std::unique_ptr<TScenarioDocument> FDocument;
    TMapView* FMapView = nullptr;
    TSurfaceChoice FSurfaceChoice;
    TSurfacePage* FSurfacePage = nullptr;
    TScenePanel* FScenePanel = nullptr;
    TObjetDecorsTree* FObjetDecorsTree = nullptr;
    TActionsPanel* FActionsPanel = nullptr;
    TSoundsPanel* FSoundsPanel = nullptr;
    TOverview* FOverview = nullptr;
    TCheckPanel* FCheckPanel = nullptr;
    std::unique_ptr<TSurfaceTool> FSurfaceTool;
    std::unique_ptr<TDecorsPlacement> FDecorsPlacement;
    std::unique_ptr<TActionPlacement> FActionPlacement;
    std::unique_ptr<TSoundPlacement> FSoundPlacement;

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
    void FormCreate();
    void CreateMenus();
    void CreateToolBar();
    void CreateScenePanel();
    void CreateMapEditor();
    void CreateOverview();
    void CreatePageSurface();
    void CreatePageDecors();
    void CreatePageAction();
    void CreatePageBruitage();
    void CreateCheckDock();
    void BindHandlers();
    // Makes the document's views and the map tools, and connects them.
    void CreateViews();
    // The texts and states of Annuler and Rétablir follow the history.
    void UpdateHistoryActions();
    // Edits the title and the main music in the scenario dialog.
    void EditScenarioProperties();
    // A handler bound to a signal: an error it raises is shown and stops there.
    template <class Method>
    auto Guarded(Method Handler);
};
