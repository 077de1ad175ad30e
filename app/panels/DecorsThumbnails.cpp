#include "panels/DecorsThumbnails.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QHelpEvent>
#include <QImage>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "Cp1252.h"
#include "TBitmap.h"
#include "TScaledRenderer.h"
#include "UnitDecors.h"
#include "document/TScenarioDocument.h"
#include "widgets/ListControls.h"

namespace {

// A picture of Decors reduced Factor times, Size pixels, its box centred;
// transparent where it stays the background. The picture is drawn on black
// and on white: where an atom covers a pixel the two agree, where it blends
// their difference gives how much shows through.
QImage DecorsImage(const TDecors& Decors, int Factor, QSize Size, TReducedFrames& Frames)
{
    const TPixelBox box = DecorsPictureBox(Decors);
    const int w = (box.Right - box.Left + Factor - 1) / Factor, h = (box.Bottom - box.Top + Factor - 1) / Factor;
    const int x = (Size.width() - w) / 2, y = (Size.height() - h) / 2;
    TBitmap onBlack(TPixelFormat::pf16bit), onWhite(TPixelFormat::pf16bit);
    for (TBitmap* b : {&onBlack, &onWhite}) {
        b->SetSize(Size.width(), Size.height());
        b->Fill(b == &onBlack ? 0x0000 : 0xFFFF);
        DrawDecorsPicture(Decors, *b, Factor, x, y, Frames);
    }
    QImage image(Size, QImage::Format_ARGB32);
    for (int row = 0; row < Size.height(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int col = 0; col < Size.width(); ++col) {
            const uint32_t b = onBlack.Pixel(col, row), wh = onWhite.Pixel(col, row);
            // Green has six bits, the finest measure of what shows through.
            const int through = int((wh >> 5) & 63) - int((b >> 5) & 63);
            const int alpha = std::clamp(255 - through * 255 / 63, 0, 255);
            if (alpha == 0) {
                line[col] = 0;
                continue;
            }
            const auto undo = [alpha](int Value) { return std::min(255, Value * 255 / alpha); };
            const int r = int(b >> 11) * 255 / 31, g = int((b >> 5) & 63) * 255 / 63, bl = int(b & 31) * 255 / 31;
            line[col] = qRgba(undo(r), undo(g), undo(bl), alpha);
        }
    }
    return image;
}

QString DepthText(uint8_t Mode)
{
    switch (Mode) {
    case 0:
        return QStringLiteral("à plat, sous tous les autres");
    case 1:
        return QStringLiteral("en surplomb, sur tous les autres");
    default:
        return QStringLiteral("selon l'emprise");
    }
}

QString FootprintText(const TDecors& Decors)
{
    if (Decors.FDepthMode != 2)
        return QStringLiteral("aucune");
    return QStringLiteral("colonnes %1 à %2, rangées %3 à %4 (en pas)")
        .arg(Decors.FMinColumn)
        .arg(Decors.FMaxColumn)
        .arg(Decors.FMinRow)
        .arg(Decors.FMaxRow);
}

} // namespace

TDecorsThumbnails::TDecorsThumbnails(TScenarioDocument& Document, QObject* Parent) : QObject(Parent)
{
    connect(&Document, &TScenarioDocument::CurrentSceneChanged, this, &TDecorsThumbnails::Clear);
    connect(&Document, &TScenarioDocument::LibraryLoaded, this, &TDecorsThumbnails::Clear);
    connect(&Document, &TScenarioDocument::ScenarioReset, this, &TDecorsThumbnails::Clear);
}

const QIcon& TDecorsThumbnails::Icon(const TDecors& Decors)
{
    const auto found = FIcons.find(&Decors);
    if (found != FIcons.end())
        return found->second;
    QIcon icon;
    const TPixelBox box = DecorsPictureBox(Decors);
    if (!box.Empty()) {
        // In the screen's device pixels, sharp at any scale factor.
        const qreal ratio = std::max<qreal>(1, qApp->devicePixelRatio());
        const int side = int(std::ceil(Side * ratio));
        QPixmap picture = QPixmap::fromImage(DecorsImage(Decors, PictureReduction(box, side), QSize(side, side), FFrames));
        picture.setDevicePixelRatio(ratio);
        icon = QIcon(picture);
    }
    return FIcons.emplace(&Decors, std::move(icon)).first->second;
}

QString TDecorsThumbnails::ToolTip(const TDecors& Decors)
{
    QString picture;
    const TPixelBox box = DecorsPictureBox(Decors);
    if (!box.Empty()) {
        const int factor = PictureReduction(box, ToolTipSide);
        const QSize size((box.Right - box.Left + factor - 1) / factor, (box.Bottom - box.Top + factor - 1) / factor);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        DecorsImage(Decors, factor, size, FFrames).save(&buffer, "PNG");
        picture = QStringLiteral("<img src=\"data:image/png;base64,%1\"><br>").arg(QString::fromLatin1(png.toBase64()));
    }
    return QStringLiteral("<p style=\"white-space:pre\">%1<b>%2</b><br>Profondeur : %3<br>Emprise : %4</p>")
        .arg(picture, FromCp1252(Decors.FCode).toHtmlEscaped(), DepthText(Decors.FDepthMode), FootprintText(Decors));
}

void TDecorsThumbnails::Clear()
{
    FIcons.clear();
    FFrames.Clear();
    emit Cleared();
}

// --- TThumbnailDelegate

TThumbnailDelegate::TThumbnailDelegate(QObject* Parent) : QStyledItemDelegate(Parent) {}

void TThumbnailDelegate::ShowThumbnails(TDecorsThumbnails* Thumbnails, QAbstractItemView* View, TDecorsOf DecorsOf)
{
    FThumbnails = Thumbnails;
    FDecorsOf = std::move(DecorsOf);
    View->setIconSize(QSize(TDecorsThumbnails::Side, TDecorsThumbnails::Side));
    connect(Thumbnails, &TDecorsThumbnails::Cleared, View->viewport(), qOverload<>(&QWidget::update));
}

const TDecors* TThumbnailDelegate::DecorsAt(const QModelIndex& Index) const
{
    if (!FThumbnails || !FDecorsOf)
        return nullptr;
    const void* data = IndexData(Index);
    return data ? FDecorsOf(data) : nullptr;
}

void TThumbnailDelegate::initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const
{
    QStyledItemDelegate::initStyleOption(Option, Index);
    if (Index.column() != 0)
        return;
    const TDecors* decors = DecorsAt(Index);
    const QIcon icon = decors ? FThumbnails->Icon(*decors) : QIcon();
    if (!icon.isNull()) {
        Option->icon = icon;
        Option->decorationSize = QSize(TDecorsThumbnails::Side, TDecorsThumbnails::Side);
    } else if (FThumbnails) {
        // Group nodes and objects without a decors keep their small icon and height.
        Option->decorationSize = Option->icon.actualSize(QSize(16, 16));
    }
}

QSize TThumbnailDelegate::sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const
{
    QSize size = QStyledItemDelegate::sizeHint(Option, Index);
    if (FThumbnails)
        size.setHeight(std::max(size.height(), TDecorsThumbnails::Side + 2));
    return size;
}

bool TThumbnailDelegate::helpEvent(QHelpEvent* Event, QAbstractItemView* View, const QStyleOptionViewItem& Option,
                                   const QModelIndex& Index)
{
    if (Event->type() == QEvent::ToolTip)
        if (const TDecors* decors = DecorsAt(Index)) {
            QToolTip::showText(Event->globalPos(), FThumbnails->ToolTip(*decors), View, View->visualRect(Index));
            return true;
        }
    return QStyledItemDelegate::helpEvent(Event, View, Option, Index);
}
