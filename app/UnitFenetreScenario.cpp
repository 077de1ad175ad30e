#include "UnitFenetreScenario.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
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
#include <QPainter>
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

#include "Cp1252.h"
#include "ActionPlacement.h"
#include "ActionsPanel.h"
#include "DecorsPlacement.h"
#include "ListControls.h"
#include "ObjetDecorsTree.h"
#include "SoundPlacement.h"
#include "SoundsPanel.h"
#include "SurfacePage.h"
#include "RecordErrors.h"
#include "TEditorApplication.h"
#include "TIniFile.h"
#include "TLabeledEdit.h"
#include "ToolPageLists.h"
#include "TUpDown.h"
#include "UnitDecors.h"
#include "UnitFenetreEditionAction.h"
#include "UnitFenetreEditionBruitage.h"
#include "UnitFenetreEditionScenario.h"
#include "UnitFenetreEditionScene.h"
#include "UnitScene.h"

namespace {

constexpr uint16_t White = 0xFFFF;

// The name the model opens a file by.
std::string NativePath(const QString& FileName)
{
    return QFile::encodeName(FileName).toStdString();
}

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

QToolButton* SpeedButton(const char* Name, QWidget* Parent)
{
    auto* button = new QToolButton(Parent);
    button->setObjectName(QLatin1String(Name));
    button->setCheckable(true);
    button->setAutoRaise(true);
    return button;
}

} // namespace

QString ExtractFileName(const QString& Path)
{
    const qsizetype slash = std::max(Path.lastIndexOf(QLatin1Char('/')), Path.lastIndexOf(QLatin1Char('\\')));
    return Path.mid(slash + 1);
}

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

    FenetreOuvrir.Kind = TFileDialog::fdOpen;
    FenetreOuvrir.Title = QStringLiteral("Ouvrir un fichier scénario");
    FenetreSauver.Kind = TFileDialog::fdSave;
    FenetreSauver.Title = QStringLiteral("Enregistrer sous");
    FenetreSauver.DefaultExt = QStringLiteral("sco");
    FenetreSauver.Filter = QStringLiteral("Fichier scénario|*.sco");

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(70);

    resize(780, 612);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    BindHandlers();
    FormCreate();

    FenetreEditionScene = new TFenetreEditionScene(this);
    FenetreEditionAction = new TFenetreEditionAction(this);
    FenetreEditionBruitage = new TFenetreEditionBruitage(this);
    FenetreEditionScenario = new TFenetreEditionScenario(this);
    for (QDialog* dialog : std::initializer_list<QDialog*>{FenetreEditionScene, FenetreEditionAction,
                                                            FenetreEditionBruitage, FenetreEditionScenario})
        dialog->setFont(font);
    CreatePlacementTools();
    CreatePanels();
}

TFenetreScenario::~TFenetreScenario()
{
    Timer->stop();
    // The lists point into the scenario, which goes first.
    ClearToolPages();
    ListeScene->clear();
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

    Edition1 = MenuPrincipale->addMenu(QStringLiteral("&Edition"));
    Edition1->setObjectName(QStringLiteral("Edition1"));
    MenuSpprimerObjetDecorsIsoles = MenuItem(Edition1, "MenuSpprimerObjetDecorsIsoles",
                                             QStringLiteral("Supprimer tous les objets décors isolés"));
    N4 = MenuSeparator(Edition1, "N4");
    MenuParametre = MenuItem(Edition1, "MenuParametre", QStringLiteral("Paramètres..."));

    Affichage1 = MenuPrincipale->addMenu(QStringLiteral("&Affichage"));
    Affichage1->setObjectName(QStringLiteral("Affichage1"));
    MenuAfficherGrille =
        MenuItem(Affichage1, "MenuAfficherGrille", QStringLiteral("Afficher la grille"), Qt::CTRL | Qt::Key_G);
    MenuAfficherGrille->setCheckable(true);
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
    const int widths[] = {50, 145, 80, 90};
    for (int i = 0; i < 4; ++i)
        ListeScene->setColumnWidth(i, widths[i]);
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
    StatusBibliotheque = new QLabel(StatusBar);
    StatusBibliotheque->setObjectName(QStringLiteral("StatusBibliotheque"));
    StatusBar->addPermanentWidget(StatusBibliotheque);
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

void TFenetreScenario::BindHandlers()
{
    connect(MenuNouveau, &QAction::triggered, this, Guarded(&TFenetreScenario::MenuNouveauClick));
    connect(MenuCharger, &QAction::triggered, this, Guarded(&TFenetreScenario::MenuChargerClick));
    connect(ToolButton1, &QAction::triggered, this, Guarded(&TFenetreScenario::MenuChargerClick));
    connect(MenuSauver, &QAction::triggered, this, Guarded(&TFenetreScenario::MenuEnregistrerClick));
    connect(ToolButton2, &QAction::triggered, this, Guarded(&TFenetreScenario::MenuEnregistrerClick));
    connect(MenuSauverSous, &QAction::triggered, this, Guarded(&TFenetreScenario::MenuEnregistrerSousClick));
    connect(MenuProprietes, &QAction::triggered, this, Guarded(&TFenetreScenario::MenuProprietesClick));
    connect(MenuQuitter, &QAction::triggered, this, Guarded(&TFenetreScenario::MenuQuitterClick));
    for (QAction* item : MenuFile)
        connect(item, &QAction::triggered, this, [this, item] { RunGuarded([&] { MenuFile1Click(item); }); });
    connect(MenuParametre, &QAction::triggered, this, Guarded(&TFenetreScenario::MenuParametreClick));
    connect(MenuAfficherGrille, &QAction::triggered, this, Guarded(&TFenetreScenario::MenuAfficherGrilleClick));
    connect(IconeAnimation, &QAction::triggered, this, Guarded(&TFenetreScenario::IconeAnimationClick));

    ListeScene->OnClick = [this] { ListeSceneClick(); };
    ListeScene->OnDblClick = [this] { ListeSceneDblClick(); };
    ListeScene->OnKeyDown = [this](int Key, Qt::KeyboardModifiers Shift) { ListeSceneKeyDown(Key, Shift); };
    connect(ListeScene, &QTreeWidget::itemSelectionChanged, this, Guarded(&TFenetreScenario::UpdateSceneControls));
    connect(BoutonAjouterScene, &QPushButton::clicked, this, Guarded(&TFenetreScenario::BoutonAjouterSceneClick));
    connect(BoutonConnecterDecors, &QPushButton::clicked, this,
            Guarded(&TFenetreScenario::BoutonConnecterFichierDecorsClick));

    Zone->OnPaint = [this](QPainter& Canvas) { ZonePaint(Canvas); };
    Zone->OnResize = [this] { PanelZoneResize(); };
    Zone->OnMouseDown = [this](QObject* Sender, Qt::MouseButton Button, TShiftState Shift, int X, int Y) {
        ZoneMouseDown(Sender, Button, Shift, X, Y);
    };
    Zone->OnMouseMove = [this](QObject* Sender, TShiftState Shift, int X, int Y) {
        ZoneMouseMove(Sender, Shift, X, Y);
    };
    Zone->OnMouseUp = [this](QObject* Sender, Qt::MouseButton Button, TShiftState Shift, int X, int Y) {
        ZoneMouseUp(Sender, Button, Shift, X, Y);
    };
    Zone->OnDragOver = [this](QObject* Source, int X, int Y) { return ZoneDragOver(Source, X, Y); };
    Zone->OnDragDrop = [this](QObject* Source, int X, int Y) { ZoneDragDrop(Source, X, Y); };
    connect(ScrollHorizontal, &QScrollBar::valueChanged, this, Guarded(&TFenetreScenario::ScrollHorizontalChange));
    connect(ScrollVertical, &QScrollBar::valueChanged, this, Guarded(&TFenetreScenario::ScrollHorizontalChange));
    connect(Onglet, &QTabWidget::currentChanged, this, Guarded(&TFenetreScenario::OngletChange));
    connect(Timer, &QTimer::timeout, this, Guarded(&TFenetreScenario::TimerTimer));
}

void TFenetreScenario::FormCreate()
{
    FScenario = std::make_unique<TObjetScenario>();
    FSurfaceStrip = TBitmap(TPixelFormat::pf16bit);
    FTextureImage = TBitmap(TPixelFormat::pf16bit);
    FTextureImage.SetSize(142, 72);
    FButtonImage = TBitmap(TPixelFormat::pf16bit);
    FButtonImage.SetSize(FTextureImage.Width() / 2, FTextureImage.Height() / 2);

    FBaseCaption = windowTitle();
    FFileName.clear();
    UpdateCaption();
    UpdateSceneControls();

    PanelEditeurTerrain->hide();
    Onglet->setCurrentIndex(0);

    FMouseMoveHandler = nullptr;
    FSurface = 0;
    FSurfaceGroup = -1;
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
}

// --- Caption, scene list state and the file commands

void TFenetreScenario::UpdateCaption()
{
    if (FFileName.isEmpty())
        setWindowTitle(FBaseCaption);
    else
        setWindowTitle(FBaseCaption + QStringLiteral(" [") + ExtractFileName(FFileName) + QStringLiteral("]"));
}

void TFenetreScenario::UpdateSceneControls()
{
    BoutonConnecterDecors->setEnabled(SelectedNode(ListeScene) != nullptr);
    if (FScene)
        TitreEditeurTerrain->setText(FromCp1252(FScene->Code + " - " + FScene->Caption));
    else
        StatusBibliotheque->clear();
}

TModalResult TFenetreScenario::AskSaveChanges()
{
    if (!FScenario->IsModified())
        return TModalResult::Yes;
    const TModalResult answer =
        UserDialogs().Confirm(this, QStringLiteral("Enregistrer les modifications ?"), TConfirmButtons::YesNoCancel);
    switch (answer) {
    case TModalResult::Yes:
        // A save dialog cancelled for an untitled scenario leaves the work
        // unsaved, so the command that asked does not go on.
        MenuEnregistrerClick();
        return FScenario->IsModified() ? TModalResult::Cancel : TModalResult::Yes;
    case TModalResult::No:
        return TModalResult::Yes;
    default:
        return answer;
    }
}

void TFenetreScenario::ClearToolPages()
{
    ArbreObjetDecors->clear();
    ArbreDecors->clear();
    ListeAction->clear();
    ArbreBruitage->clear();
    ListeGroupeSurface->clear();
    ListeSurface->clear();
}

void TFenetreScenario::CloseScenario()
{
    FFileName.clear();
    FScene = nullptr;
    FMouseMoveHandler = nullptr;
    PanelEditeurTerrain->hide();
    ClearToolPages();
    FScenario->Clear();
    ListeScene->clear();
    UpdateSceneControls();
}

void TFenetreScenario::OpenScenario(const QString& FileName)
{
    if (AskSaveChanges() != TModalResult::Yes)
        return;
    CloseScenario();
    FFileName = FileName;
    UpdateCaption();

    // A file that is not a scenario, or that breaks off, leaves the window
    // empty and untitled, so that a later save cannot write over it.
    bool loaded = false;
    try {
        loaded = FScenario->LoadFromFile(NativePath(FFileName));
    } catch (...) {
        CloseScenario();
        UpdateCaption();
        throw;
    }
    if (!loaded) {
        CloseScenario();
        UpdateCaption();
        const QString message = QFileInfo::exists(FileName)
                                    ? QStringLiteral("Le fichier \"%1\" n'est pas un fichier scénario.")
                                    : QStringLiteral("Le fichier \"%1\" est introuvable.");
        UserDialogs().ShowMessage(this, message.arg(FileName));
        return;
    }

    for (int i = 0; i < FScenario->SceneCount(); ++i)
        FillSceneItem(new QTreeWidgetItem(ListeScene), FScenario->GetScene(i));
}

void TFenetreScenario::FillSceneItem(QTreeWidgetItem* Item, TObjetScene* Scene)
{
    Item->setText(0, FromCp1252(Scene->Code));
    Item->setText(1, FromCp1252(Scene->Caption));
    Item->setText(2, FromCp1252(Scene->DecorsFile));
    Item->setText(3, QStringLiteral("%1-%2").arg(Scene->StartX).arg(Scene->StartY));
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

void TFenetreScenario::MenuEnregistrerClick()
{
    if (FFileName.isEmpty()) {
        MenuEnregistrerSousClick();
        return;
    }
    // One backup generation: the file as it was before this save. The new
    // file is complete on disk before either file is touched, so a failed
    // save leaves the file and its ".bak" as they were.
    const std::string path = NativePath(FFileName);
    if (!FScenario->SaveWithBackup(path))
        throw EInOutError("Cannot save \"" + path + "\": a record file is already open", TErrorKind::InputOutput, path);
}

void TFenetreScenario::MenuEnregistrerSousClick()
{
    FenetreSauver.FileName = FFileName;
    if (!FenetreSauver.Execute(this))
        return;
    FFileName = FenetreSauver.FileName;
    UpdateCaption();
    MenuEnregistrerClick();
}

void TFenetreScenario::MenuQuitterClick()
{
    if (AskSaveChanges() == TModalResult::Yes)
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

// --- Scenario properties

void TFenetreScenario::EditScenarioProperties()
{
    TFenetreEditionScenario& dialog = *FenetreEditionScenario;
    dialog.Libelle->setText(FromCp1252(FScenario->Title));
    dialog.MusiquePrincipale->setText(FromCp1252(FScenario->MainMusic));
    if (UserDialogs().ExecDialog(dialog) != TModalResult::Ok)
        return;
    const std::string title = ToCp1252(dialog.Libelle->text());
    const std::string music = ToCp1252(dialog.MusiquePrincipale->text());
    if (title == FScenario->Title && music == FScenario->MainMusic)
        return;
    FScenario->Title = title;
    FScenario->MainMusic = music;
    FScenario->Modified = true;
}

void TFenetreScenario::MenuProprietesClick()
{
    EditScenarioProperties();
}

void TFenetreScenario::MenuParametreClick()
{
    EditScenarioProperties();
}

// --- Scene list

TObjetScene* TFenetreScenario::SelectedScene() const
{
    QTreeWidgetItem* row = SelectedNode(ListeScene);
    return row ? FScenario->GetScene(ListeScene->indexOfTopLevelItem(row)) : nullptr;
}

void TFenetreScenario::ListeSceneClick()
{
    SelectScene();
    UpdateSceneControls();
}

void TFenetreScenario::SelectScene()
{
    TObjetScene* scene = SelectedScene();
    if (!scene || scene == FScene)
        return;
    if (FScene && FScene->DecorsLibrary)
        FScene->FreeDecorsLibrary();
    FScene = scene;
    LoadSceneLibrary();
    FillObjectTree(ArbreObjetDecors, FScene);
    FillSoundTree(ArbreBruitage, FScene);
    FillActionList();
    FMapBuffer.Bitmap.Fill(White);
    ScrollHorizontal->setValue(0);
    ScrollVertical->setValue(0);
    PanelEditeurTerrain->show();
    PanelZoneResize();
    ZonePaint();
}

void TFenetreScenario::LoadSceneLibrary()
{
    const bool loaded = FScene->LoadDecorsLibrary();
    if (loaded)
        StatusBibliotheque->clear();
    else if (FScene->DecorsFile.empty())
        StatusBibliotheque->setText(QStringLiteral("Aucune bibliothèque de décors pour cette scène"));
    else
        StatusBibliotheque->setText(
            QStringLiteral("Bibliothèque de décors introuvable : %1").arg(FromCp1252(FScene->DecorsFile)));
    FSurfaceGroup = -1;
    FSurface = -1;
    // The orientation buttons show a surface of the old library until one is chosen anew.
    PanelTexture->hide();
    ListeGroupeSurface->clear();
    ListeSurface->clear();
    ArbreDecors->clear();
    if (const TDecorsContainer* library = FScene->DecorsLibrary.get())
        for (int i = 0; i < library->TextureCount(); ++i)
            ListeGroupeSurface->addItem(FromCp1252(library->TextureByIndex(i)->FName));
    FillDecorsTree();
    ZonePaint();
}

void TFenetreScenario::BoutonAjouterSceneClick()
{
    // Every control starts at the new scene's defaults, so what the dialog
    // shows is what is created.
    TFenetreEditionScene& dialog = *FenetreEditionScene;
    dialog.Code->setText(QStringLiteral("?"));
    dialog.Libelle->clear();
    dialog.Musique->clear();
    dialog.Ambiance->clear();
    dialog.ActiveDefaut->setChecked(false);
    dialog.PositionX->setText(QStringLiteral("1"));
    dialog.PositionY->setText(QStringLiteral("1"));
    dialog.Direction->setText(QStringLiteral("0"));
    dialog.LargeurScene->SetPosition(80);
    dialog.HauteurScene->SetPosition(60);
    if (UserDialogs().ExecDialog(dialog) != TModalResult::Ok)
        return;

    // The numbers are converted before anything is made: a bad one adds nothing.
    const int startX = StrToInt(dialog.PositionX->text());
    const int startY = StrToInt(dialog.PositionY->text());
    const int direction = StrToInt(dialog.Direction->text());
    TObjetScene* scene = FScenario->AddScene(ToCp1252(dialog.Code->text()), ToCp1252(dialog.Libelle->text()));
    scene->MusicFile = ToCp1252(dialog.Musique->text());
    scene->AmbianceFile = ToCp1252(dialog.Ambiance->text());
    scene->ActiveAtStart = dialog.ActiveDefaut->isChecked();
    scene->StartX = uint16_t(startX);
    scene->StartY = uint16_t(startY);
    scene->StartDirection = uint16_t(direction);
    scene->SetSize(uint16_t(dialog.LargeurScene->Position()), uint16_t(dialog.HauteurScene->Position()));

    auto* row = new QTreeWidgetItem(ListeScene);
    FillSceneItem(row, scene);
    ListeScene->setCurrentItem(row);
    ListeSceneClick();
}

void TFenetreScenario::ListeSceneDblClick()
{
    QTreeWidgetItem* row = SelectedNode(ListeScene);
    TObjetScene* scene = SelectedScene();
    if (!row || !scene)
        return;

    TFenetreEditionScene& dialog = *FenetreEditionScene;
    dialog.Code->setText(FromCp1252(scene->Code));
    dialog.Libelle->setText(FromCp1252(scene->Caption));
    dialog.PositionX->setText(QString::number(scene->StartX));
    dialog.PositionY->setText(QString::number(scene->StartY));
    dialog.Direction->setText(QString::number(scene->StartDirection));
    dialog.ActiveDefaut->setChecked(scene->ActiveAtStart);
    dialog.LargeurScene->SetPosition(scene->Width);
    dialog.HauteurScene->SetPosition(scene->Height);
    // The buttons hold 5 to 200; a file may give a size outside that range.
    const int shownWidth = dialog.LargeurScene->Position();
    const int shownHeight = dialog.HauteurScene->Position();
    dialog.Musique->setText(FromCp1252(scene->MusicFile));
    dialog.Ambiance->setText(FromCp1252(scene->AmbianceFile));
    if (UserDialogs().ExecDialog(dialog) != TModalResult::Ok)
        return;

    // The numbers are converted first: a bad one leaves the scene as it was.
    const int startX = StrToInt(dialog.PositionX->text());
    const int startY = StrToInt(dialog.PositionY->text());
    const int direction = StrToInt(dialog.Direction->text());
    scene->Code = ToCp1252(dialog.Code->text());
    scene->Caption = ToCp1252(dialog.Libelle->text());
    scene->ActiveAtStart = dialog.ActiveDefaut->isChecked();
    scene->StartX = uint16_t(startX);
    scene->StartY = uint16_t(startY);
    scene->StartDirection = uint16_t(direction);
    scene->MusicFile = ToCp1252(dialog.Musique->text());
    scene->AmbianceFile = ToCp1252(dialog.Ambiance->text());
    FScenario->Modified = true;

    FillSceneItem(row, scene);
    row->setSelected(true);
    UpdateSceneControls();
    // A size the user left as shown keeps the scene's own, so that a size
    // the buttons cannot show is not cut down by an edit of the texts.
    const int width = dialog.LargeurScene->Position();
    const int height = dialog.HauteurScene->Position();
    // A new size leaves no pixel of the old map outside the new one.
    if (scene->SetSize(uint16_t(width == shownWidth ? scene->Width : width),
                       uint16_t(height == shownHeight ? scene->Height : height)))
        FMapBuffer.Bitmap.Fill(White);
    PanelZoneResize();
    ZonePaint();
}

void TFenetreScenario::ListeSceneKeyDown(int Key, Qt::KeyboardModifiers)
{
    if (Key != Qt::Key_Delete || !FScene)
        return;
    const QString question =
        QStringLiteral("Confimez vous la suppression de la scéne \"%1\" ?").arg(FromCp1252(FScene->Caption));
    if (UserDialogs().Confirm(this, question, TConfirmButtons::YesNo) != TModalResult::Yes)
        return;

    // The window lets go of the scene before it is freed: removing its row
    // moves the list's selection, which runs the list's handlers.
    TObjetScene* scene = FScene;
    FScene = nullptr;
    FMouseMoveHandler = nullptr;
    PanelEditeurTerrain->hide();
    ClearToolPages();
    const int index = FScenario->RemoveScene(scene);
    delete ListeScene->takeTopLevelItem(index);
    FScenario->Modified = true;

    Onglet->setCurrentIndex(0);
    FSurface = 0;
    FSurfaceGroup = -1;
    UpdateSceneControls();
}

void TFenetreScenario::BoutonConnecterFichierDecorsClick()
{
    FenetreOuvrir.Filter = QStringLiteral("Fichier décors|*.dec");
    FenetreOuvrir.FileName.clear();
    if (!FenetreOuvrir.Execute(this))
        return;
    QTreeWidgetItem* row = SelectedNode(ListeScene);
    TObjetScene* scene = SelectedScene();
    if (!row || !scene)
        return;
    // Only the file name is kept: the library is opened from the working folder.
    scene->DecorsFile = ToCp1252(ExtractFileName(FenetreOuvrir.FileName));
    FScenario->Modified = true;
    FillSceneItem(row, scene);
    if (FScene)
        LoadSceneLibrary();
}

// --- Tool page lists

void TFenetreScenario::FillObjectTree(QTreeWidget* Tree, TObjetScene* Scene)
{
    ::FillObjectTree(Tree, *Scene, ListeIcone);
}

void TFenetreScenario::FillDecorsTree()
{
    if (FScene && FScene->DecorsLibrary)
        ::FillDecorsTree(ArbreDecors, *FScene->DecorsLibrary, ListeIcone);
}

void TFenetreScenario::FillActionList()
{
    ::FillActionList(ListeAction, *FScene);
}

void TFenetreScenario::FillSoundTree(QTreeWidget* Tree, TObjetScene* Scene)
{
    ::FillSoundTree(Tree, *Scene, ListeIcone);
}

// --- Map view

TToolPage TFenetreScenario::ActivePage() const
{
    switch (Onglet->currentIndex()) {
    case 1:
        return TToolPage::Decors;
    case 2:
        return TToolPage::Action;
    case 3:
        return TToolPage::Bruitage;
    default:
        return TToolPage::Surface;
    }
}

int TFenetreScenario::ScrollH() const
{
    return ScrollHorizontal->value();
}

int TFenetreScenario::ScrollV() const
{
    return ScrollVertical->value();
}

void TFenetreScenario::ZonePaint()
{
    if (FScene)
        Zone->update();
}

void TFenetreScenario::ZonePaint(QPainter& Canvas)
{
    if (!FScene)
        return;
    const int h = ScrollH();
    const int v = ScrollV();
    FMapBuffer.Render(*FScene, -h * FScenario->StepX, -v * FScenario->StepY);
    const TBitmap& buffer = FMapBuffer.Bitmap;
    if (buffer.Width() < Zone->width() || buffer.Height() < Zone->height())
        Canvas.fillRect(Zone->rect(), Qt::black);
    DrawBackBuffer(Canvas, buffer);
    DrawMarkers(Canvas, *FScene, ActivePage(), h, v);
    if (MenuAfficherGrille->isChecked())
        DrawGrid(Canvas, *FScene, ActivePage(), h, v, Zone->width(), Zone->height());
}

void TFenetreScenario::PanelZoneResize()
{
    if (!FScene)
        return;
    const int width = Zone->width();
    const int height = Zone->height();
    FMapBuffer.SetSize(std::clamp(width, 0, 0xFFFF), std::clamp(height, 0, 0xFFFF));
    // The bars bring a position beyond the new maximum back to it, which repaints.
    ScrollHorizontal->setMaximum(ScrollMaximum(FScene->Width, FScenario->CellWidth, FScenario->StepX, width));
    ScrollVertical->setMaximum(ScrollMaximum(FScene->Height, FScenario->CellHeight, FScenario->StepY, height));
}

void TFenetreScenario::ScrollHorizontalChange()
{
    ZonePaint();
}

void TFenetreScenario::TimerTimer()
{
    ZonePaint();
}

void TFenetreScenario::OngletChange()
{
    ZonePaint();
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
    ZonePaint();
}

void TFenetreScenario::ZoneMouseMove(QObject* Sender, TShiftState Shift, int X, int Y)
{
    const int mx = X + ScrollH() * FScenario->StepX;
    const int my = Y + ScrollV() * FScenario->StepY;
    StatusText->setText(PositionText(mx, my, FScenario->StepX, FScenario->StepY));
    if (FMouseMoveHandler)
        FMouseMoveHandler(Sender, Shift, mx, my);
}

void TFenetreScenario::ZoneMouseDown(QObject*, Qt::MouseButton Button, TShiftState Shift, int X, int Y)
{
    if (!FScene)
        return;
    const int mx = X + ScrollH() * FScenario->StepX;
    const int my = Y + ScrollV() * FScenario->StepY;
    switch (ActivePage()) {
    case TToolPage::Action:
        ActionMouseDown(Button, Shift, mx, my);
        break;
    case TToolPage::Surface:
        SurfaceMouseDown(Button, Shift, mx / FScenario->CellWidth, my / FScenario->CellHeight);
        break;
    case TToolPage::Decors:
        DecorsMouseDown(Button, Shift, mx, my);
        break;
    case TToolPage::Bruitage:
        SoundMouseDown(Button, Shift, mx, my);
        break;
    }
    ZonePaint();
}

void TFenetreScenario::ZoneMouseUp(QObject*, Qt::MouseButton, TShiftState, int, int)
{
    FMouseMoveHandler = nullptr;
}

// The page tools and the drops on the map are attached by their pages.

void TFenetreScenario::SurfaceMouseDown(Qt::MouseButton Button, TShiftState Shift, int Col, int Row)
{
    FSurfacePage->SurfaceMouseDown(Button, Shift, Col, Row);
}

void TFenetreScenario::DecorsMouseDown(Qt::MouseButton Button, TShiftState Shift, int X, int Y)
{
    FDecorsPlacement->DecorsMouseDown(Button, Shift, X, Y);
}

void TFenetreScenario::ActionMouseDown(Qt::MouseButton Button, TShiftState Shift, int X, int Y)
{
    FActionPlacement->ActionMouseDown(Button, Shift, X, Y);
}

void TFenetreScenario::SoundMouseDown(Qt::MouseButton Button, TShiftState Shift, int X, int Y)
{
    FSoundPlacement->SoundMouseDown(Button, Shift, X, Y);
}

bool TFenetreScenario::ZoneDragOver(QObject* Source, int, int)
{
    return FScene && FDecorsPlacement->ZoneDragOver(Source);
}

void TFenetreScenario::ZoneDragDrop(QObject* Source, int X, int Y)
{
    FDecorsPlacement->ZoneDragDrop(Source, X / FScenario->StepX + ScrollH(), Y / FScenario->StepY + ScrollV());
}

// --- Placing on the map and the decors object tree

void TFenetreScenario::CreatePlacementTools()
{
    auto repaint = [this] { ZonePaint(); };
    FDecorsPlacement = std::make_unique<TDecorsPlacement>(FScene, ArbreObjetDecors, ArbreDecors, ListeIcone,
                                                          FMouseMoveHandler, repaint);
    FActionPlacement = std::make_unique<TActionPlacement>(FScene, ListeAction, FMouseMoveHandler, FDragOffsetX,
                                                          FDragOffsetY, repaint);
    FSoundPlacement = std::make_unique<TSoundPlacement>(FScene, ArbreBruitage, ListeIcone, *FenetreEditionBruitage,
                                                        FMouseMoveHandler, repaint);
    FObjetDecorsTree = std::make_unique<TObjetDecorsTree>(FScene, ArbreObjetDecors, ListeIcone, repaint);

    TObjetDecorsTree* tree = FObjetDecorsTree.get();
    ArbreObjetDecors->OnKeyDown = [tree](int Key, Qt::KeyboardModifiers Shift) {
        tree->ArbreObjetDecorsKeyDown(Key, Shift);
    };
    ArbreObjetDecors->OnDblClick = [tree] { tree->ArbreObjetDecorsDblClick(); };
    connect(BoutonAjouterGroupeObjetDecors, &QPushButton::clicked, this,
            [tree] { RunGuarded([tree] { tree->BoutonAjouterGroupeObjetDecorsClick(); }); });
    connect(MenuSpprimerObjetDecorsIsoles, &QAction::triggered, this,
            Guarded(&TFenetreScenario::MenuSpprimerObjetDecorsIsolesClick));
}

void TFenetreScenario::MenuSpprimerObjetDecorsIsolesClick()
{
    FObjetDecorsTree->MenuSpprimerObjetDecorsIsolesClick();
}

// --- Surface page, action and sound panels

void TFenetreScenario::CreatePanels()
{
    auto repaint = [this] { ZonePaint(); };
    FSurfacePage = new TSurfacePage(*this);
    FActionsPanel = std::make_unique<TActionsPanel>(FScene, ListeAction, *FenetreEditionAction, repaint);
    FSoundsPanel = std::make_unique<TSoundsPanel>(FScene, ArbreBruitage, *FenetreEditionBruitage, repaint);
    ListeAction->OnDblClick = [this] { ListeActionDblClick(); };
    ListeAction->OnKeyDown = [this](int Key, Qt::KeyboardModifiers Shift) { ListeActionKeyDown(Key, Shift); };
    ArbreBruitage->OnDblClick = [this] { ArbreBruitageDblClick(); };
    ArbreBruitage->OnKeyDown = [this](int Key, Qt::KeyboardModifiers Shift) { ArbreBruitageKeyDown(Key, Shift); };
}

void TFenetreScenario::ListeGroupeSurfaceClick()
{
    FSurfacePage->ListeGroupeSurfaceClick();
}

void TFenetreScenario::ListeSurfaceClick()
{
    FSurfacePage->ListeSurfaceClick();
}

void TFenetreScenario::ListeSurfaceDrawItem(QPainter& Canvas, int Index, const QRect& Rect, bool Selected)
{
    FSurfacePage->ListeSurfaceDrawItem(Canvas, Index, Rect, Selected);
}

void TFenetreScenario::SB1Click()
{
    FSurfacePage->SB1Click();
}

void TFenetreScenario::ListeActionDblClick()
{
    FActionsPanel->ListeActionDblClick();
}

void TFenetreScenario::ListeActionKeyDown(int Key, Qt::KeyboardModifiers Shift)
{
    FActionsPanel->ListeActionKeyDown(Key, Shift);
}

void TFenetreScenario::ArbreBruitageDblClick()
{
    FSoundsPanel->ArbreBruitageDblClick();
}

void TFenetreScenario::ArbreBruitageKeyDown(int Key, Qt::KeyboardModifiers Shift)
{
    FSoundsPanel->ArbreBruitageKeyDown(Key, Shift);
}
