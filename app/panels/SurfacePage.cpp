#include "panels/SurfacePage.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QToolButton>

#include "Cp1252.h"
#include "map/SurfaceChoice.h"
#include "TBitmap.h"
#include "TEditorApplication.h"
#include "document/TScenarioDocument.h"
#include "UnitDecors.h"
#include "UnitScene.h"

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

TSurfacePage::TSurfacePage(TScenarioDocument& Document, TSurfaceChoice& Choice, const TWidgets& Widgets,
                           QObject* Parent)
    : QObject(Parent), FDocument(Document), FChoice(Choice), FW(Widgets)
{
    FTextureImage.SetSize(142, 72);
    FButtonImage.SetSize(FTextureImage.Width() / 2, FTextureImage.Height() / 2);

    FW.ListeSurface->setItemDelegate(new TSurfaceItemDelegate(*this, FW.ListeSurface));
    auto guarded = [this](void (TSurfacePage::*Handler)()) {
        return [this, Handler] { RunGuarded([this, Handler] { (this->*Handler)(); }); };
    };
    connect(FW.ListeGroupeSurface, &QListWidget::itemClicked, this, guarded(&TSurfacePage::ListeGroupeSurfaceClick));
    connect(FW.ListeSurface, &QListWidget::itemClicked, this, guarded(&TSurfacePage::ListeSurfaceClick));
    // A selection moved with the keyboard counts as a click.
    connect(FW.ListeGroupeSurface, &QListWidget::currentRowChanged, this, [this](int Row) {
        if (FKeyTarget == FW.ListeGroupeSurface && Row >= 0)
            RunGuarded([this] { ListeGroupeSurfaceClick(); });
    });
    connect(FW.ListeSurface, &QListWidget::currentRowChanged, this, [this](int Row) {
        if (FKeyTarget == FW.ListeSurface && Row >= 0)
            RunGuarded([this] { ListeSurfaceClick(); });
    });
    FW.ListeGroupeSurface->installEventFilter(this);
    FW.ListeSurface->installEventFilter(this);
    for (QToolButton* button : {FW.SB1, FW.SB2, FW.SB3, FW.SB4})
        connect(button, &QToolButton::clicked, this, guarded(&TSurfacePage::SB1Click));
    const std::pair<QToolButton*, TSurfaceChoice::TTool> tools[] = {{FW.IconeCrayon, TSurfaceChoice::Pencil},
                                                                    {FW.IconePeindre, TSurfaceChoice::Bucket},
                                                                    {FW.IconePipette, TSurfaceChoice::Pipette}};
    for (const auto& [button, tool] : tools)
        connect(button, &QToolButton::toggled, this, [this, tool = tool](bool Down) {
            if (Down)
                FChoice.SetTool(tool);
        });

    connect(&FChoice, &TSurfaceChoice::GroupChanged, this, &TSurfacePage::ShowGroup);
    connect(&FChoice, &TSurfaceChoice::SurfaceChosen, this, &TSurfacePage::ShowSurface);
    connect(&FChoice, &TSurfaceChoice::OrientationChanged, this, &TSurfacePage::ShowOrientation);
    connect(&FChoice, &TSurfaceChoice::ToolChanged, this, &TSurfacePage::ShowTool);
    connect(&FDocument, &TScenarioDocument::CurrentSceneChanged, this, &TSurfacePage::ListGroups);
    connect(&FDocument, &TScenarioDocument::LibraryLoaded, this, &TSurfacePage::ListGroups);
    ShowOrientation();
    ShowTool();
}

bool TSurfacePage::eventFilter(QObject* Watched, QEvent* Event)
{
    // The list handles the key right after this filter, within the same event.
    FKeyTarget = Event->type() == QEvent::KeyPress ? Watched : nullptr;
    return QObject::eventFilter(Watched, Event);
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
    FW.PanelTexture->hide();
    FW.ListeGroupeSurface->clear();
    FW.ListeSurface->clear();
    if (Scene && Scene->DecorsLibrary)
        for (int i = 0; i < Scene->DecorsLibrary->TextureCount(); ++i)
            FW.ListeGroupeSurface->addItem(FromCp1252(Scene->DecorsLibrary->TextureByIndex(i)->FName));
    FChoice.SetGroup(-1);
    FChoice.ChooseSurface(Scene ? -1 : 0);
}

void TSurfacePage::ListeGroupeSurfaceClick()
{
    FChoice.SetGroup(FW.ListeGroupeSurface->currentRow());
}

void TSurfacePage::ShowGroup()
{
    if (FW.ListeGroupeSurface->currentRow() != FChoice.Group())
        FW.ListeGroupeSurface->setCurrentRow(FChoice.Group());
    FW.PanelTexture->hide();
    FW.ListeSurface->clear();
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
        FW.ListeSurface->addItem(QString());
    }
}

void TSurfacePage::ListeSurfaceDrawItem(QPainter& Canvas, int Index, const QRect& Rect, bool Selected)
{
    if (!FDocument.CurrentScene())
        return;
    const QPalette& palette = FW.ListeSurface->palette();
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
    FChoice.SetOrientation(true, true);
    FChoice.ChooseSurface(FW.ListeSurface->currentRow() + 1);
}

void TSurfacePage::ShowSurface()
{
    const int row = FChoice.Surface() - 1;
    if (row < 0 || row >= FW.ListeSurface->count()) {
        FW.ListeSurface->setCurrentRow(-1);
        FW.ListeSurface->clearSelection();
    } else if (FW.ListeSurface->currentRow() != row) {
        FW.ListeSurface->setCurrentRow(row);
    }
    TTexture* texture = ChosenTexture();
    if (!texture || FChoice.Surface() < 1 || FChoice.Surface() > texture->FFrameCount) {
        // No surface: the buttons would show another one.
        FW.PanelTexture->hide();
        return;
    }

    const uint16_t frame = uint16_t(FChoice.Surface() - 1);
    const struct {
        QToolButton* Button;
        bool LeftToRight, TopToBottom;
    } orientations[] = {{FW.SB1, true, true}, {FW.SB2, false, true}, {FW.SB3, false, false}, {FW.SB4, true, false}};
    for (const auto& o : orientations) {
        texture->Draw(&FTextureImage, 0, 0, frame, o.LeftToRight, o.TopToBottom);
        StretchDraw(FButtonImage, 0, 0, FButtonImage.Width(), FButtonImage.Height(), FTextureImage);
        FButtonImage.SetPixel(0, FButtonImage.Height() - 1, GlyphTransparent);
        o.Button->setIcon(QIcon(Glyph(FButtonImage)));
    }
    FW.PanelTexture->show();
}

void TSurfacePage::SB1Click()
{
    FChoice.SetOrientation(FW.SB1->isChecked() || FW.SB4->isChecked(), FW.SB1->isChecked() || FW.SB2->isChecked());
}

void TSurfacePage::ShowOrientation()
{
    const bool leftToRight = FChoice.LeftToRight();
    const bool topToBottom = FChoice.TopToBottom();
    QToolButton* down = leftToRight ? (topToBottom ? FW.SB1 : FW.SB4) : (topToBottom ? FW.SB2 : FW.SB3);
    down->setChecked(true);
    FW.FlipH->setChecked(leftToRight);
    FW.FlipV->setChecked(topToBottom);
}

void TSurfacePage::ShowTool()
{
    QToolButton* tools[] = {FW.IconeCrayon, FW.IconePeindre, FW.IconePipette};
    tools[FChoice.Tool()]->setChecked(true);
}
