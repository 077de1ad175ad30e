#include "UnitFenetreScenario.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "map/ActionPlacement.h"
#include "panels/ActionsPanel.h"
#include "panels/CheckPanel.h"
#include "Cp1252.h"
#include "map/DecorsPlacement.h"
#include "dialogs/ExportImage.h"
#include <QRadioButton>
#include "widgets/ListControls.h"
#include "panels/ObjetDecorsTree.h"
#include "map/Overview.h"
#include "panels/ScenePanel.h"
#include "map/SoundPlacement.h"
#include "panels/SoundsPanel.h"
#include "panels/SurfacePage.h"
#include "map/SurfaceTool.h"
#include "TEditorApplication.h"
#include "TIniFile.h"
#include "widgets/TLabeledEdit.h"
#include "document/TScenarioDocument.h"
#include "widgets/TZone.h"
#include "panels/ToolPageLists.h"
#include "UnitDecors.h"
#include "dialogs/UnitFenetreEditionAction.h"
#include "dialogs/UnitFenetreEditionBruitage.h"
#include "dialogs/UnitFenetreEditionScenario.h"
#include "dialogs/UnitFenetreEditionScene.h"
#include "UnitScene.h"
#include "UserSettings.h"

namespace {

// How long a word in the status bar on a command that did nothing stays, in milliseconds.
constexpr int StatusMessageTime = 6000;

// A path of the settings file, which may use either separator, as this system writes it.
QString LocalPath(const QString& Path)
{
    QString path = Path;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

// A menu caption showing Text as it stands ("&" is not a mnemonic).
QString MenuCaption(const QString& Text)
{
    QString caption = Text;
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return caption;
}

// A tooltip with the shortcut of the menu item that does the same, when it has one.
QString HintWithShortcut(const QString& Hint, const QAction* Twin)
{
    const QKeySequence key = Twin ? Twin->shortcut() : QKeySequence();
    return key.isEmpty() ? Hint : QStringLiteral("%1 (%2)").arg(Hint, key.toString(QKeySequence::NativeText));
}

QFrame* Panel(const char* Name, QWidget* Parent, int Border)
{
    auto* panel = new QFrame(Parent);
    panel->setObjectName(QLatin1String(Name));
    panel->setContentsMargins(Border, Border, Border, Border);
    return panel;
}

QAction* MenuItem(QMenu* Menu, const char* Name, const QString& Caption, const QKeySequence& Shortcut = {})
{
    QAction* action = Menu->addAction(Caption);
    action->setObjectName(QLatin1String(Name));
    action->setShortcut(Shortcut);
    return action;
}

QAction* MenuSeparator(QMenu* Menu, const char* Name)
{
    QAction* separator = Menu->addSeparator();
    separator->setObjectName(QLatin1String(Name));
    return separator;
}

// The first local .sco file a drag carries, or an empty string.
QString DroppedScenario(const QMimeData* Data)
{
    if (!Data || !Data->hasUrls())
        return {};
    for (const QUrl& url : Data->urls())
        if (url.isLocalFile() && url.toLocalFile().endsWith(QStringLiteral(".sco"), Qt::CaseInsensitive))
            return url.toLocalFile();
    return {};
}

QToolButton* SpeedButton(const char* Name, QWidget* Parent)
{
    auto* button = new QToolButton(Parent);
    button->setObjectName(QLatin1String(Name));
    button->setCheckable(true);
    button->setAutoRaise(true);
    return button;
}

} // namespace

template <class Method>
auto TFenetreScenario::Guarded(Method Handler)
{
    return [this, Handler] { RunGuarded([this, Handler] { (this->*Handler)(); }); };
}

TFenetreScenario::TFenetreScenario(QWidget* Parent) : QMainWindow(Parent)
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

    CreateMenus();
    CreateToolBar();
    CreateScenePanel();
    CreateMapEditor();
    CreateCheckDock();

    FenetreOuvrir.Kind = TFileDialog::fdOpen;
    FenetreOuvrir.Title = QStringLiteral("Ouvrir un fichier scénario");
    FenetreSauver.Kind = TFileDialog::fdSave;
    FenetreSauver.Title = QStringLiteral("Enregistrer sous");
    FenetreSauver.DefaultExt = QStringLiteral("sco");
    FenetreSauver.Filter = QStringLiteral("Fichier scénario|*.sco");
    FenetreExporter.Kind = TFileDialog::fdSave;
    FenetreExporter.Title = QStringLiteral("Exporter l'image");
    FenetreExporter.DefaultExt = QStringLiteral("png");
    FenetreExporter.Filter = QStringLiteral("Image PNG|*.png");
    setAcceptDrops(true);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(70);

    resize(780, 612);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    FenetreEditionScene = new TFenetreEditionScene(this);
    FenetreEditionAction = new TFenetreEditionAction(this);
    FenetreEditionBruitage = new TFenetreEditionBruitage(this);
    FenetreEditionScenario = new TFenetreEditionScenario(this);
    FenetreExportImage = new TFenetreExportImage(this);
    for (QDialog* dialog : std::initializer_list<QDialog*>{FenetreEditionScene, FenetreEditionAction,
                                                            FenetreEditionBruitage, FenetreEditionScenario,
                                                            FenetreExportImage})
        dialog->setFont(font);

    FDocument = std::make_unique<TScenarioDocument>();
    CreateViews();
    CreateOverview();
    BindHandlers();
    FormCreate();
}

TFenetreScenario::~TFenetreScenario()
{
    Timer->stop();
    // The views point into the document, which goes last: they go first.
    // The map view goes without a word to its tools, which may be gone.
    FDocument->disconnect(this);
    delete FOverview;
    delete FMapView;
    delete FScenePanel;
    delete FSurfacePage;
    delete FObjetDecorsTree;
    delete FActionsPanel;
    delete FSoundsPanel;
    delete FCheckPanel;
    ListeScene->clear();
    ArbreObjetDecors->clear();
    ArbreDecors->clear();
    ListeAction->clear();
    ArbreBruitage->clear();
    ListeVerification->clear();
}

void TFenetreScenario::CreateMenus()
{
    MenuPrincipale = menuBar();
    MenuPrincipale->setObjectName(QStringLiteral("MenuPrincipale"));

    MenuFichier = MenuPrincipale->addMenu(QStringLiteral("&Fichier"));
    MenuFichier->setObjectName(QStringLiteral("MenuFichier"));
    MenuNouveau = MenuItem(MenuFichier, "MenuNouveau", QStringLiteral("&Nouveau..."), Qt::CTRL | Qt::Key_N);
    N2 = MenuSeparator(MenuFichier, "N2");
    MenuCharger = MenuItem(MenuFichier, "MenuCharger", QStringLiteral("&Ouvrir..."), Qt::CTRL | Qt::Key_O);
    MenuSauver = MenuItem(MenuFichier, "MenuSauver", QStringLiteral("&Enregistrer"), Qt::CTRL | Qt::Key_S);
    MenuSauverSous = MenuItem(MenuFichier, "MenuSauverSous", QStringLiteral("Enregistrer &sous..."));
    MenuExporterImage = MenuItem(MenuFichier, "MenuExporterImage", QStringLiteral("Exporter l'image..."));
    MenuExporterImage->setEnabled(false);
    N1 = MenuSeparator(MenuFichier, "N1");
    MenuProprietes = MenuItem(MenuFichier, "MenuProprietes", QStringLiteral("Propriétés..."), Qt::CTRL | Qt::Key_P);
    N3 = MenuSeparator(MenuFichier, "N3");
    MenuQuitter = MenuItem(MenuFichier, "MenuQuitter", QStringLiteral("&Quitter"), Qt::CTRL | Qt::Key_Q);
    Separateur = MenuSeparator(MenuFichier, "Separateur");
    Separateur->setVisible(false);
    // Ctrl+F2 is not used; the fifth recent file has no shortcut.
    const QKeySequence recentKeys[5] = {Qt::CTRL | Qt::Key_F1, Qt::CTRL | Qt::Key_F3, Qt::CTRL | Qt::Key_F4,
                                        Qt::CTRL | Qt::Key_F5, QKeySequence()};
    for (int i = 0; i < 5; ++i) {
        const QByteArray name = "MenuFile" + QByteArray::number(i + 1);
        MenuFile[size_t(i)] = MenuItem(MenuFichier, name.constData(), QString::number(i + 1), recentKeys[i]);
        MenuFile[size_t(i)]->setVisible(false);
    }
    SeparateurRecents = MenuSeparator(MenuFichier, "SeparateurRecents");
    SeparateurRecents->setVisible(false);
    for (int i = 0; i < int(MenuRecent.size()); ++i) {
        const QByteArray name = "MenuRecent" + QByteArray::number(i + 1);
        MenuRecent[size_t(i)] = MenuItem(MenuFichier, name.constData(), QString());
        MenuRecent[size_t(i)]->setVisible(false);
    }

    Edition1 = MenuPrincipale->addMenu(QStringLiteral("&Edition"));
    Edition1->setObjectName(QStringLiteral("Edition1"));
    MenuAnnuler = MenuItem(Edition1, "MenuAnnuler", QStringLiteral("Annuler"), Qt::CTRL | Qt::Key_Z);
    MenuRetablir = MenuItem(Edition1, "MenuRetablir", QStringLiteral("Rétablir"));
    MenuRetablir->setShortcuts({Qt::CTRL | Qt::Key_Y, Qt::CTRL | Qt::SHIFT | Qt::Key_Z});
    N5 = MenuSeparator(Edition1, "N5");
    MenuSpprimerObjetDecorsIsoles = MenuItem(Edition1, "MenuSpprimerObjetDecorsIsoles",
                                             QStringLiteral("Supprimer tous les objets décors isolés"));
    MenuVerifierScenario =
        MenuItem(Edition1, "MenuVerifierScenario", QStringLiteral("Vérifier le scénario"), Qt::Key_F7);
    N4 = MenuSeparator(Edition1, "N4");
    MenuParametre = MenuItem(Edition1, "MenuParametre", QStringLiteral("Paramètres..."));

    Affichage1 = MenuPrincipale->addMenu(QStringLiteral("&Affichage"));
    Affichage1->setObjectName(QStringLiteral("Affichage1"));
    MenuAfficherGrille =
        MenuItem(Affichage1, "MenuAfficherGrille", QStringLiteral("Afficher la grille"), Qt::CTRL | Qt::Key_G);
    MenuAfficherGrille->setCheckable(true);
    N6 = MenuSeparator(Affichage1, "N6");
    MenuZoomAvant = MenuItem(Affichage1, "MenuZoomAvant", QStringLiteral("Zoom avant"));
    // Ctrl++ needs Shift on most keyboards; Ctrl+= is the same key without it.
    MenuZoomAvant->setShortcuts({Qt::CTRL | Qt::Key_Plus, Qt::CTRL | Qt::Key_Equal});
    MenuZoomArriere = MenuItem(Affichage1, "MenuZoomArriere", QStringLiteral("Zoom arrière"), Qt::CTRL | Qt::Key_Minus);
    MenuTailleReelle = MenuItem(Affichage1, "MenuTailleReelle", QStringLiteral("Taille réelle"), Qt::CTRL | Qt::Key_0);
    N7 = MenuSeparator(Affichage1, "N7");
}

void TFenetreScenario::CreateToolBar()
{
    BarreIcone = addToolBar(QStringLiteral("BarreIcone"));
    BarreIcone->setObjectName(QStringLiteral("BarreIcone"));
    BarreIcone->setMovable(false);
    BarreIcone->setFloatable(false);
    BarreIcone->setIconSize(QSize(TListeIcone::Size, TListeIcone::Size));
    BarreIcone->setFixedHeight(29);
    BarreIcone->toggleViewAction()->setVisible(false);
    setContextMenuPolicy(Qt::NoContextMenu);

    auto button = [this](const char* Name, int Image, const QString& Hint) {
        QAction* action = BarreIcone->addAction(ListeIcone.Icon(Image), Hint);
        action->setObjectName(QLatin1String(Name));
        BarreIcone->widgetForAction(action)->setObjectName(QLatin1String(Name));
        return action;
    };
    ToolButton1 = button("ToolButton1", 0, QStringLiteral("Ouvrir..."));
    ToolButton2 = button("ToolButton2", 1, QStringLiteral("Enregistrer"));
    ToolButton3 = BarreIcone->addSeparator();
    ToolButton3->setObjectName(QStringLiteral("ToolButton3"));
    IconeAnimation = button("IconeAnimation", 2, QStringLiteral("Animation"));
    IconeAnimation->setCheckable(true);
    ToolButton4 = BarreIcone->addSeparator();
    ToolButton4->setObjectName(QStringLiteral("ToolButton4"));
    auto glyphButton = [this](const char* Name, TListeIcone::TToolGlyph Glyph, const QString& Hint) {
        QAction* action = BarreIcone->addAction(TListeIcone::ToolGlyph(Glyph), Hint);
        action->setObjectName(QLatin1String(Name));
        BarreIcone->widgetForAction(action)->setObjectName(QLatin1String(Name));
        return action;
    };
    IconeAnnuler = glyphButton("IconeAnnuler", TListeIcone::tgUndo, QStringLiteral("Annuler"));
    IconeRetablir = glyphButton("IconeRetablir", TListeIcone::tgRedo, QStringLiteral("Rétablir"));
    // Annuler and Rétablir name their command as the history moves.
    ToolButton1->setToolTip(HintWithShortcut(QStringLiteral("Ouvrir un scénario"), MenuCharger));
    ToolButton2->setToolTip(HintWithShortcut(QStringLiteral("Enregistrer le scénario"), MenuSauver));
    IconeAnimation->setToolTip(QStringLiteral("Animer les décors de la carte"));
}

void TFenetreScenario::CreateScenePanel()
{
    Splitter = new QSplitter(Qt::Horizontal, this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    Splitter->setHandleWidth(6);
    Splitter->setOpaqueResize(false);
    Splitter->setChildrenCollapsible(false);
    setCentralWidget(Splitter);

    Panel1 = Panel("Panel1", Splitter, 2);
    Panel1->setMinimumWidth(10);
    auto* panel1Layout = new QVBoxLayout(Panel1);
    panel1Layout->setContentsMargins(0, 0, 0, 0);
    Panel2 = Panel("Panel2", Panel1, 2);
    panel1Layout->addWidget(Panel2);
    auto* panel2Layout = new QVBoxLayout(Panel2);
    panel2Layout->setContentsMargins(0, 0, 0, 0);
    panel2Layout->setSpacing(0);

    Label2 = new QLabel(QStringLiteral(" Liste des scènes :"), Panel2);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFixedHeight(17);
    panel2Layout->addWidget(Label2);

    ListeScene = new TListView(Panel2);
    ListeScene->setObjectName(QStringLiteral("ListeScene"));
    ListeScene->setHeaderLabels({QStringLiteral("Code"), QStringLiteral("Libellé"), QStringLiteral("Décors"),
                                 QStringLiteral("Position défaut")});
    // The columns fit their contents as the scene list fills (TScenePanel).
    panel2Layout->addWidget(ListeScene, 1);

    Panel3 = Panel("Panel3", Panel2, 0);
    Panel3->setFixedHeight(33);
    auto* panel3Layout = new QHBoxLayout(Panel3);
    panel3Layout->setContentsMargins(2, 4, 2, 4);
    BoutonAjouterScene = new QPushButton(QStringLiteral("Ajouter..."), Panel3);
    BoutonAjouterScene->setObjectName(QStringLiteral("BoutonAjouterScene"));
    BoutonAjouterScene->setFixedSize(64, 25);
    BoutonConnecterDecors = new QPushButton(QStringLiteral("Decors..."), Panel3);
    BoutonConnecterDecors->setObjectName(QStringLiteral("BoutonConnecterDecors"));
    BoutonConnecterDecors->setFixedSize(62, 25);
    panel3Layout->addWidget(BoutonAjouterScene);
    panel3Layout->addWidget(BoutonConnecterDecors);
    panel3Layout->addStretch(1);
    panel2Layout->addWidget(Panel3);

    StatusBar = statusBar();
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setFixedHeight(22);
    StatusText = new QLabel(StatusBar);
    StatusText->setObjectName(QStringLiteral("StatusText"));
    StatusBar->addWidget(StatusText, 1);
    StatusCellule = new QLabel(StatusBar);
    StatusCellule->setObjectName(QStringLiteral("StatusCellule"));
    StatusBar->addWidget(StatusCellule, 2);
    StatusBibliotheque = new QLabel(StatusBar);
    StatusBibliotheque->setObjectName(QStringLiteral("StatusBibliotheque"));
    StatusBar->addPermanentWidget(StatusBibliotheque);
    StatusZoom = new QLabel(ZoomText(1.0), StatusBar);
    StatusZoom->setObjectName(QStringLiteral("StatusZoom"));
    StatusBar->addPermanentWidget(StatusZoom);
}

void TFenetreScenario::CreateMapEditor()
{
    // The map panel stands in an area of its own, so that the scene list
    // keeps its width while the panel is hidden.
    auto* editorArea = new QWidget(Splitter);
    auto* areaLayout = new QVBoxLayout(editorArea);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    Splitter->addWidget(editorArea);
    Splitter->setStretchFactor(0, 0);
    Splitter->setStretchFactor(1, 1);
    Splitter->setSizes({217, 557});

    PanelEditeurTerrain = Panel("PanelEditeurTerrain", editorArea, 5);
    areaLayout->addWidget(PanelEditeurTerrain);
    auto* editorLayout = new QVBoxLayout(PanelEditeurTerrain);
    editorLayout->setContentsMargins(5, 5, 5, 5);
    editorLayout->setSpacing(0);

    TitreEditeurTerrain = new QLabel(QStringLiteral("Titre"), PanelEditeurTerrain);
    TitreEditeurTerrain->setObjectName(QStringLiteral("TitreEditeurTerrain"));
    TitreEditeurTerrain->setFixedHeight(17);
    QFont titleFont = TitreEditeurTerrain->font();
    titleFont.setBold(true);
    TitreEditeurTerrain->setFont(titleFont);
    editorLayout->addWidget(TitreEditeurTerrain);

    Bevel1 = new QFrame(PanelEditeurTerrain);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFixedHeight(7);
    Bevel1->setFrameShape(QFrame::NoFrame);
    auto* bevelLayout = new QVBoxLayout(Bevel1);
    bevelLayout->setContentsMargins(0, 0, 0, 0);
    auto* bevelLine = new QFrame(Bevel1);
    bevelLine->setFrameShape(QFrame::HLine);
    bevelLine->setFrameShadow(QFrame::Sunken);
    bevelLayout->addWidget(bevelLine);
    bevelLayout->addStretch(1);
    editorLayout->addWidget(Bevel1);

    Splitter2 = new QSplitter(Qt::Horizontal, PanelEditeurTerrain);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    Splitter2->setHandleWidth(6);
    Splitter2->setOpaqueResize(false);
    Splitter2->setChildrenCollapsible(false);
    editorLayout->addWidget(Splitter2, 1);

    PanelZone = Panel("PanelZone", Splitter2, 0);
    PanelZone->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    PanelZone->setMinimumWidth(10);
    auto* zoneLayout = new QGridLayout(PanelZone);
    zoneLayout->setContentsMargins(1, 1, 1, 1);
    zoneLayout->setSpacing(0);

    Zone = new TZone(PanelZone);
    Zone->setObjectName(QStringLiteral("Zone"));
    zoneLayout->addWidget(Zone, 0, 0);

    auto scrollBar = [](const char* Name, Qt::Orientation Orientation, QWidget* Parent) {
        auto* bar = new QScrollBar(Orientation, Parent);
        bar->setObjectName(QLatin1String(Name));
        bar->setRange(0, 200);
        bar->setSingleStep(1);
        bar->setPageStep(4);
        return bar;
    };
    ScrollVertical = scrollBar("ScrollVertical", Qt::Vertical, PanelZone);
    ScrollVertical->setFixedWidth(16);
    zoneLayout->addWidget(ScrollVertical, 0, 1);

    PanelScrollHorizontal = Panel("PanelScrollHorizontal", PanelZone, 0);
    PanelScrollHorizontal->setFixedHeight(16);
    auto* horizontalLayout = new QHBoxLayout(PanelScrollHorizontal);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    horizontalLayout->setSpacing(0);
    ScrollHorizontal = scrollBar("ScrollHorizontal", Qt::Horizontal, PanelScrollHorizontal);
    horizontalLayout->addWidget(ScrollHorizontal, 1);
    Panel7 = Panel("Panel7", PanelScrollHorizontal, 0);
    Panel7->setFixedWidth(16);
    horizontalLayout->addWidget(Panel7);
    zoneLayout->addWidget(PanelScrollHorizontal, 1, 0, 1, 2);

    Panel4 = Panel("Panel4", Splitter2, 4);
    auto* panel4Layout = new QVBoxLayout(Panel4);
    panel4Layout->setContentsMargins(4, 4, 4, 4);
    Onglet = new QTabWidget(Panel4);
    Onglet->setObjectName(QStringLiteral("Onglet"));
    // All four page tabs stay in sight.
    Onglet->setUsesScrollButtons(false);
    panel4Layout->addWidget(Onglet);
    Splitter2->setStretchFactor(0, 1);
    Splitter2->setStretchFactor(1, 0);
    Splitter2->setSizes({300, 246});

    auto page = [this](const char* Name, const QString& Caption) {
        auto* widget = new QWidget(Onglet);
        widget->setObjectName(QLatin1String(Name));
        Onglet->addTab(widget, Caption);
        return widget;
    };
    PageSurface = page("PageSurface", QStringLiteral("Surface"));
    PageDecors = page("PageDecors", QStringLiteral("Décors"));
    PageAction = page("PageAction", QStringLiteral("Actions"));
    PageBruitage = page("PageBruitage", QStringLiteral("Bruitages"));
    CreatePageSurface();
    CreatePageDecors();
    CreatePageAction();
    CreatePageBruitage();
}

void TFenetreScenario::CreateOverview()
{
    VueEnsemble = new QDockWidget(QStringLiteral("Vue d'ensemble"), this);
    VueEnsemble->setObjectName(QStringLiteral("VueEnsemble"));
    VueEnsemble->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                             QDockWidget::DockWidgetFloatable);
    FOverview = new TOverview(*FDocument, *FMapView, VueEnsemble);
    VueEnsemble->setWidget(FOverview);
    addDockWidget(Qt::RightDockWidgetArea, VueEnsemble);
    MenuVueEnsemble = VueEnsemble->toggleViewAction();
    MenuVueEnsemble->setObjectName(QStringLiteral("MenuVueEnsemble"));
    MenuVueEnsemble->setText(QStringLiteral("Vue d'ensemble"));
    Affichage1->addAction(MenuVueEnsemble);
}

void TFenetreScenario::CreatePageSurface()
{
    auto* layout = new QVBoxLayout(PageSurface);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    ToolBar1 = new QToolBar(PageSurface);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setIconSize(QSize(TListeIcone::Size, TListeIcone::Size));
    auto* tools = new QButtonGroup(ToolBar1);
    tools->setExclusive(true);
    IconeCrayon = SpeedButton("IconeCrayon", ToolBar1);
    IconeCrayon->setText(QStringLiteral("Crayon"));
    IconePeindre = SpeedButton("IconePeindre", ToolBar1);
    IconePeindre->setText(QStringLiteral("Peindre"));
    IconePipette = SpeedButton("IconePipette", ToolBar1);
    IconePipette->setText(QStringLiteral("Pipette"));
    IconeCrayon->setToolTip(QStringLiteral("Crayon : peint la cellule cliquée"));
    IconePeindre->setToolTip(QStringLiteral("Peindre : remplit la zone de même surface autour de la cellule cliquée"));
    IconePipette->setToolTip(QStringLiteral("Pipette : reprend la surface et le sens d'une cellule"));
    IconeCrayon->setIcon(TListeIcone::ToolGlyph(TListeIcone::tgPencil));
    IconePeindre->setIcon(TListeIcone::ToolGlyph(TListeIcone::tgBucket));
    IconePipette->setIcon(TListeIcone::ToolGlyph(TListeIcone::tgPipette));
    for (QToolButton* tool : {IconeCrayon, IconePeindre, IconePipette}) {
        tool->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        tools->addButton(tool);
        ToolBar1->addWidget(tool);
    }
    ToolBar1->addSeparator();
    IconeCrayon->setChecked(true);
    layout->addWidget(ToolBar1);

    auto* lists = new QHBoxLayout;
    lists->setSpacing(2);
    ListeGroupeSurface = new QListWidget(PageSurface);
    ListeGroupeSurface->setObjectName(QStringLiteral("ListeGroupeSurface"));
    ListeSurface = new QListWidget(PageSurface);
    ListeSurface->setObjectName(QStringLiteral("ListeSurface"));
    ListeSurface->setFixedWidth(117);
    ListeSurface->setUniformItemSizes(true);
    lists->addWidget(ListeGroupeSurface, 1);
    lists->addWidget(ListeSurface);
    layout->addLayout(lists, 1);

    PanelTexture = Panel("PanelTexture", PageSurface, 0);
    PanelTexture->setFixedHeight(131);
    auto* orientations = new QButtonGroup(PanelTexture);
    orientations->setExclusive(true);
    SB1 = SpeedButton("SB1", PanelTexture);
    SB2 = SpeedButton("SB2", PanelTexture);
    SB3 = SpeedButton("SB3", PanelTexture);
    SB4 = SpeedButton("SB4", PanelTexture);
    SB1->setGeometry(4, 4, 113, 57);
    SB2->setGeometry(117, 4, 105, 57);
    SB3->setGeometry(4, 61, 113, 57);
    SB4->setGeometry(117, 61, 105, 57);
    for (QToolButton* button : {SB1, SB2, SB3, SB4}) {
        button->setIconSize(QSize(71, 36));
        orientations->addButton(button);
    }
    SB1->setChecked(true);
    SB1->setToolTip(QStringLiteral("Sens d'origine de la surface"));
    SB2->setToolTip(QStringLiteral("Surface en miroir gauche-droite"));
    SB3->setToolTip(QStringLiteral("Surface retournée d'un demi-tour"));
    SB4->setToolTip(QStringLiteral("Surface en miroir haut-bas"));
    FlipH = new QCheckBox(QStringLiteral("Flip Horizontal"), PanelTexture);
    FlipH->setObjectName(QStringLiteral("FlipH"));
    FlipH->setVisible(false);
    FlipV = new QCheckBox(QStringLiteral("Flip Vertical"), PanelTexture);
    FlipV->setObjectName(QStringLiteral("FlipV"));
    FlipV->setVisible(false);
    layout->addWidget(PanelTexture);
}

void TFenetreScenario::CreatePageDecors()
{
    auto* layout = new QVBoxLayout(PageDecors);
    layout->setContentsMargins(0, 0, 0, 0);
    Splitter1 = new QSplitter(Qt::Vertical, PageDecors);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);
    layout->addWidget(Splitter1);

    auto* objects = new QWidget(Splitter1);
    auto* objectsLayout = new QVBoxLayout(objects);
    objectsLayout->setContentsMargins(0, 0, 0, 0);
    objectsLayout->setSpacing(0);
    ArbreObjetDecors = new TTreeView(objects);
    ArbreObjetDecors->setObjectName(QStringLiteral("ArbreObjetDecors"));
    objectsLayout->addWidget(ArbreObjetDecors, 1);
    Panel5 = Panel("Panel5", objects, 0);
    auto* panel5Layout = new QHBoxLayout(Panel5);
    panel5Layout->setContentsMargins(2, 4, 2, 4);
    BoutonAjouterGroupeObjetDecors = new QPushButton(QStringLiteral("Ajouter un groupe"), Panel5);
    BoutonAjouterGroupeObjetDecors->setObjectName(QStringLiteral("BoutonAjouterGroupeObjetDecors"));
    BoutonAjouterGroupeObjetDecors->setFixedSize(105, 25);
    panel5Layout->addWidget(BoutonAjouterGroupeObjetDecors);
    panel5Layout->addStretch(1);
    objectsLayout->addWidget(Panel5);

    PanelArbreDecors = Panel("PanelArbreDecors", Splitter1, 0);
    auto* libraryLayout = new QVBoxLayout(PanelArbreDecors);
    libraryLayout->setContentsMargins(0, 2, 0, 0);
    libraryLayout->setSpacing(2);
    libraryLayout->addWidget(new QLabel(QStringLiteral("Liste des décors disponibles :"), PanelArbreDecors));
    ArbreDecors = new TTreeView(PanelArbreDecors);
    ArbreDecors->setObjectName(QStringLiteral("ArbreDecors"));
    libraryLayout->addWidget(ArbreDecors, 1);
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    Splitter1->setSizes({200, 236});
}

void TFenetreScenario::CreatePageAction()
{
    auto* layout = new QVBoxLayout(PageAction);
    layout->setContentsMargins(0, 0, 0, 0);
    ListeAction = new TListView(PageAction);
    ListeAction->setObjectName(QStringLiteral("ListeAction"));
    ListeAction->setHeaderLabels({QStringLiteral("Code"), QStringLiteral("Libelle")});
    ListeAction->setColumnWidth(0, 80);
    ListeAction->header()->setStretchLastSection(true);
    layout->addWidget(ListeAction);
}

void TFenetreScenario::CreatePageBruitage()
{
    auto* layout = new QVBoxLayout(PageBruitage);
    layout->setContentsMargins(0, 0, 0, 0);
    ArbreBruitage = new TTreeView(PageBruitage);
    ArbreBruitage->setObjectName(QStringLiteral("ArbreBruitage"));
    layout->addWidget(ArbreBruitage);
}

void TFenetreScenario::CreateCheckDock()
{
    DockVerification = new QDockWidget(QStringLiteral("Vérification du scénario"), this);
    DockVerification->setObjectName(QStringLiteral("DockVerification"));
    DockVerification->setAllowedAreas(Qt::BottomDockWidgetArea | Qt::TopDockWidgetArea);
    ListeVerification = new TListView(DockVerification);
    ListeVerification->setObjectName(QStringLiteral("ListeVerification"));
    ListeVerification->setRootIsDecorated(false);
    ListeVerification->setHeaderLabels(
        {QStringLiteral("Gravité"), QStringLiteral("Scène"), QStringLiteral("Position"), QStringLiteral("Message")});
    ListeVerification->setColumnWidth(0, 110);
    ListeVerification->setColumnWidth(1, 90);
    ListeVerification->setColumnWidth(2, 80);
    ListeVerification->header()->setStretchLastSection(true);
    DockVerification->setWidget(ListeVerification);
    addDockWidget(Qt::BottomDockWidgetArea, DockVerification);
    DockVerification->hide();
}

void TFenetreScenario::BindHandlers()
{
    connect(MenuNouveau, &QAction::triggered, this, Guarded(&TFenetreScenario::MenuNouveauClick));
    connect(MenuCharger, &QAction::triggered, this, Guarded(&TFenetreScenario::MenuChargerClick));
    connect(ToolButton1, &QAction::triggered, this, Guarded(&TFenetreScenario::MenuChargerClick));
    connect(MenuSauver, &QAction::triggered, this, Guarded(&TFenetreScenario::MenuEnregistrerClick));
    connect(ToolButton2, &QAction::triggered, this, Guarded(&TFenetreScenario::MenuEnregistrerClick));
    connect(MenuSauverSous, &QAction::triggered, this, Guarded(&TFenetreScenario::MenuEnregistrerSousClick));
    connect(MenuExporterImage, &QAction::triggered, this, Guarded(&TFenetreScenario::MenuExporterImageClick));
    connect(MenuZoomAvant, &QAction::triggered, this, Guarded(&TFenetreScenario::MenuZoomAvantClick));
    connect(MenuZoomArriere, &QAction::triggered, this, Guarded(&TFenetreScenario::MenuZoomArriereClick));
    connect(MenuTailleReelle, &QAction::triggered, this, Guarded(&TFenetreScenario::MenuTailleReelleClick));
    connect(FMapView, &TMapView::ViewChanged, this, [this] { StatusZoom->setText(ZoomText(FMapView->Zoom())); });
    connect(MenuProprietes, &QAction::triggered, this, Guarded(&TFenetreScenario::MenuProprietesClick));
    connect(MenuQuitter, &QAction::triggered, this, Guarded(&TFenetreScenario::MenuQuitterClick));
    for (QAction* item : MenuFile)
        connect(item, &QAction::triggered, this, [this, item] { RunGuarded([&] { MenuFile1Click(item); }); });
    for (QAction* item : MenuRecent)
        connect(item, &QAction::triggered, this, [this, item] { RunGuarded([&] { MenuRecentClick(item); }); });
    connect(MenuAnnuler, &QAction::triggered, this, Guarded(&TFenetreScenario::MenuAnnulerClick));
    connect(IconeAnnuler, &QAction::triggered, this, Guarded(&TFenetreScenario::MenuAnnulerClick));
    connect(MenuRetablir, &QAction::triggered, this, Guarded(&TFenetreScenario::MenuRetablirClick));
    connect(IconeRetablir, &QAction::triggered, this, Guarded(&TFenetreScenario::MenuRetablirClick));
    connect(MenuSpprimerObjetDecorsIsoles, &QAction::triggered, this,
            [this] { RunGuarded([this] { FObjetDecorsTree->MenuSpprimerObjetDecorsIsolesClick(); }); });
    connect(MenuVerifierScenario, &QAction::triggered, this,
            [this] { RunGuarded([this] { FCheckPanel->MenuVerifierScenarioClick(); }); });
    connect(MenuParametre, &QAction::triggered, this, Guarded(&TFenetreScenario::MenuParametreClick));
    connect(MenuAfficherGrille, &QAction::triggered, this, Guarded(&TFenetreScenario::MenuAfficherGrilleClick));
    connect(IconeAnimation, &QAction::triggered, this, Guarded(&TFenetreScenario::IconeAnimationClick));
    connect(BoutonAjouterGroupeObjetDecors, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { FObjetDecorsTree->BoutonAjouterGroupeObjetDecorsClick(); }); });
    connect(Onglet, &QTabWidget::currentChanged, this, Guarded(&TFenetreScenario::OngletChange));
    connect(Timer, &QTimer::timeout, this, Guarded(&TFenetreScenario::TimerTimer));

    TScenarioDocument* d = FDocument.get();
    connect(d, &TScenarioDocument::FileNameChanged, this, &TFenetreScenario::UpdateCaption);
    connect(d, &TScenarioDocument::HistoryChanged, this, &TFenetreScenario::UpdateHistoryActions);
    // The map and its pages show while a scene is current. With none, the
    // pages start again from the first.
    connect(d, &TScenarioDocument::CurrentSceneChanged, this, [this](TObjetScene* Scene) {
        PanelEditeurTerrain->setVisible(Scene != nullptr);
        MenuExporterImage->setEnabled(Scene != nullptr);
        if (!Scene)
            Onglet->setCurrentIndex(0);
    });
    // The library's decors, and a word in the status bar when its file was not found.
    auto listLibrary = [this](TObjetScene* Scene) {
        ArbreDecors->clear();
        if (Scene && Scene->DecorsLibrary)
            FillDecorsTree(ArbreDecors, *Scene->DecorsLibrary, ListeIcone);
        if (!Scene || FDocument->LibraryFound())
            StatusBibliotheque->clear();
        else if (Scene->DecorsFile.empty())
            StatusBibliotheque->setText(QStringLiteral("Aucune bibliothèque de décors pour cette scène"));
        else
            StatusBibliotheque->setText(
                QStringLiteral("Bibliothèque de décors introuvable : %1").arg(FromCp1252(Scene->DecorsFile)));
    };
    connect(d, &TScenarioDocument::CurrentSceneChanged, this, listLibrary);
    connect(d, &TScenarioDocument::LibraryLoaded, this, listLibrary);
}

void TFenetreScenario::CreateViews()
{
    TScenarioDocument& d = *FDocument;
    FMapView = new TMapView(d, Zone, ScrollHorizontal, ScrollVertical, StatusText);
    FMapView->SetCellReadout(StatusCellule);
    FScenePanel = new TScenePanel(d, {ListeScene, BoutonAjouterScene, BoutonConnecterDecors, TitreEditeurTerrain},
                                  *FenetreEditionScene, FenetreOuvrir, this);
    FSurfacePage = new TSurfacePage(d, FSurfaceChoice,
                                    {ListeGroupeSurface, ListeSurface, PanelTexture, SB1, SB2, SB3, SB4, FlipH, FlipV,
                                     IconeCrayon, IconePeindre, IconePipette},
                                    this);
    FObjetDecorsTree = new TObjetDecorsTree(d, ArbreObjetDecors, ListeIcone);
    FActionsPanel = new TActionsPanel(d, ListeAction, *FenetreEditionAction);
    FSoundsPanel = new TSoundsPanel(d, ArbreBruitage, ListeIcone, *FenetreEditionBruitage);
    const auto showStatus = [this](const QString& Text) { StatusBar->showMessage(Text, StatusMessageTime); };
    FObjetDecorsTree->ShowStatus = showStatus;
    FSoundsPanel->ShowStatus = showStatus;
    FCheckPanel = new TCheckPanel(d, *FMapView, DockVerification, ListeVerification, Onglet);

    FSurfaceTool = std::make_unique<TSurfaceTool>(d, FSurfaceChoice);
    FDecorsPlacement =
        std::make_unique<TDecorsPlacement>(d, ArbreDecors, ArbreObjetDecors, [this] { ArbreObjetDecors->setFocus(); });
    FActionPlacement = std::make_unique<TActionPlacement>(d, FMapView->Viewport());
    FSoundPlacement =
        std::make_unique<TSoundPlacement>(d, *FenetreEditionBruitage, [this] { ArbreBruitage->setFocus(); });
    FMapView->SetTool(TToolPage::Surface, FSurfaceTool.get());
    FMapView->SetTool(TToolPage::Decors, FDecorsPlacement.get());
    FMapView->SetTool(TToolPage::Action, FActionPlacement.get());
    FMapView->SetTool(TToolPage::Bruitage, FSoundPlacement.get());
    FMapView->SetDropTool(FDecorsPlacement.get());
    // Delete over the map follows the rules of the page's list.
    FMapView->OnDeleteKey = [this](TToolPage Page) {
        if (Page == TToolPage::Decors)
            FObjetDecorsTree->ArbreObjetDecorsKeyDown(Qt::Key_Delete, {});
        else if (Page == TToolPage::Action)
            FActionsPanel->ListeActionKeyDown(Qt::Key_Delete, {});
        else if (Page == TToolPage::Bruitage)
            FSoundsPanel->ArbreBruitageKeyDown(Qt::Key_Delete, {});
    };
    for (QWidget* list : std::initializer_list<QWidget*>{ArbreObjetDecors, ListeAction, ArbreBruitage})
        FMapView->RouteKeysFrom(list);
}

void TFenetreScenario::FormCreate()
{
    FBaseCaption = windowTitle();
    UpdateCaption();
    UpdateHistoryActions();

    PanelEditeurTerrain->hide();
    Onglet->setCurrentIndex(0);
    PanelTexture->hide();

    // Recent files, up to the first missing key.
    const TIniFile settings(QStringLiteral("./rpg.ini"));
    for (int i = 0; i < 5; ++i) {
        const QString path = settings.ReadString(QStringLiteral("EDITEUR"), QStringLiteral("FILE%1").arg(i), QString());
        if (path.isEmpty())
            break;
        FRecentFiles[size_t(i)] = path;
        QAction* item = MenuFile[size_t(i)];
        item->setData(i);
        item->setText(MenuCaption(ExtractFileName(path)));
        item->setVisible(true);
        Separateur->setVisible(true);
    }
    UpdateUserRecentMenu();
}

// --- Caption and the file commands

void TFenetreScenario::UpdateCaption()
{
    const QString& fileName = FDocument->FileName();
    if (fileName.isEmpty())
        setWindowTitle(FBaseCaption);
    else
        setWindowTitle(FBaseCaption + QStringLiteral(" [") + ExtractFileName(fileName) + QStringLiteral("]"));
}

TModalResult TFenetreScenario::AskSaveChanges()
{
    if (!FDocument->IsModified())
        return TModalResult::Yes;
    const TModalResult answer =
        UserDialogs().Confirm(this, QStringLiteral("Enregistrer les modifications ?"), TConfirmButtons::YesNoCancel);
    switch (answer) {
    case TModalResult::Yes:
        // A save dialog cancelled for an untitled scenario leaves the work
        // unsaved, so the command that asked does not go on.
        MenuEnregistrerClick();
        return FDocument->IsModified() ? TModalResult::Cancel : TModalResult::Yes;
    case TModalResult::No:
        return TModalResult::Yes;
    default:
        return answer;
    }
}

void TFenetreScenario::CloseScenario()
{
    FMapView->EndDrag();
    FDocument->New();
}

void TFenetreScenario::OpenScenario(const QString& FileName)
{
    if (AskSaveChanges() != TModalResult::Yes)
        return;
    CloseScenario();
    // A file that is not a scenario, or that breaks off, leaves the window
    // empty and untitled, so that a later save cannot write over it.
    if (!FDocument->Open(FileName)) {
        const QString message = QFileInfo::exists(FileName)
                                    ? QStringLiteral("Le fichier \"%1\" n'est pas un fichier scénario.")
                                    : QStringLiteral("Le fichier \"%1\" est introuvable.");
        UserDialogs().ShowMessage(this, message.arg(FileName));
        return;
    }
    AddUserRecentFile(FileName);
    UpdateUserRecentMenu();
}

void TFenetreScenario::MenuNouveauClick()
{
    if (AskSaveChanges() != TModalResult::Yes)
        return;
    CloseScenario();
    UpdateCaption();
}

void TFenetreScenario::MenuChargerClick()
{
    if (AskSaveChanges() != TModalResult::Yes)
        return;
    FenetreOuvrir.Filter = QStringLiteral("Fichier Scénario|*.sco");
    FenetreOuvrir.FileName.clear();
    if (!FenetreOuvrir.Execute(this))
        return;
    CloseScenario();
    OpenScenario(FenetreOuvrir.FileName);
}

void TFenetreScenario::MenuFile1Click(QAction* Sender)
{
    const int index = Sender->data().toInt();
    if (index < 0 || index >= int(FRecentFiles.size()))
        return;
    const QString path = LocalPath(FRecentFiles[size_t(index)]);
    if (QFileInfo(path).isFile())
        OpenScenario(path);
    else
        Sender->setVisible(false);
}

void TFenetreScenario::MenuRecentClick(QAction* Sender)
{
    const QString path = Sender->data().toString();
    if (path.isEmpty())
        return;
    if (QFileInfo(path).isFile()) {
        OpenScenario(path);
        return;
    }
    RemoveUserRecentFile(path);
    UpdateUserRecentMenu();
    StatusBar->showMessage(QStringLiteral("Fichier introuvable : %1").arg(QDir::toNativeSeparators(path)),
                           StatusMessageTime);
}

void TFenetreScenario::UpdateUserRecentMenu()
{
    const QStringList files = UserRecentFiles();
    for (int i = 0; i < int(MenuRecent.size()); ++i) {
        QAction* item = MenuRecent[size_t(i)];
        const bool listed = i < files.size();
        item->setVisible(listed);
        item->setData(listed ? files[i] : QString());
        item->setText(listed ? MenuCaption(ExtractFileName(files[i])) : QString());
        item->setStatusTip(listed ? QDir::toNativeSeparators(files[i]) : QString());
    }
    SeparateurRecents->setVisible(!files.isEmpty());
}

void TFenetreScenario::MenuEnregistrerClick()
{
    if (FDocument->FileName().isEmpty()) {
        MenuEnregistrerSousClick();
        return;
    }
    FDocument->Save();
    AddUserRecentFile(FDocument->FileName());
    UpdateUserRecentMenu();
}

void TFenetreScenario::MenuEnregistrerSousClick()
{
    FenetreSauver.FileName = FDocument->FileName();
    if (!FenetreSauver.Execute(this))
        return;
    FDocument->SetFileName(FenetreSauver.FileName);
    MenuEnregistrerClick();
}

void TFenetreScenario::MenuQuitterClick()
{
    if (AskSaveChanges() != TModalResult::Yes)
        return;
    SaveWindowSettings(*this);
    emit TerminateRequested();
}

bool TFenetreScenario::FormCloseQuery()
{
    MenuQuitterClick();
    return false;
}

void TFenetreScenario::closeEvent(QCloseEvent* Event)
{
    bool canClose = false;
    RunGuarded([&] { canClose = FormCloseQuery(); });
    if (canClose)
        Event->accept();
    else
        Event->ignore();
}

void TFenetreScenario::FitScenePanel()
{
    // Sizes hold once the window is laid out, when it shows.
    const QList<int> sizes = Splitter->sizes();
    if (!isVisible() || sizes.size() < 2)
        return;
    int columns = ListeScene->frameWidth() * 2 + ListeScene->verticalScrollBar()->sizeHint().width();
    for (int i = 0; i < ListeScene->columnCount(); ++i)
        columns += ListeScene->columnWidth(i);
    const int margins = Panel1->contentsMargins().left() + Panel1->contentsMargins().right() +
                        Panel2->contentsMargins().left() + Panel2->contentsMargins().right();
    const int total = Splitter->width() - Splitter->handleWidth();
    const int left = std::clamp(columns + margins, sizes[0], std::max(sizes[0], total / 3));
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
}

// --- Scenario properties

void TFenetreScenario::EditScenarioProperties()
{
    TFenetreEditionScenario& dialog = *FenetreEditionScenario;
    const TObjetScenario& scenario = FDocument->Scenario();
    dialog.Libelle->setText(FromCp1252(scenario.Title));
    dialog.MusiquePrincipale->setText(FromCp1252(scenario.MainMusic));
    if (UserDialogs().ExecDialog(dialog) != TModalResult::Ok)
        return;
    FDocument->SetScenarioProperties(ToCp1252(dialog.Libelle->text()), ToCp1252(dialog.MusiquePrincipale->text()));
}

void TFenetreScenario::MenuProprietesClick()
{
    EditScenarioProperties();
}

void TFenetreScenario::MenuParametreClick()
{
    EditScenarioProperties();
}

// --- History

void TFenetreScenario::UpdateHistoryActions()
{
    const QString undo = FDocument->CanUndo() ? QStringLiteral("Annuler ") + FDocument->UndoText()
                                              : QStringLiteral("Annuler");
    const QString redo = FDocument->CanRedo() ? QStringLiteral("Rétablir ") + FDocument->RedoText()
                                              : QStringLiteral("Rétablir");
    for (QAction* action : {MenuAnnuler, IconeAnnuler}) {
        action->setText(undo);
        action->setEnabled(FDocument->CanUndo());
    }
    for (QAction* action : {MenuRetablir, IconeRetablir}) {
        action->setText(redo);
        action->setEnabled(FDocument->CanRedo());
    }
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
    FMapView->EndDrag();
    FDocument->Redo();
}

// --- Map view

void TFenetreScenario::TimerTimer()
{
    FMapView->ZonePaint();
}

void TFenetreScenario::OngletChange()
{
    FMapView->SetPage(TToolPage(std::clamp(Onglet->currentIndex(), 0, 3)));
}

void TFenetreScenario::IconeAnimationClick()
{
    if (IconeAnimation->isChecked())
        Timer->start();
    else
        Timer->stop();
}

void TFenetreScenario::MenuAfficherGrilleClick()
{
    // The item ticks and unticks itself when chosen.
    FMapView->SetGridVisible(MenuAfficherGrille->isChecked());
}

void TFenetreScenario::MenuZoomAvantClick()
{
    FMapView->ZoomIn();
}

void TFenetreScenario::MenuZoomArriereClick()
{
    FMapView->ZoomOut();
}

void TFenetreScenario::MenuTailleReelleClick()
{
    FMapView->ActualSize();
}

// --- Picture export and dropped files

void TFenetreScenario::MenuExporterImageClick()
{
    const TObjetScene* scene = FDocument->CurrentScene();
    if (!scene || UserDialogs().ExecDialog(*FenetreExportImage) != TModalResult::Ok)
        return;
    const bool whole = FenetreExportImage->SceneEntiere->isChecked();
    FenetreExporter.FileName.clear();
    if (!FenetreExporter.Execute(this))
        return;
    FMapView->EndDrag();
    if (whole)
        ExportScenePicture(this, *scene, FenetreExporter.FileName);
    else
        ExportViewPicture(Zone->grab().toImage(), FenetreExporter.FileName);
}

void TFenetreScenario::DropScenario(const QString& FileName)
{
    if (AskSaveChanges() != TModalResult::Yes)
        return;
    CloseScenario();
    OpenScenario(FileName);
}

void TFenetreScenario::dragEnterEvent(QDragEnterEvent* Event)
{
    if (!DroppedScenario(Event->mimeData()).isEmpty())
        Event->acceptProposedAction();
    else
        QMainWindow::dragEnterEvent(Event);
}

void TFenetreScenario::dragMoveEvent(QDragMoveEvent* Event)
{
    if (!DroppedScenario(Event->mimeData()).isEmpty())
        Event->acceptProposedAction();
    else
        QMainWindow::dragMoveEvent(Event);
}

void TFenetreScenario::dropEvent(QDropEvent* Event)
{
    const QString file = DroppedScenario(Event->mimeData());
    if (file.isEmpty()) {
        QMainWindow::dropEvent(Event);
        return;
    }
    Event->acceptProposedAction();
    // The drag's source waits for the drop to end: the file opens afterwards.
    QTimer::singleShot(0, this, [this, file] { RunGuarded([&] { DropScenario(file); }); });
}
