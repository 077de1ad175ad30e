#include "panels/SurfacePage.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "Cp1252.h"
#include "FragmentEdits.h"
#include "TBitmap.h"
#include "TEditorApplication.h"
#include "UnitDecors.h"
#include "UnitScene.h"
#include "document/TScenarioDocument.h"
#include "widgets/ListeIcone.h"
#include "widgets/Panel.h"

namespace {

// The colour a glyph's bottom-left pixel is given, which the button then
// draws transparent: red 74, green 218, blue 1 in 5-6-5.
constexpr uint16_t GlyphTransparent = (74 >> 3) << 11 | (218 >> 2) << 5 | (1 >> 3);

// Copies Source into the box [X1, X2) x [Y1, Y2) of Dest, nearest pixel,
// both bitmaps 16 bits a pixel; the box is clipped to Dest.
void StretchDraw(TBitmap& Dest, int X1, int Y1, int X2, int Y2, const TBitmap& Source)
{
    const int boxWidth = X2 - X1;
    const int boxHeight = Y2 - Y1;
    if (boxWidth <= 0 || boxHeight <= 0 || Source.Width() <= 0 || Source.Height() <= 0 ||
        Dest.BitsPerPixel() != 16 || Source.BitsPerPixel() != 16)
        return;
    const int left = std::max(X1, 0);
    const int right = std::min(X2, Dest.Width());
    for (int y = std::max(Y1, 0); y < std::min(Y2, Dest.Height()); ++y) {
        const int sy = int(int64_t(y - Y1) * Source.Height() / boxHeight);
        const auto* from = reinterpret_cast<const uint16_t*>(Source.ScanLine(sy));
        auto* to = reinterpret_cast<uint16_t*>(Dest.ScanLine(y));
        for (int x = left; x < right; ++x)
            to[x] = from[int64_t(x - X1) * Source.Width() / boxWidth];
    }
}

// The 16-bit bitmap's pixels seen as an image, without a copy.
QImage ImageOf(const TBitmap& Bitmap)
{
    if (Bitmap.Width() <= 0 || Bitmap.Height() <= 0 || Bitmap.BitsPerPixel() != 16 || Bitmap.BottomUp())
        return {};
    return QImage(Bitmap.ScanLine(0), Bitmap.Width(), Bitmap.Height(), qsizetype(Bitmap.RowBytes()),
                  QImage::Format_RGB16);
}

// A button glyph made from Bitmap: its pixels of the colour of its
// bottom-left pixel are transparent.
QPixmap Glyph(const TBitmap& Bitmap)
{
    QImage image = ImageOf(Bitmap).convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return {};
    const QRgb transparent = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == transparent)
                line[x] = 0;
    }
    return QPixmap::fromImage(image);
}

// A flat toggle button, as the page's tool and orientation buttons are.
QToolButton* SpeedButton(const char* Name, QWidget* Parent)
{
    auto* button = new QToolButton(Parent);
    button->setObjectName(QLatin1String(Name));
    button->setCheckable(true);
    button->setAutoRaise(true);
    return button;
}

// Draws the surface items of ListeSurface through the page.
class TSurfaceItemDelegate : public QStyledItemDelegate {
public:
    TSurfaceItemDelegate(TSurfacePage& Page, QObject* Parent) : QStyledItemDelegate(Parent), FPage(Page) {}

    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        Painter->save();
        RunGuarded([&] {
            FPage.ListeSurfaceDrawItem(*Painter, Index.row(), Option.rect, Option.state & QStyle::State_Selected);
        });
        Painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex&) const override
    {
        return {Option.rect.width(), FPage.ItemHeight()};
    }

private:
    TSurfacePage& FPage;
};

} // namespace

TSurfacePage::TSurfacePage(TScenarioDocument& Document, QWidget* Parent)
    : TMapPage(Parent), FDocument(Document),
      FTool(Document, FChoice, [this](const QString& Text) { emit StatusMessage(Text); }),
      FSelectionTool(Document, FChoice, [this](const QString& Text) { emit StatusMessage(Text); }),
      FRectangleTool(Document, FChoice, [this](const QString& Text) { emit StatusMessage(Text); }, FPictures),
      FStampTool(Document, FChoice, [this](const QString& Text) { emit StatusMessage(Text); }, FPictures)
{
    setObjectName(QStringLiteral("PageSurface"));
    FTextureImage.SetSize(142, 72);
    FButtonImage.SetSize(FTextureImage.Width() / 2, FTextureImage.Height() / 2);
    CreateWidgets();
    BindHandlers();
    ShowOrientation();
    ShowTool();
}

TSurfacePage::~TSurfacePage()
{
    // The lists go after the page: what they say while they go reaches nobody.
    for (QListWidget* list : {ListeGroupeSurface, ListeSurface}) {
        list->removeEventFilter(this);
        list->disconnect(this);
    }
}

void TSurfacePage::CreateWidgets()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    CreateToolBar();

    auto* lists = new QHBoxLayout;
    lists->setSpacing(2);
    ListeGroupeSurface = new QListWidget(this);
    ListeGroupeSurface->setObjectName(QStringLiteral("ListeGroupeSurface"));
    ListeSurface = new QListWidget(this);
    ListeSurface->setObjectName(QStringLiteral("ListeSurface"));
    ListeSurface->setFixedWidth(117);
    ListeSurface->setUniformItemSizes(true);
    // Several surfaces for the random mode; a click still selects one.
    ListeSurface->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lists->addWidget(ListeGroupeSurface, 1);
    lists->addWidget(ListeSurface);
    layout->addLayout(lists, 1);

    // Hidden while no surface is chosen.
    PanelTexture = NewPanel("PanelTexture", this, 0);
    PanelTexture->setFixedHeight(131);
    PanelTexture->hide();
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

void TSurfacePage::CreateToolBar()
{
    auto* toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    toolBar->setIconSize(QSize(TListeIcone::Size, TListeIcone::Size));
    auto* tools = new QButtonGroup(toolBar);
    tools->setExclusive(true);
    // Each tool with its caption, its letter over the map and what it does.
    const struct {
        QToolButton** Button;
        const char* Name;
        const char* Caption;
        const char* Hint;
        TListeIcone::TToolGlyph Glyph;
    } buttons[] = {
        {&IconeCrayon, "IconeCrayon", "Crayon", "Crayon (M) : peint la cellule cliquée, ou le tampon en main",
         TListeIcone::tgPencil},
        {&IconePeindre, "IconePeindre", "Peindre",
         "Peindre (B) : remplit la zone de même surface autour de la cellule cliquée", TListeIcone::tgBucket},
        {&IconePipette, "IconePipette", "Pipette", "Pipette (I) : reprend la surface et le sens d'une cellule",
         TListeIcone::tgPipette},
        {&IconeSelection, "IconeSelection", "Sélection",
         "Sélection (S) : sélectionne un rectangle de cellules ; Maj ajoute, Ctrl retire", TListeIcone::tgSelection},
        {&IconeRectangle, "IconeRectangle", "Rectangle", "Rectangle (R) : remplit le rectangle tiré de la surface choisie",
         TListeIcone::tgRectangle},
    };
    for (const auto& b : buttons) {
        QToolButton* button = SpeedButton(b.Name, toolBar);
        button->setText(QString::fromUtf8(b.Caption));
        button->setToolTip(QString::fromUtf8(b.Hint));
        button->setStatusTip(QString::fromUtf8(b.Hint));
        button->setIcon(TListeIcone::ToolGlyph(b.Glyph));
        // The captions would not fit beside each other.
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        tools->addButton(button);
        toolBar->addWidget(button);
        *b.Button = button;
    }
    toolBar->addSeparator();
    IconeCrayon->setChecked(true);

    // The modes, each on or off.
    IconeAleatoire = SpeedButton("IconeAleatoire", toolBar);
    IconeAleatoire->setText(QStringLiteral("Aléatoire"));
    IconeAleatoire->setIcon(TListeIcone::ToolGlyph(TListeIcone::tgRandom));
    IconeAleatoire->setToolTip(QStringLiteral("Aléatoire : le crayon, le rectangle et le seau peignent chaque cellule "
                                              "d'une des surfaces sélectionnées dans la liste (Ctrl+clic, Maj+clic)"));
    IconeMemeTexture = SpeedButton("IconeMemeTexture", toolBar);
    IconeMemeTexture->setText(QStringLiteral("Même texture"));
    IconeMemeTexture->setIcon(TListeIcone::ToolGlyph(TListeIcone::tgSameTexture));
    IconeMemeTexture->setToolTip(
        QStringLiteral("Même texture : le seau remplit la zone de même texture, quelle qu'en soit la surface"));
    for (QToolButton* mode : {IconeAleatoire, IconeMemeTexture}) {
        mode->setStatusTip(mode->toolTip());
        mode->setToolButtonStyle(Qt::ToolButtonIconOnly);
        toolBar->addWidget(mode);
    }
    toolBar->addSeparator();
    MenuUtiliserTampon = new QAction(TListeIcone::ToolGlyph(TListeIcone::tgStamp), QStringLiteral("Utiliser comme tampon"),
                                     this);
    MenuUtiliserTampon->setObjectName(QStringLiteral("MenuUtiliserTampon"));
    const QString stampHint = QStringLiteral("Utiliser comme tampon : le crayon peint les cellules sélectionnées "
                                             "d'un coup (X, Y : miroir ; Échap : crayon d'une cellule)");
    MenuUtiliserTampon->setToolTip(stampHint);
    MenuUtiliserTampon->setStatusTip(stampHint);
    MenuUtiliserTampon->setEnabled(false);
    toolBar->addAction(MenuUtiliserTampon);
    toolBar->widgetForAction(MenuUtiliserTampon)->setObjectName(QStringLiteral("IconeTampon"));
    layout()->addWidget(toolBar);
}

void TSurfacePage::BindHandlers()
{
    ListeSurface->setItemDelegate(new TSurfaceItemDelegate(*this, ListeSurface));
    auto guarded = [this](void (TSurfacePage::*Handler)()) {
        return [this, Handler] { RunGuarded([this, Handler] { (this->*Handler)(); }); };
    };
    connect(ListeGroupeSurface, &QListWidget::itemClicked, this, guarded(&TSurfacePage::ListeGroupeSurfaceClick));
    connect(ListeSurface, &QListWidget::itemClicked, this, guarded(&TSurfacePage::ListeSurfaceClick));
    // A selection moved with the keyboard counts as a click.
    connect(ListeGroupeSurface, &QListWidget::currentRowChanged, this, [this](int Row) {
        if (FKeyTarget == ListeGroupeSurface && Row >= 0)
            RunGuarded([this] { ListeGroupeSurfaceClick(); });
    });
    connect(ListeSurface, &QListWidget::currentRowChanged, this, [this](int Row) {
        if (FKeyTarget == ListeSurface && Row >= 0)
            RunGuarded([this] { ListeSurfaceClick(); });
    });
    ListeGroupeSurface->installEventFilter(this);
    ListeSurface->installEventFilter(this);
    for (QToolButton* button : {SB1, SB2, SB3, SB4})
        connect(button, &QToolButton::clicked, this, guarded(&TSurfacePage::SB1Click));
    const std::pair<QToolButton*, TSurfaceChoice::TTool> tools[] = {{IconeCrayon, TSurfaceChoice::Pencil},
                                                                    {IconePeindre, TSurfaceChoice::Bucket},
                                                                    {IconePipette, TSurfaceChoice::Pipette},
                                                                    {IconeSelection, TSurfaceChoice::Selection},
                                                                    {IconeRectangle, TSurfaceChoice::Rectangle}};
    for (const auto& [button, tool] : tools)
        connect(button, &QToolButton::toggled, this, [this, tool = tool](bool Down) {
            if (Down)
                FChoice.SetTool(tool);
        });

    connect(&FChoice, &TSurfaceChoice::GroupChanged, this, &TSurfacePage::ShowGroup);
    connect(&FChoice, &TSurfaceChoice::SurfaceChosen, this, &TSurfacePage::ShowSurface);
    connect(&FChoice, &TSurfaceChoice::OrientationChanged, this, &TSurfacePage::ShowOrientation);
    connect(&FChoice, &TSurfaceChoice::ToolChanged, this, &TSurfacePage::ShowTool);
    connect(&FChoice, &TSurfaceChoice::ModesChanged, this, &TSurfacePage::ShowModes);
    connect(IconeAleatoire, &QToolButton::toggled, &FChoice, &TSurfaceChoice::SetRandom);
    connect(IconeMemeTexture, &QToolButton::toggled, &FChoice, &TSurfaceChoice::SetSameTexture);
    connect(ListeSurface, &QListWidget::itemSelectionChanged, this, [this] {
        std::vector<int> surfaces;
        for (int row = 0; row < ListeSurface->count(); ++row)
            if (ListeSurface->item(row)->isSelected())
                surfaces.push_back(row + 1);
        FChoice.SetRandomSurfaces(std::move(surfaces));
    });
    connect(&FChoice, &TSurfaceChoice::StampChanged, this, [this] {
        emit ToolChanged(Tool());
        emit HandChanged();
        if (FChoice.Stamp())
            emit StatusMessage(HandText());
    });
    connect(MenuUtiliserTampon, &QAction::triggered, this, [this] { RunGuarded([this] { UseSelectionAsStamp(); }); });
    connect(&FDocument, &TScenarioDocument::CellSelectionChanged, this,
            [this] { MenuUtiliserTampon->setEnabled(!FDocument.CellSelection().Empty()); });
    // The pictures of previews belong to the library they were made from.
    connect(&FDocument, &TScenarioDocument::CurrentSceneChanged, this, [this] { FPictures.Clear(); });
    connect(&FDocument, &TScenarioDocument::LibraryLoaded, this, [this] { FPictures.Clear(); });
    connect(&FDocument, &TScenarioDocument::CurrentSceneChanged, this, &TSurfacePage::ListGroups);
    connect(&FDocument, &TScenarioDocument::LibraryLoaded, this, &TSurfacePage::ListGroups);
}

bool TSurfacePage::eventFilter(QObject* Watched, QEvent* Event)
{
    // The list handles the key right after this filter, within the same event.
    FKeyTarget = Event->type() == QEvent::KeyPress ? Watched : nullptr;
    return QObject::eventFilter(Watched, Event);
}

void TSurfacePage::SelectAll()
{
    const TObjetScene* scene = FDocument.CurrentScene();
    if (!scene)
        return;
    TCellSelection all(scene->Width, scene->Height);
    all.SelectAll();
    FDocument.SetCellSelection(std::move(all));
}

void TSurfacePage::ClearSelection()
{
    FDocument.ClearCellSelection();
}

TTexture* TSurfacePage::ChosenTexture() const
{
    const TObjetScene* scene = FDocument.CurrentScene();
    if (!scene || !scene->DecorsLibrary || FChoice.Group() < 0)
        return nullptr;
    return scene->DecorsLibrary->TextureByIndex(FChoice.Group());
}

void TSurfacePage::ListGroups(TObjetScene* Scene)
{
    // The orientation buttons would show a surface of another library.
    PanelTexture->hide();
    ListeGroupeSurface->clear();
    ListeSurface->clear();
    if (Scene && Scene->DecorsLibrary)
        for (int i = 0; i < Scene->DecorsLibrary->TextureCount(); ++i)
            ListeGroupeSurface->addItem(FromCp1252(Scene->DecorsLibrary->TextureByIndex(i)->FName));
    FChoice.SetGroup(-1);
    FChoice.ChooseSurface(Scene ? -1 : 0);
}

void TSurfacePage::ListeGroupeSurfaceClick()
{
    FChoice.SetGroup(ListeGroupeSurface->currentRow());
}

void TSurfacePage::ShowGroup()
{
    if (ListeGroupeSurface->currentRow() != FChoice.Group())
        ListeGroupeSurface->setCurrentRow(FChoice.Group());
    PanelTexture->hide();
    ListeSurface->clear();
    TTexture* texture = ChosenTexture();
    if (!texture)
        return;

    // Surfaces of any size are shown at their own half size.
    const int width = texture->FWidth / 2;
    const int height = texture->FHeight / 2;
    FItemHeight = height + 8;
    FSurfaceStrip.SetSize(width, texture->FFrameCount * height);
    if (FTextureImage.Width() != texture->FWidth || FTextureImage.Height() != texture->FHeight)
        FTextureImage.SetSize(texture->FWidth, texture->FHeight);
    for (int i = 0; i < texture->FFrameCount; ++i) {
        texture->Draw(&FTextureImage, 0, 0, uint16_t(i), true, true);
        // The band's last row stays undrawn, a line between the items.
        StretchDraw(FSurfaceStrip, 0, height * i, width, height * (i + 1) - 1, FTextureImage);
        ListeSurface->addItem(QString());
    }
}

void TSurfacePage::ListeSurfaceDrawItem(QPainter& Canvas, int Index, const QRect& Rect, bool Selected)
{
    if (!FDocument.CurrentScene())
        return;
    const QPalette& palette = ListeSurface->palette();
    Canvas.fillRect(Rect, Selected ? palette.highlight() : palette.base());
    const TTexture* texture = ChosenTexture();
    if (!texture)
        return;
    const int width = texture->FWidth / 2;
    const int height = texture->FHeight / 2;
    Canvas.setPen(Selected ? palette.highlightedText().color() : palette.text().color());
    Canvas.drawText(QRect(2, height / 2 + Rect.top() - 5, 18, Canvas.fontMetrics().height()),
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, QString::number(Index));
    const QImage strip = ImageOf(FSurfaceStrip);
    if (!strip.isNull() && Index >= 0 && (Index + 1) * height <= strip.height())
        Canvas.drawImage(QRect(20, Rect.top() + 4, width, height), strip, QRect(0, Index * height, width, height));
}

void TSurfacePage::ListeSurfaceClick()
{
    // The pencil paints the surface clicked, not the stamp in hand.
    FChoice.DropStamp();
    FChoice.SetOrientation(true, true);
    FChoice.ChooseSurface(ListeSurface->currentRow() + 1);
}

void TSurfacePage::ShowSurface()
{
    const int row = FChoice.Surface() - 1;
    if (row < 0 || row >= ListeSurface->count()) {
        ListeSurface->setCurrentRow(-1);
        ListeSurface->clearSelection();
    } else if (ListeSurface->currentRow() != row) {
        ListeSurface->setCurrentRow(row);
    }
    TTexture* texture = ChosenTexture();
    if (!texture || FChoice.Surface() < 1 || FChoice.Surface() > texture->FFrameCount) {
        // No surface: the buttons would show another one.
        PanelTexture->hide();
        return;
    }

    const uint16_t frame = uint16_t(FChoice.Surface() - 1);
    const struct {
        QToolButton* Button;
        bool LeftToRight, TopToBottom;
    } orientations[] = {{SB1, true, true}, {SB2, false, true}, {SB3, false, false}, {SB4, true, false}};
    for (const auto& o : orientations) {
        texture->Draw(&FTextureImage, 0, 0, frame, o.LeftToRight, o.TopToBottom);
        StretchDraw(FButtonImage, 0, 0, FButtonImage.Width(), FButtonImage.Height(), FTextureImage);
        FButtonImage.SetPixel(0, FButtonImage.Height() - 1, GlyphTransparent);
        o.Button->setIcon(QIcon(Glyph(FButtonImage)));
    }
    PanelTexture->show();
}

void TSurfacePage::SB1Click()
{
    FChoice.SetOrientation(SB1->isChecked() || SB4->isChecked(), SB1->isChecked() || SB2->isChecked());
}

void TSurfacePage::ShowOrientation()
{
    const bool leftToRight = FChoice.LeftToRight();
    const bool topToBottom = FChoice.TopToBottom();
    QToolButton* down = leftToRight ? (topToBottom ? SB1 : SB4) : (topToBottom ? SB2 : SB3);
    down->setChecked(true);
    FlipH->setChecked(leftToRight);
    FlipV->setChecked(topToBottom);
}

QList<QWidget*> TSurfacePage::MapKeyWidgets()
{
    return {ListeGroupeSurface, ListeSurface};
}

void TSurfacePage::UseAsStamp(const TSceneFragment& Fragment)
{
    FChoice.SetStamp(Fragment);
}

void TSurfacePage::UseSelectionAsStamp()
{
    const TObjetScene* scene = FDocument.CurrentScene();
    if (!scene || FDocument.CellSelection().Empty())
        return;
    FChoice.SetStamp(CopyFragment(*scene, FDocument.CellSelection()));
    // The selection said what to take; kept, it would keep the stamp on itself.
    FDocument.ClearCellSelection();
    FChoice.SetTool(TSurfaceChoice::Pencil);
}

QString TSurfacePage::HandText() const
{
    const TSceneFragment* stamp = FChoice.Stamp();
    if (!stamp)
        return {};
    // The orientations named as the cell readout names them.
    const bool x = FChoice.StampFlippedX(), y = FChoice.StampFlippedY();
    const QString flip = x && y ? QStringLiteral(", demi-tour")
                         : x    ? QStringLiteral(", miroir gauche-droite")
                         : y    ? QStringLiteral(", miroir haut-bas")
                                : QString();
    return QStringLiteral("Tampon du crayon : %1 x %2%3 (X, Y : miroir ; Échap : crayon d'une cellule)")
        .arg(stamp->Width)
        .arg(stamp->Height)
        .arg(flip);
}

TMapTool* TSurfacePage::Tool()
{
    if (FChoice.Tool() == TSurfaceChoice::Pencil && FChoice.Stamp())
        return &FStampTool;
    switch (FChoice.Tool()) {
    case TSurfaceChoice::Selection:
        return &FSelectionTool;
    case TSurfaceChoice::Rectangle:
        return &FRectangleTool;
    default:
        return &FTool;
    }
}

void TSurfacePage::ShowTool()
{
    QToolButton* tools[] = {IconeCrayon, IconePeindre, IconePipette, IconeSelection, IconeRectangle};
    tools[FChoice.Tool()]->setChecked(true);
    ShowModes();
    emit ToolChanged(Tool());
}

void TSurfacePage::ShowModes()
{
    IconeAleatoire->setChecked(FChoice.Random());
    IconeMemeTexture->setChecked(FChoice.SameTexture());
    // The same-texture fill is the bucket's.
    IconeMemeTexture->setEnabled(FChoice.Tool() == TSurfaceChoice::Bucket);
}

QString TSurfacePage::MapHint() const
{
    return QStringLiteral("Clic ou glissé : peindre avec l'outil choisi (M crayon, B peindre, I pipette, S sélection, R rectangle) ; clic droit : vider les cases");
}
