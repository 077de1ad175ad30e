#include "SurfacePage.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QToolButton>

#include "TerrainPainting.h"
#include "TBitmap.h"
#include "TEditorApplication.h"
#include "UnitDecors.h"
#include "UnitFenetreScenario.h"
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

TSurfacePage::TSurfacePage(TFenetreScenario& Window) : QObject(&Window), FWindow(Window)
{
    TFenetreScenario& w = FWindow;
    w.ListeSurface->setItemDelegate(new TSurfaceItemDelegate(*this, w.ListeSurface));
    QObject::connect(w.ListeGroupeSurface, &QListWidget::itemClicked, this,
                     [&w] { RunGuarded([&w] { w.ListeGroupeSurfaceClick(); }); });
    QObject::connect(w.ListeSurface, &QListWidget::itemClicked, this,
                     [&w] { RunGuarded([&w] { w.ListeSurfaceClick(); }); });
    // A selection moved with the keyboard counts as a click.
    QObject::connect(w.ListeGroupeSurface, &QListWidget::currentRowChanged, this, [this, &w](int Row) {
        if (FKeyTarget == w.ListeGroupeSurface && Row >= 0)
            RunGuarded([&w] { w.ListeGroupeSurfaceClick(); });
    });
    QObject::connect(w.ListeSurface, &QListWidget::currentRowChanged, this, [this, &w](int Row) {
        if (FKeyTarget == w.ListeSurface && Row >= 0)
            RunGuarded([&w] { w.ListeSurfaceClick(); });
    });
    w.ListeGroupeSurface->installEventFilter(this);
    w.ListeSurface->installEventFilter(this);
    for (QToolButton* button : {w.SB1, w.SB2, w.SB3, w.SB4})
        QObject::connect(button, &QToolButton::clicked, this, [&w] { RunGuarded([&w] { w.SB1Click(); }); });
}

bool TSurfacePage::eventFilter(QObject* Watched, QEvent* Event)
{
    // The list handles the key right after this filter, within the same event.
    FKeyTarget = Event->type() == QEvent::KeyPress ? Watched : nullptr;
    return QObject::eventFilter(Watched, Event);
}

TTexture* TSurfacePage::SelectedTexture() const
{
    const TFenetreScenario& w = FWindow;
    if (!w.FScene || !w.FScene->DecorsLibrary || w.FSurfaceGroup < 0)
        return nullptr;
    return w.FScene->DecorsLibrary->TextureByIndex(w.FSurfaceGroup);
}

void TSurfacePage::ListeGroupeSurfaceClick()
{
    TFenetreScenario& w = FWindow;
    const int index = w.ListeGroupeSurface->currentRow();
    if (index == w.FSurfaceGroup)
        return;
    w.PanelTexture->hide();
    w.FSurfaceGroup = index;
    w.ListeSurface->clear();
    TTexture* texture = SelectedTexture();
    if (!texture)
        return;

    // Surfaces of any size are shown at their own half size.
    const int width = texture->FWidth / 2;
    const int height = texture->FHeight / 2;
    FItemHeight = height + 8;
    w.FSurfaceStrip.SetSize(width, texture->FFrameCount * height);
    if (w.FTextureImage.Width() != texture->FWidth || w.FTextureImage.Height() != texture->FHeight)
        w.FTextureImage.SetSize(texture->FWidth, texture->FHeight);
    for (int i = 0; i < texture->FFrameCount; ++i) {
        texture->Draw(&w.FTextureImage, 0, 0, uint16_t(i), true, true);
        // The band's last row stays undrawn, a line between the items.
        StretchDraw(w.FSurfaceStrip, 0, height * i, width, height * (i + 1) - 1, w.FTextureImage);
        w.ListeSurface->addItem(QString());
    }
}

void TSurfacePage::ListeSurfaceDrawItem(QPainter& Canvas, int Index, const QRect& Rect, bool Selected)
{
    const TFenetreScenario& w = FWindow;
    if (!w.FScene)
        return;
    const QPalette& palette = w.ListeSurface->palette();
    Canvas.fillRect(Rect, Selected ? palette.highlight() : palette.base());
    const TTexture* texture = SelectedTexture();
    if (!texture)
        return;
    const int width = texture->FWidth / 2;
    const int height = texture->FHeight / 2;
    Canvas.setPen(Selected ? palette.highlightedText().color() : palette.text().color());
    Canvas.drawText(QRect(2, height / 2 + Rect.top() - 5, 18, Canvas.fontMetrics().height()),
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, QString::number(Index));
    const QImage strip = ImageOf(w.FSurfaceStrip);
    if (!strip.isNull() && Index >= 0 && (Index + 1) * height <= strip.height())
        Canvas.drawImage(QRect(20, Rect.top() + 4, width, height), strip, QRect(0, Index * height, width, height));
}

void TSurfacePage::ListeSurfaceClick()
{
    TFenetreScenario& w = FWindow;
    w.SB1->setChecked(true);
    SB1Click();
    w.FSurface = w.ListeSurface->currentRow() + 1;
    TTexture* texture = SelectedTexture();
    if (!texture || w.FSurface < 1 || w.FSurface > texture->FFrameCount) {
        // No surface: the buttons would show another one.
        w.PanelTexture->hide();
        return;
    }

    const uint16_t frame = uint16_t(w.FSurface - 1);
    const struct {
        QToolButton* Button;
        bool LeftToRight, TopToBottom;
    } orientations[] = {{w.SB1, true, true}, {w.SB2, false, true}, {w.SB3, false, false}, {w.SB4, true, false}};
    for (const auto& o : orientations) {
        texture->Draw(&w.FTextureImage, 0, 0, frame, o.LeftToRight, o.TopToBottom);
        StretchDraw(w.FButtonImage, 0, 0, w.FButtonImage.Width(), w.FButtonImage.Height(), w.FTextureImage);
        w.FButtonImage.SetPixel(0, w.FButtonImage.Height() - 1, GlyphTransparent);
        o.Button->setIcon(QIcon(Glyph(w.FButtonImage)));
    }
    w.PanelTexture->show();
}

void TSurfacePage::SB1Click()
{
    TFenetreScenario& w = FWindow;
    w.FlipH->setChecked(w.SB1->isChecked() || w.SB4->isChecked());
    w.FlipV->setChecked(w.SB1->isChecked() || w.SB2->isChecked());
}

bool TSurfacePage::PickCell(int Col, int Row)
{
    TFenetreScenario& w = FWindow;
    int group = -1;
    int surface = -1;
    bool leftToRight = false;
    bool topToBottom = false;
    w.FScene->GetCell(Col, Row, group, surface, leftToRight, topToBottom);
    if (group < 0 || !w.FScene->DecorsLibrary || !w.FScene->DecorsLibrary->TextureByIndex(group))
        return false;
    w.ListeGroupeSurface->setCurrentRow(group);
    w.ListeGroupeSurfaceClick();
    // A surface the group does not have leaves none selected.
    w.ListeSurface->setCurrentRow(surface - 1);
    w.ListeSurfaceClick();
    QToolButton* orientation = leftToRight ? (topToBottom ? w.SB1 : w.SB4) : (topToBottom ? w.SB2 : w.SB3);
    orientation->setChecked(true);
    w.SB1Click();
    w.IconeCrayon->setChecked(true);
    return true;
}

void TSurfacePage::SurfaceMouseDown(Qt::MouseButton Button, TShiftState, int Col, int Row)
{
    TFenetreScenario& w = FWindow;
    if (!w.FScene)
        return;
    TObjetScene& scene = *w.FScene;
    if (Button == Qt::RightButton) {
        if (scene.CellWord(Col, Row) != 0 && scene.SetCell(Col, Row, 0, 0, false, false))
            w.FScenario->Modified = true;
        return;
    }
    if (Button != Qt::LeftButton)
        return;

    if (w.IconePipette->isChecked() && !PickCell(Col, Row))
        return;
    // A selection that no cell word can hold paints nothing.
    if (w.FSurfaceGroup < 0 || w.FSurface < 1 || !IsStorableSurface(w.FSurfaceGroup, w.FSurface))
        return;
    if (w.IconePeindre->isChecked())
        FillArea(scene, Col, Row, w.FSurfaceGroup, w.FSurface);
    else if (w.IconeCrayon->isChecked())
        scene.SetCell(Col, Row, w.FSurfaceGroup, w.FSurface, w.FlipH->isChecked(), w.FlipV->isChecked());
    w.FScenario->Modified = true;
}
