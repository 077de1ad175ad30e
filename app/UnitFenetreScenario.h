#pragma once
// The editor's main window: the scene list on the left, the map of the
// current scene with its four tool pages on the right, the menus, the
// toolbar and the status bar. It owns the one scenario of the run and the
// four edit dialogs, and every user command starts in one of its handlers.

#include <QMainWindow>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "Dialogs.h"
#include "ListeIcone.h"
#include "MapView.h"
#include "TBitmap.h"
#include "TSceneRenderer.h"
#include "TZone.h"

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;
class QPainter;
class QPushButton;
class QRect;
class QScrollBar;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TActionPlacement;
class TActionsPanel;
class TDecorsPlacement;
class TFenetreEditionAction;
class TFenetreEditionBruitage;
class TFenetreEditionScenario;
class TFenetreEditionScene;
class TListView;
class TObjetDecorsTree;
class TObjetScenario;
class TObjetScene;
class TSoundPlacement;
class TSoundsPanel;
class TSurfacePage;
class TTreeView;

// The part of a path after its last "/" or "\".
QString ExtractFileName(const QString& Path);

class TFenetreScenario : public QMainWindow {
    Q_OBJECT

public:
    explicit TFenetreScenario(QWidget* Parent = nullptr);
    ~TFenetreScenario() override;

    // Window operations shared by the commands and the tool pages.

    // "Editeur V0.7 [intro.sco]" for a titled scenario, "Editeur V0.7" otherwise.
    void UpdateCaption();
    // Enables "Decors..." exactly when a scene row is selected; shows the
    // current scene's code and label above the map.
    void UpdateSceneControls();
    // Asks "Enregistrer les modifications ?" when the scenario is modified;
    // Yes when the caller may go on.
    TModalResult AskSaveChanges();
    // Empties the scenario, the scene list and the file name; hides the map.
    void CloseScenario();
    // Loads the scenario at FileName (after the save question) and lists its scenes.
    void OpenScenario(const QString& FileName);
    void FillSceneItem(QTreeWidgetItem* Item, TObjetScene* Scene);
    // Makes the scene of the selected row current and fills the tool pages.
    void SelectScene();
    // Loads the current scene's decors library and lists its surface groups and decors.
    void LoadSceneLibrary();
    // Repaints the whole map from the model.
    void ZonePaint();
    // Fits the back buffer and the scroll ranges to the map's size.
    void PanelZoneResize();
    TToolPage ActivePage() const;
    int ScrollH() const;
    int ScrollV() const;

    // The tool page lists of the current scene.
    void FillObjectTree(QTreeWidget* Tree, TObjetScene* Scene);
    void FillDecorsTree();
    void FillActionList();
    void FillSoundTree(QTreeWidget* Tree, TObjetScene* Scene);

    // Handlers.
    void MenuNouveauClick();
    void MenuChargerClick();
    void MenuFile1Click(QAction* Sender);
    void MenuEnregistrerClick();
    void MenuEnregistrerSousClick();
    void MenuQuitterClick();
    void MenuProprietesClick();
    void MenuParametreClick();
    // Asks, then deletes every decors object of the current scene that has no decors.
    void MenuSpprimerObjetDecorsIsolesClick();
    // Runs Quit and refuses the close: the editor ends only through Quit.
    bool FormCloseQuery();
    void ListeSceneClick();
    void ListeSceneDblClick();
    void ListeSceneKeyDown(int Key, Qt::KeyboardModifiers Shift);
    void BoutonAjouterSceneClick();
    void BoutonConnecterFichierDecorsClick();
    void ZonePaint(QPainter& Canvas);
    void ScrollHorizontalChange();
    void TimerTimer();
    void OngletChange();
    void IconeAnimationClick();
    void MenuAfficherGrilleClick();
    void ZoneMouseMove(QObject* Sender, TShiftState Shift, int X, int Y);
    void ZoneMouseDown(QObject* Sender, Qt::MouseButton Button, TShiftState Shift, int X, int Y);
    void ZoneMouseUp(QObject* Sender, Qt::MouseButton Button, TShiftState Shift, int X, int Y);
    // Surface page: a group, a surface and an orientation chosen.
    void ListeGroupeSurfaceClick();
    void ListeSurfaceClick();
    void ListeSurfaceDrawItem(QPainter& Canvas, int Index, const QRect& Rect, bool Selected);
    void SB1Click();
    // Action and sound pages: edit and delete.
    void ListeActionDblClick();
    void ListeActionKeyDown(int Key, Qt::KeyboardModifiers Shift);
    void ArbreBruitageDblClick();
    void ArbreBruitageKeyDown(int Key, Qt::KeyboardModifiers Shift);

    // The map tools of the pages. ZoneMouseDown hands each press to the tool
    // of the active page: the terrain cell under the pointer on the surface
    // page, the map pixel on the others. A tool that starts a drag stores its
    // move handler in FMouseMoveHandler, which then receives map pixels.
    virtual void SurfaceMouseDown(Qt::MouseButton Button, TShiftState Shift, int Col, int Row);
    virtual void DecorsMouseDown(Qt::MouseButton Button, TShiftState Shift, int X, int Y);
    virtual void ActionMouseDown(Qt::MouseButton Button, TShiftState Shift, int X, int Y);
    virtual void SoundMouseDown(Qt::MouseButton Button, TShiftState Shift, int X, int Y);
    // Drops on the map, in paint-box pixels.
    virtual bool ZoneDragOver(QObject* Source, int X, int Y);
    virtual void ZoneDragDrop(QObject* Source, int X, int Y);

    // Components.
    QMenuBar* MenuPrincipale;
    QMenu* MenuFichier;
    QAction* MenuNouveau;
    QAction* N2;
    QAction* MenuCharger;
    QAction* MenuSauver;
    QAction* MenuSauverSous;
    QAction* N1;
    QAction* MenuProprietes;
    QAction* N3;
    QAction* MenuQuitter;
    QAction* Separateur;
    std::array<QAction*, 5> MenuFile; // MenuFile1 to MenuFile5
    QMenu* Edition1;
    QAction* MenuSpprimerObjetDecorsIsoles;
    QAction* N4;
    QAction* MenuParametre;
    QMenu* Affichage1;
    QAction* MenuAfficherGrille;

    QToolBar* BarreIcone;
    QAction* ToolButton1;
    QAction* ToolButton2;
    QAction* ToolButton3;
    QAction* IconeAnimation;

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
    // Names the current scene's decors library when it could not be opened.
    QLabel* StatusBibliotheque;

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

    TFileDialog FenetreOuvrir;
    TFileDialog FenetreSauver;
    QTimer* Timer;
    TListeIcone ListeIcone;

    // The four edit dialogs, made once and reused.
    TFenetreEditionScene* FenetreEditionScene;
    TFenetreEditionAction* FenetreEditionAction;
    TFenetreEditionBruitage* FenetreEditionBruitage;
    TFenetreEditionScenario* FenetreEditionScenario;

    // State shared by the commands and the tool pages.
    std::unique_ptr<TObjetScenario> FScenario;
    QString FFileName;
    TObjetScene* FScene = nullptr;
    std::array<QString, 5> FRecentFiles;
    QString FBaseCaption;
    int32_t FSurfaceGroup = -1;
    int32_t FSurface = 0;
    TBitmap FSurfaceStrip{TPixelFormat::pf16bit};
    TBitmap FTextureImage{TPixelFormat::pf16bit};
    TBitmap FButtonImage{TPixelFormat::pf16bit};
    // The map's back buffer, the size of the paint box, with its animation tick.
    TSceneBuffer FMapBuffer;
    TMouseMoveEvent FMouseMoveHandler;
    int32_t FDragOffsetX = 0;
    int32_t FDragOffsetY = 0;

    // The map tools of the decors, action and sound pages, and the decors object tree.
    std::unique_ptr<TDecorsPlacement> FDecorsPlacement;
    std::unique_ptr<TActionPlacement> FActionPlacement;
    std::unique_ptr<TSoundPlacement> FSoundPlacement;
    std::unique_ptr<TObjetDecorsTree> FObjetDecorsTree;
    // The surface page's tool and the action and sound panels.
    TSurfacePage* FSurfacePage = nullptr;
    std::unique_ptr<TActionsPanel> FActionsPanel;
    std::unique_ptr<TSoundsPanel> FSoundsPanel;

signals:
    // Quit was confirmed: the application should end.
    void TerminateRequested();

protected:
    void closeEvent(QCloseEvent* Event) override;

private:
    void FormCreate();
    void CreateMenus();
    void CreateToolBar();
    void CreateScenePanel();
    void CreateMapEditor();
    void CreatePageSurface();
    void CreatePageDecors();
    void CreatePageAction();
    void CreatePageBruitage();
    void BindHandlers();
    // Makes the tools of the decors, action and sound pages and binds the decors object tree.
    void CreatePlacementTools();
    // Makes the surface page's tool and the action and sound panels, and binds them.
    void CreatePanels();
    // Edits the title and the main music in the scenario dialog.
    void EditScenarioProperties();
    // Empties the tool page lists, whose nodes point into the scene that left.
    void ClearToolPages();
    TObjetScene* SelectedScene() const;
    // A handler bound to a signal: an error it raises is shown and stops there.
    template <class Method>
    auto Guarded(Method Handler);
};
