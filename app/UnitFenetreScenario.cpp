#include "UnitFenetreScenario.h"

#include <QAction>
#include <cstdio>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "ClipboardCommands.h"
#include "Cp1252.h"
#include "DiskChanges.h"
#include "ErrorMessages.h"
#include "FileCommands.h"
#include "MapEditorPanel.h"
#include "QuitSignals.h"
#include "Recovery.h"
#include "TEditorApplication.h"
#include "UnitScene.h"
#include "UserSettings.h"
#include "dialogs/ExportImage.h"
#include "dialogs/UnitFenetreEditionAction.h"
#include "dialogs/UnitFenetreEditionBruitage.h"
#include "dialogs/UnitFenetreEditionScenario.h"
#include "dialogs/UnitFenetreEditionScene.h"
#include "document/TScenarioDocument.h"
#include "map/MapView.h"
#include "map/Overview.h"
#include "panels/CheckPanel.h"
#include "panels/DecorsPage.h"
#include "panels/MapPage.h"
#include "panels/ObjetDecorsTree.h"
#include "panels/ScenePanel.h"
#include "panels/SearchPanel.h"
#include "panels/SurfacePage.h"
#include "panels/ToolPages.h"
#include "widgets/MenuItems.h"
#include "widgets/Panel.h"
#include "widgets/TElidedLabel.h"
#include "widgets/TLabeledEdit.h"
#include "widgets/TMessageBar.h"
#include "widgets/TZone.h"

namespace {

// How long a word in the status bar on a command that did nothing stays, in milliseconds.
constexpr int StatusMessageTime = 6000;

// A tooltip with the shortcut of the menu item that does the same, when it has one.
QString HintWithShortcut(const QString& Hint, const QAction* Twin)
{
    // A null Twin and an item without a shortcut both give an empty key, and then the hint comes
    // back as it is. An item with several shortcuts contributes its first one, so Rétablir shows
    // Ctrl+Y.
    const QKeySequence key = Twin ? Twin->shortcut() : QKeySequence();
    return key.isEmpty() ? Hint : QStringLiteral("%1 (%2)").arg(Hint, key.toString(QKeySequence::NativeText));
}

QAction* ToolButton(QToolBar* Bar, const char* Name, const QIcon& Icon, const QString& Hint)
{
    QAction* action = Bar->addAction(Icon, Hint);
    action->setObjectName(QLatin1String(Name));
    Bar->widgetForAction(action)->setObjectName(QLatin1String(Name));
    return action;
}

// The status bar's word on the current scene's library when it is not loaded:
// none named, missing, damaged, or there but not read (Error's kind says why).
QString LibraryStatusText(const TObjetScene* Scene, std::optional<TErrorKind> Error)
{
    if (!Scene)
        return {};
    const QString name = FromCp1252(Scene->DecorsFile);
    switch (Scene->LibraryStatus) {
    case TLibraryStatus::NotLoaded:
    case TLibraryStatus::Loaded:
        return {};
    case TLibraryStatus::Unnamed:
        return QStringLiteral("Aucune bibliothèque de décors pour cette scène");
    case TLibraryStatus::Missing:
        return QStringLiteral("Bibliothèque de décors introuvable : %1").arg(name);
    case TLibraryStatus::Damaged:
        return QStringLiteral("Bibliothèque de décors endommagée : %1").arg(name);
    case TLibraryStatus::Unreadable:
        break;
    }
    QString why = ErrorReason(Error.value_or(TErrorKind::InputOutput));
    if (why.endsWith(QLatin1Char('.')))
        why.chop(1);
    return QStringLiteral("Bibliothèque de décors illisible : %1, %2").arg(name, why);
}

QLabel* StatusLabel(const char* Name, QStatusBar* Bar)
{
    auto* label = new QLabel(Bar);
    label->setObjectName(QLatin1String(Name));
    return label;
}

} // namespace

TFenetreScenario::TFenetreScenario(QWidget* Parent)
    : QMainWindow(Parent), FDocument(std::make_unique<TScenarioDocument>())
{
    setObjectName(QStringLiteral("FenetreScenario"));
    setWindowTitle(QStringLiteral("Editeur V0.7"));
    // Where the designed font is missing, a narrow face keeps the designed
    // sizes readable.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans Narrow"),
                                QStringLiteral("DejaVu Sans Condensed")});
    QFont font(QStringLiteral("MS Sans Serif"), 8);
    font.setStyleHint(QFont::SansSerif);
    setFont(font);

    FenetreEditionScene = new TFenetreEditionScene(this);
    FenetreEditionAction = new TFenetreEditionAction(this);
    FenetreEditionBruitage = new TFenetreEditionBruitage(this);
    FenetreEditionScenario = new TFenetreEditionScenario(this);
    FenetreExportImage = new TFenetreExportImage(this);
    for (QDialog* dialog :
         std::initializer_list<QDialog*>{FenetreEditionScene, FenetreEditionAction, FenetreEditionBruitage,
                                         FenetreEditionScenario, FenetreExportImage})
        dialog->setFont(font);
    // No copy while a button is held: a drag on the map, a drag and drop.
    FRecovery = new TRecoveryKeeper(
        *FDocument,
        [this] { return (FMapView && FMapView->Dragging()) || QGuiApplication::mouseButtons() != Qt::NoButton; },
        this);
    FFileCommands = new TFileCommands(*FDocument, this, FenetreOuvrir, [this] { FMapView->EndDrag(); }, *FRecovery);
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(70);

    // The panels first: the menus and the toolbar hold the clipboard's
    // commands, which work on the map and its pages.
    CreateStatusBar();
    CreatePanels();
    CreateMenus();
    CreateToolBar();
    CreateDocks();
    setAcceptDrops(true);
    resize(780, 612);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    BindHandlers();
    FormCreate();
}

TFenetreScenario::~TFenetreScenario()
{
    Timer->stop();
    // The panels, pages and views point into the document, which goes last:
    // they go first, without a word to the window.
    FDocument->disconnect(this);
    Onglet->disconnect(this);
    delete VueEnsemble;
    delete FCheckPanel;
    delete FSearchPanel;
    delete Splitter;
}

void TFenetreScenario::CreateMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MenuPrincipale"));

    QMenu* file = bar->addMenu(QStringLiteral("&Fichier"));
    file->setObjectName(QStringLiteral("MenuFichier"));
    MenuItem(file, "MenuNouveau", QStringLiteral("&Nouveau..."), Qt::CTRL | Qt::Key_N,
             [this] { FFileCommands->MenuNouveauClick(); });
    MenuSeparator(file, "N2");
    MenuItem(file, "MenuCharger", QStringLiteral("&Ouvrir..."), Qt::CTRL | Qt::Key_O,
             [this] { FFileCommands->MenuChargerClick(); });
    MenuItem(file, "MenuSauver", QStringLiteral("&Enregistrer"), Qt::CTRL | Qt::Key_S,
             [this] { FFileCommands->MenuEnregistrerClick(); });
    MenuItem(file, "MenuSauverSous", QStringLiteral("Enregistrer &sous..."), {},
             [this] { FFileCommands->MenuEnregistrerSousClick(); });
    MenuExporterImage = MenuItem(file, "MenuExporterImage", QStringLiteral("Exporter l'image..."), {},
                                 [this] { MenuExporterImageClick(); });
    MenuExporterImage->setEnabled(false);
    MenuSeparator(file, "N1");
    MenuItem(file, "MenuProprietes", QStringLiteral("Propriétés..."), Qt::CTRL | Qt::Key_P,
             [this] { MenuParametreClick(); });
    MenuSeparator(file, "N3");
    MenuItem(file, "MenuQuitter", QStringLiteral("&Quitter"), Qt::CTRL | Qt::Key_Q, [this] { MenuQuitterClick(); });
    FFileCommands->AddRecentItems(file);

    QMenu* edit = bar->addMenu(QStringLiteral("&Edition"));
    edit->setObjectName(QStringLiteral("Edition1"));
    Edition1 = edit;
    MenuAnnuler =
        MenuItem(edit, "MenuAnnuler", QStringLiteral("Annuler"), Qt::CTRL | Qt::Key_Z, [this] { MenuAnnulerClick(); });
    MenuRetablir = MenuItem(edit, "MenuRetablir", QStringLiteral("Rétablir"), {}, [this] { MenuRetablirClick(); });
    MenuRetablir->setShortcuts({Qt::CTRL | Qt::Key_Y, Qt::CTRL | Qt::SHIFT | Qt::Key_Z});
    MenuSeparator(edit, "N9");
    FClipboardCommands->AddMenuItems(edit, PanelEditeurTerrain);
    MenuSeparator(edit, "N8");
    MenuItem(edit, "MenuToutSelectionner", QStringLiteral("Tout sélectionner"), Qt::CTRL | Qt::Key_A,
             [this] { Onglet->CurrentPage()->SelectAll(); });
    MenuItem(edit, "MenuDeselectionner", QStringLiteral("Désélectionner"), Qt::CTRL | Qt::SHIFT | Qt::Key_A,
             [this] { Onglet->CurrentPage()->ClearSelection(); });
    MenuSeparator(edit, "N5");
    MenuItem(edit, "MenuSpprimerObjetDecorsIsoles", QStringLiteral("Supprimer tous les objets décors isolés"), {},
             [this] { DecorsPage().ObjectTree().MenuSpprimerObjetDecorsIsolesClick(); });
    MenuItem(edit, "MenuVerifierScenario", QStringLiteral("Vérifier le scénario"), Qt::Key_F7,
             [this] { FCheckPanel->MenuVerifierScenarioClick(); });
    MenuItem(edit, "MenuFiltrer", QStringLiteral("Filtrer la liste"), Qt::CTRL | Qt::Key_F,
             [this] { Onglet->CurrentPage()->FocusFilter(); });
    MenuItem(edit, "MenuRechercher", QStringLiteral("Rechercher dans le scénario..."), Qt::CTRL | Qt::SHIFT | Qt::Key_F,
             [this] { FSearchPanel->MenuRechercherClick(); });
    MenuSeparator(edit, "N4");
    MenuItem(edit, "MenuParametre", QStringLiteral("Paramètres..."), {}, [this] { MenuParametreClick(); });

    Affichage1 = bar->addMenu(QStringLiteral("&Affichage"));
    Affichage1->setObjectName(QStringLiteral("Affichage1"));
    // What the map shows: each item ticks and unticks itself when chosen,
    // and is ticked again as this user left it.
    auto viewOption = [this](const char* Name, const QString& Caption, QKeySequence Key, bool Default,
                             std::function<void(bool)> Apply) {
        QAction* item = MenuItem(Affichage1, Name, Caption, Key);
        item->setCheckable(true);
        item->setChecked(UserViewOption(item->objectName(), Default));
        OnTriggered(item, [item, Apply] {
            SetUserViewOption(item->objectName(), item->isChecked());
            Apply(item->isChecked());
        });
        FViewOptions.push_back({item, std::move(Apply)});
    };
    viewOption("MenuAfficherGrille", QStringLiteral("Afficher la grille"), Qt::CTRL | Qt::Key_G, false,
               [this](bool Shown) { FMapView->SetGridVisible(Shown); });
    const struct {
        const char* Name;
        const char* Caption;
        TMapLayer Layer;
    } layers[] = {{"MenuAfficherObjetsDecors", "Objets de décors", TMapLayer::DecorsObjects},
                  {"MenuAfficherZonesAction", "Zones d'action", TMapLayer::Actions},
                  {"MenuAfficherBruitages", "Bruitages", TMapLayer::Sounds}};
    for (const auto& layer : layers)
        viewOption(layer.Name, QString::fromUtf8(layer.Caption), {}, true,
                   [this, kind = layer.Layer](bool Shown) { FMapView->SetLayerVisible(kind, Shown); });
    MenuSeparator(Affichage1, "N6");
    QAction* zoomIn =
        MenuItem(Affichage1, "MenuZoomAvant", QStringLiteral("Zoom avant"), {}, [this] { FMapView->ZoomIn(); });
    // Ctrl++ needs Shift on most keyboards; Ctrl+= is the same key without it.
    zoomIn->setShortcuts({Qt::CTRL | Qt::Key_Plus, Qt::CTRL | Qt::Key_Equal});
    MenuItem(Affichage1, "MenuZoomArriere", QStringLiteral("Zoom arrière"), Qt::CTRL | Qt::Key_Minus,
             [this] { FMapView->ZoomOut(); });
    MenuItem(Affichage1, "MenuTailleReelle", QStringLiteral("Taille réelle"), Qt::CTRL | Qt::Key_0,
             [this] { FMapView->ActualSize(); });
    MenuSeparator(Affichage1, "N7");
}

void TFenetreScenario::CreateToolBar()
{
    QToolBar* bar = addToolBar(QStringLiteral("BarreIcone"));
    bar->setObjectName(QStringLiteral("BarreIcone"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(TListeIcone::Size, TListeIcone::Size));
    bar->setFixedHeight(29);
    bar->toggleViewAction()->setVisible(false);
    setContextMenuPolicy(Qt::NoContextMenu);

    QAction* open = ToolButton(bar, "ToolButton1", ListeIcone.Icon(0), QStringLiteral("Ouvrir..."));
    OnTriggered(open, [this] { FFileCommands->MenuChargerClick(); });
    QAction* save = ToolButton(bar, "ToolButton2", ListeIcone.Icon(1), QStringLiteral("Enregistrer"));
    OnTriggered(save, [this] { FFileCommands->MenuEnregistrerClick(); });
    bar->addSeparator()->setObjectName(QStringLiteral("ToolButton3"));
    IconeAnimation = ToolButton(bar, "IconeAnimation", ListeIcone.Icon(2), QStringLiteral("Animation"));
    IconeAnimation->setCheckable(true);
    OnTriggered(IconeAnimation, [this] { IconeAnimationClick(); });
    bar->addSeparator()->setObjectName(QStringLiteral("ToolButton4"));
    IconeAnnuler =
        ToolButton(bar, "IconeAnnuler", TListeIcone::ToolGlyph(TListeIcone::tgUndo), QStringLiteral("Annuler"));
    OnTriggered(IconeAnnuler, [this] { MenuAnnulerClick(); });
    IconeRetablir =
        ToolButton(bar, "IconeRetablir", TListeIcone::ToolGlyph(TListeIcone::tgRedo), QStringLiteral("Rétablir"));
    OnTriggered(IconeRetablir, [this] { MenuRetablirClick(); });
    bar->addSeparator()->setObjectName(QStringLiteral("ToolButton5"));
    FClipboardCommands->AddButtons(bar);
    // Annuler and Rétablir name their command as the history moves.
    open->setToolTip(HintWithShortcut(QStringLiteral("Ouvrir un scénario"), findChild<QAction*>("MenuCharger")));
    save->setToolTip(HintWithShortcut(QStringLiteral("Enregistrer le scénario"), findChild<QAction*>("MenuSauver")));
    IconeAnimation->setToolTip(QStringLiteral("Animer les décors de la carte"));
}

void TFenetreScenario::CreateStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setFixedHeight(22);
    StatusText = StatusLabel("StatusText", bar);
    bar->addWidget(StatusText, 1);
    // On the surface page, the texture, surface and orientation of the cell under the pointer.
    StatusCellule = StatusLabel("StatusCellule", bar);
    bar->addWidget(StatusCellule, 2);
    // While the pointer is over the map, what the mouse does there on the page shown.
    StatusAide = new TElidedLabel(bar);
    StatusAide->setObjectName(QStringLiteral("StatusAide"));
    bar->addWidget(StatusAide, 4);
    StatusEnMain = StatusLabel("StatusEnMain", bar);
    bar->addPermanentWidget(StatusEnMain);
    StatusBibliotheque = StatusLabel("StatusBibliotheque", bar);
    bar->addPermanentWidget(StatusBibliotheque);
    StatusZoom = StatusLabel("StatusZoom", bar);
    StatusZoom->setText(ZoomText(1.0));
    bar->addPermanentWidget(StatusZoom);
}

void TFenetreScenario::CreatePanels()
{
    TScenarioDocument& d = *FDocument;
    Splitter = NewSplitter("Splitter", this);
    setCentralWidget(Splitter);
    FScenePanel = new TScenePanel(d, *FenetreEditionScene, FenetreOuvrir, Splitter);
    Splitter->addWidget(FScenePanel);

    // The map panel stands in an area of its own, so that the scene list
    // keeps its width while the panel is hidden.
    auto* editorArea = new QWidget(Splitter);
    auto* areaLayout = new QVBoxLayout(editorArea);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    // Above the map, shown also while no scene is: what other programs did to the file.
    BarreFichier = new TMessageBar("BarreFichier", editorArea);
    areaLayout->addWidget(BarreFichier);
    Splitter->addWidget(editorArea);
    Splitter->setStretchFactor(0, 0);
    Splitter->setStretchFactor(1, 1);
    Splitter->setSizes({217, 557});

    auto* editor = new TMapEditorPanel(d, ListeIcone, *FenetreEditionAction, *FenetreEditionBruitage, StatusText,
                                       StatusCellule, editorArea);
    areaLayout->addWidget(editor);
    PanelEditeurTerrain = editor;
    connect(FScenePanel, &TScenePanel::TitleChanged, editor->Title(), &QLabel::setText);
    Zone = editor->Zone();
    Splitter2 = editor->findChild<QSplitter*>(QStringLiteral("Splitter2"));
    FMapView = &editor->MapView();
    Onglet = editor->Pages();
    FDiskChanges = new TDiskChanges(d, this, BarreFichier, *FMapView, [this] { FFileCommands->MenuEnregistrerClick(); });
    FClipboardCommands = new TClipboardCommands(d, *Onglet, *FMapView, this);
}

void TFenetreScenario::CreateDocks()
{
    FCheckPanel = new TCheckPanel(*FDocument, *FMapView, this);
    addDockWidget(Qt::BottomDockWidgetArea, FCheckPanel);
    FCheckPanel->hide();
    FSearchPanel = new TSearchPanel(*FDocument, *FMapView, this);
    addDockWidget(Qt::BottomDockWidgetArea, FSearchPanel);
    // The two lists under the map share their place, a tab each.
    tabifyDockWidget(FCheckPanel, FSearchPanel);
    FSearchPanel->hide();

    VueEnsemble = new QDockWidget(QStringLiteral("Vue d'ensemble"), this);
    VueEnsemble->setObjectName(QStringLiteral("VueEnsemble"));
    VueEnsemble->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                             QDockWidget::DockWidgetFloatable);
    FOverview = new TOverview(*FDocument, *FMapView, VueEnsemble);
    VueEnsemble->setWidget(FOverview);
    addDockWidget(Qt::RightDockWidgetArea, VueEnsemble);
    // Shows and hides the overview dock.
    QAction* shown = VueEnsemble->toggleViewAction();
    shown->setObjectName(QStringLiteral("MenuVueEnsemble"));
    shown->setText(QStringLiteral("Vue d'ensemble"));
    Affichage1->addAction(shown);
}

void TFenetreScenario::BindHandlers()
{
    connect(Onglet, &QTabWidget::currentChanged, this, [this] { RunGuarded([this] { OngletChange(); }); });
    for (TPlaceListDock* dock : {static_cast<TPlaceListDock*>(FCheckPanel), static_cast<TPlaceListDock*>(FSearchPanel)})
        connect(dock, &TPlaceListDock::PageWanted, Onglet, &TToolPages::ShowPage);
    connect(Timer, &QTimer::timeout, this, [this] { RunGuarded([this] { FMapView->ZonePaint(); }); });
    connect(FMapView, &TMapView::ViewChanged, this, [this] { StatusZoom->setText(ZoomText(FMapView->Zoom())); });
    const auto showStatus = [this](const QString& Text) { statusBar()->showMessage(Text, StatusMessageTime); };
    connect(FFileCommands, &TFileCommands::StatusMessage, statusBar(), showStatus);
    connect(FMapView, &TMapView::StatusMessage, statusBar(), showStatus);
    connect(FMapView, &TMapView::PointerEntered, this, &TFenetreScenario::ShowMapHint);
    connect(FMapView, &TMapView::PointerLeft, StatusAide, [this] { StatusAide->SetFullText(QString()); });
    connect(Onglet, &QTabWidget::currentChanged, this, [this] {
        if (!StatusAide->FullText().isEmpty())
            ShowMapHint();
    });
    connect(FDiskChanges, &TDiskChanges::StatusMessage, statusBar(), showStatus);
    connect(FRecovery, &TRecoveryKeeper::WriteFailed, statusBar(), showStatus);
    connect(FClipboardCommands, &TClipboardCommands::StatusMessage, statusBar(), showStatus);
    for (TMapPage* page : Onglet->Pages()) {
        // A press on the map gives the page's list the focus, and the keys pressed there act on the map.
        for (QWidget* widget : page->MapKeyWidgets())
            FMapView->RouteKeysFrom(widget);
        connect(page, &TMapPage::StatusMessage, statusBar(), showStatus);
        // Only the page shown gives the map its tool.
        connect(page, &TMapPage::ToolChanged, this, [this, page](TMapTool* Tool) {
            if (Onglet->CurrentPage() == page)
                FMapView->SetTool(Tool);
        });
    }
    connect(FMapView, &TMapView::ClearSelectionWanted, this, [this] { Onglet->CurrentPage()->ClearSelection(); });
    for (TMapPage* page : Onglet->Pages())
        connect(page, &TMapPage::HandChanged, this, &TFenetreScenario::UpdateHand);
    // The surface page's stamp from the menu too, which brings the page forward.
    QAction* stamp = SurfacePage().StampAction();
    Edition1->insertAction(findChild<QAction*>(QStringLiteral("N5")), stamp);
    connect(stamp, &QAction::triggered, Onglet, [this] { Onglet->ShowPage(TToolPage::Surface); });
    FMapView->SetDropTool(DecorsPage().Tool());

    TScenarioDocument* d = FDocument.get();
    connect(d, &TScenarioDocument::FileNameChanged, this, &TFenetreScenario::UpdateCaption);
    connect(d, &TScenarioDocument::HistoryChanged, this, &TFenetreScenario::UpdateCaption);
    connect(d, &TScenarioDocument::HistoryChanged, this, &TFenetreScenario::UpdateHistoryActions);
    // The map and its pages show while a scene is current, and the map takes
    // the keys, so that they work on the scene at once. With none, the pages
    // start again from the first.
    connect(d, &TScenarioDocument::CurrentSceneChanged, this, [this](TObjetScene* Scene) {
        PanelEditeurTerrain->setVisible(Scene != nullptr);
        if (Scene && FFitMapOnShow && isVisible())
            FitMapPanel();
        MenuExporterImage->setEnabled(Scene != nullptr);
        if (Scene)
            Zone->setFocus();
        else
            Onglet->setCurrentIndex(0);
    });
    // A word in the status bar while the library is not loaded.
    auto tellLibrary = [this](TObjetScene* Scene) {
        StatusBibliotheque->setText(LibraryStatusText(Scene, FDocument->LibraryError()));
    };
    connect(d, &TScenarioDocument::CurrentSceneChanged, this, tellLibrary);
    connect(d, &TScenarioDocument::LibraryLoaded, this, tellLibrary);
}

void TFenetreScenario::FormCreate()
{
    FBaseCaption = windowTitle();
    UpdateCaption();
    UpdateHistoryActions();

    PanelEditeurTerrain->hide();
    Onglet->setCurrentIndex(0);
    OngletChange();
    for (const TViewOption& option : FViewOptions)
        option.Apply(option.Item->isChecked());
}

void TFenetreScenario::ShowMapHint()
{
    StatusAide->SetFullText(Onglet->CurrentPage()->MapHint() +
                            QStringLiteral(" ; molette : défiler, Ctrl+molette : zoom, bouton du milieu : déplacer la vue"));
}

TDecorsPage& TFenetreScenario::DecorsPage() const
{
    return *static_cast<TDecorsPage*>(Onglet->Page(TToolPage::Decors));
}

TSurfacePage& TFenetreScenario::SurfacePage() const
{
    return *static_cast<TSurfacePage*>(Onglet->Page(TToolPage::Surface));
}

void TFenetreScenario::UpdateHand()
{
    StatusEnMain->setText(Onglet->CurrentPage()->HandText());
}

// --- Caption and the file commands

void TFenetreScenario::UpdateCaption()
{
    const QString& fileName = FDocument->FileName();
    QString caption = FBaseCaption;
    if (!fileName.isEmpty())
        caption += QStringLiteral(" [") + ExtractFileName(fileName) + QStringLiteral("]");
    // The mark of unsaved edits, where the desktops of Linux and Windows put it.
    if (FDocument->IsModified())
        caption += QLatin1Char('*');
    setWindowTitle(caption);
}

void TFenetreScenario::OpenScenario(const QString& FileName)
{
    FFileCommands->OpenScenario(FileName);
}

void TFenetreScenario::OfferRecoveredWork()
{
    FRecovery->OfferRecovered(this, {});
}

void TFenetreScenario::LeaveBySignal(int Signal)
{
    FMapView->CancelDrag();
    try {
        FRecovery->WriteNow(true);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "rpg-editor: the unsaved work could not be kept: %s\n", e.what());
    }
    DieOfSignal(Signal);
}

void TFenetreScenario::MenuQuitterClick()
{
    if (FFileCommands->AskSaveChanges() != TModalResult::Yes)
        return;
    // Confirmed: what was not saved was given up.
    FRecovery->Discard();
    SaveWindowSettings(*this);
    emit TerminateRequested();
}

void TFenetreScenario::closeEvent(QCloseEvent* Event)
{
    // Quit runs and the close is refused: the editor ends only through Quit.
    RunGuarded([this] { MenuQuitterClick(); });
    Event->ignore();
}

void TFenetreScenario::FitScenePanel()
{
    // Sizes hold once the window is laid out, when it shows.
    const QList<int> sizes = Splitter->sizes();
    if (!isVisible() || sizes.size() < 2)
        return;
    const int total = Splitter->width() - Splitter->handleWidth();
    const int left = std::clamp(FScenePanel->ColumnsWidth(), sizes[0], std::max(sizes[0], total / 3));
    Splitter->setSizes({left, total - left});
}

void TFenetreScenario::ArrangeFirstStart()
{
    // Below this width the scene list, the tool pages and the overview would
    // leave the map a strip; the overview can still be shown from the menu.
    constexpr int OverviewWindowWidth = 1280;
    if (width() < OverviewWindowWidth)
        VueEnsemble->hide();
    // The splitter takes its new width now, not at the next event.
    layout()->activate();
    FitScenePanel();
    FFitMapOnShow = true;
    if (PanelEditeurTerrain->isVisible())
        FitMapPanel();
}

void TFenetreScenario::FitMapPanel()
{
    FFitMapOnShow = false;
    // The panels take the sizes of the window as it is now.
    layout()->activate();
    for (QWidget* panel : {static_cast<QWidget*>(PanelEditeurTerrain), Splitter2->parentWidget()})
        if (panel->layout())
            panel->layout()->activate();
    const QList<int> inner = Splitter2->sizes();
    const QList<int> outer = Splitter->sizes();
    // The overview beside the map counts as part of it.
    const int overview = VueEnsemble->isVisible() && !VueEnsemble->isFloating() ? VueEnsemble->width() : 0;
    const int wanted = (width() - overview) / 2;
    if (inner.size() < 2 || outer.size() < 2 || inner[0] >= wanted)
        return;
    // The tool panel gives down to the width its tabs show whole in, then
    // the scene list down to its least, then the tool panel down to its least.
    const QWidget* toolPanel = Splitter2->widget(1);
    const auto* editor = static_cast<const TMapEditorPanel*>(PanelEditeurTerrain);
    int missing = wanted - inner[0];
    const auto give = [&missing](int& Size, int Least) {
        const int given = std::clamp(Size - Least, 0, missing);
        Size -= given;
        missing -= given;
    };
    int tools = inner[1];
    int list = outer[0];
    give(tools, editor->ToolPanelWidth());
    give(list, FScenePanel->minimumSizeHint().width());
    give(tools, toolPanel->minimumSizeHint().width());
    Splitter->setSizes({list, outer[0] + outer[1] - list});
    Splitter2->setSizes({inner[0] + inner[1] + outer[0] - list - tools, tools});
}

// --- Scenario properties

void TFenetreScenario::MenuParametreClick()
{
    TFenetreEditionScenario& dialog = *FenetreEditionScenario;
    const TObjetScenario& scenario = FDocument->Scenario();
    dialog.Libelle->setText(FromCp1252(scenario.Title));
    dialog.MusiquePrincipale->setText(FromCp1252(scenario.MainMusic));
    if (UserDialogs().ExecDialog(dialog) != TModalResult::Ok)
        return;
    FDocument->SetScenarioProperties(ToCp1252(dialog.Libelle->text()), ToCp1252(dialog.MusiquePrincipale->text()));
}

// --- History

void TFenetreScenario::UpdateHistoryActions()
{
    // The text names the command that would be taken back, or is the bare word when there is
    // nothing to undo. The same applies to redo below.
    const QString undo = FDocument->CanUndo() ? QStringLiteral("Annuler ") + FDocument->UndoText()
                                              : QStringLiteral("Annuler");
    const QString redo = FDocument->CanRedo() ? QStringLiteral("Rétablir ") + FDocument->RedoText()
                                              : QStringLiteral("Rétablir");
    // The menu item and its tool button are updated as a pair, so they show the same text and are
    // enabled together.
    for (QAction* action : {MenuAnnuler, IconeAnnuler}) {
        action->setText(undo);
        action->setEnabled(FDocument->CanUndo());
    }
    for (QAction* action : {MenuRetablir, IconeRetablir}) {
        action->setText(redo);
        action->setEnabled(FDocument->CanRedo());
    }
    // Set after the texts, and needed on each change: the tool button has a tooltip of its own,
    // which would otherwise keep naming an earlier command.
    IconeAnnuler->setToolTip(HintWithShortcut(undo, MenuAnnuler));
    IconeRetablir->setToolTip(HintWithShortcut(redo, MenuRetablir));
}

void TFenetreScenario::MenuAnnulerClick()
{
    // A drag in progress stops: what it moves may be taken back.
    FMapView->EndDrag();
    FDocument->Undo();
}

void TFenetreScenario::MenuRetablirClick()
{
    // The drag ends before the history moves, for the same reason as in MenuAnnulerClick.
    FMapView->EndDrag();
    FDocument->Redo();
}

// --- Map view

void TFenetreScenario::OngletChange()
{
    FMapView->SetTool(Onglet->CurrentPage()->Tool());
    UpdateHand();
}

void TFenetreScenario::IconeAnimationClick()
{
    // The button has already toggled when triggered arrives, so isChecked gives the new state:
    // down starts the animation and up stops it.
    if (IconeAnimation->isChecked())
        Timer->start();
    else
        Timer->stop();
}

// --- Picture export and dropped files

void TFenetreScenario::MenuExporterImageClick()
{
    FMapView->EndDrag();
    if (const TObjetScene* scene = FDocument->CurrentScene())
        FenetreExportImage->ExportPicture(*scene, *Zone);
}

void TFenetreScenario::dragEnterEvent(QDragEnterEvent* Event)
{
    if (!TFileCommands::DroppedScenario(Event->mimeData()).isEmpty())
        Event->acceptProposedAction();
    else
        QMainWindow::dragEnterEvent(Event);
}

void TFenetreScenario::dragMoveEvent(QDragMoveEvent* Event)
{
    if (!TFileCommands::DroppedScenario(Event->mimeData()).isEmpty())
        Event->acceptProposedAction();
    else
        QMainWindow::dragMoveEvent(Event);
}

void TFenetreScenario::dropEvent(QDropEvent* Event)
{
    const QString file = TFileCommands::DroppedScenario(Event->mimeData());
    if (file.isEmpty()) {
        QMainWindow::dropEvent(Event);
        return;
    }
    Event->acceptProposedAction();
    // The drag's source waits for the drop to end: the file opens afterwards.
    QTimer::singleShot(0, this, [this, file] { RunGuarded([&] { FFileCommands->DropScenario(file); }); });
}
