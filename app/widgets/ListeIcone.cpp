#include "widgets/ListeIcone.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor FolderFill(0xF6, 0xCB, 0x4A);
const QColor FolderLight(0xFF, 0xE4, 0x8A);
const QColor FolderLine(0x9A, 0x6E, 0x0C);
const QColor Red(0xD0, 0x1C, 0x1C);
const QColor DarkRed(0x80, 0x0C, 0x0C);

// A closed folder whose body has its top-left corner at (x, y), w x h pixels.
void DrawClosedFolder(QPainter& p, int x, int y, int w, int h)
{
    p.setPen(FolderLine);
    p.setBrush(FolderFill);
    p.drawRect(x, y - 2, w / 2 - 1, 2); // tab
    p.drawRect(x, y, w - 1, h - 1);
    p.setPen(FolderLight);
    p.drawLine(x + 1, y + 1, x + w - 2, y + 1);
}

void DrawOpenFolder(QPainter& p)
{
    p.setPen(FolderLine);
    p.setBrush(FolderFill.darker(115));
    p.drawRect(1, 3, 5, 2);
    p.drawRect(1, 5, 12, 9);
    // The front flap, tilted open.
    p.setBrush(FolderLight);
    const QPoint flap[] = {{4, 8}, {15, 8}, {12, 14}, {1, 14}};
    p.drawPolygon(flap, 4);
}

void DrawFloppy(QPainter& p)
{
    p.setPen(QColor(0x10, 0x18, 0x40));
    p.setBrush(QColor(0x2A, 0x3E, 0x8C));
    const QPoint body[] = {{1, 1}, {13, 1}, {14, 2}, {14, 14}, {1, 14}};
    p.drawPolygon(body, 5);
    // Metal shutter with its window, and the white label.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC8, 0xCC, 0xD4));
    p.drawRect(4, 2, 7, 5);
    p.setBrush(QColor(0x2A, 0x3E, 0x8C));
    p.drawRect(8, 3, 2, 3);
    p.setBrush(Qt::white);
    p.drawRect(3, 9, 9, 5);
    p.setPen(QColor(0x90, 0x98, 0xB0));
    p.drawLine(4, 11, 10, 11);
}

// A running figure: head, leaning body, arms and legs in stride.
void DrawRunner(QPainter& p, qreal dx, qreal dy, qreal s)
{
    auto pt = [&](qreal x, qreal y) { return QPointF(dx + x * s, dy + y * s); };
    p.setPen(Qt::NoPen);
    p.setBrush(Red);
    p.drawEllipse(pt(5.2, 1.6), 1.5 * s, 1.5 * s);
    QPen limb(Red, 1.6 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(limb);
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(pt(4.6, 3.6)); // body
    path.lineTo(pt(3.6, 7.4));
    path.moveTo(pt(1.4, 4.6)); // arms
    path.lineTo(pt(4.4, 4.4));
    path.lineTo(pt(6.6, 6.2));
    path.moveTo(pt(0.8, 10.4)); // back leg
    path.lineTo(pt(2.6, 8.2));
    path.lineTo(pt(3.6, 7.4));
    path.lineTo(pt(5.6, 9.0)); // front leg
    path.lineTo(pt(5.0, 11.6));
    p.drawPath(path);
}

void DrawRunners(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    DrawRunner(p, 7.0, 1.5, 1.05);
    DrawRunner(p, 0.5, 3.0, 1.05);
}

void DrawGridWindow(QPainter& p)
{
    p.setPen(QColor(0x30, 0x30, 0x48));
    p.setBrush(Qt::white);
    p.drawRect(0, 1, 15, 13);
    p.fillRect(1, 2, 14, 3, QColor(0x1C, 0x4C, 0xB8));
    p.setPen(QColor(0x90, 0x98, 0xA8));
    for (int x = 4; x < 15; x += 4)
        p.drawLine(x, 6, x, 13);
    for (int y = 8; y < 14; y += 3)
        p.drawLine(1, y, 14, y);
}

void DrawFolderStack(QPainter& p)
{
    DrawClosedFolder(p, 4, 3, 12, 8);
    DrawClosedFolder(p, 0, 7, 12, 8);
}

void DrawArrow(QPainter& p)
{
    p.setPen(DarkRed);
    p.setBrush(Red);
    const QPoint arrow[] = {{1, 6}, {8, 6}, {8, 2}, {14, 8}, {8, 14}, {8, 10}, {1, 10}};
    p.drawPolygon(arrow, 7);
}

QPixmap DrawImage(int index)
{
    QImage image(TListeIcone::Size, TListeIcone::Size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    switch (index) {
    case 0:
        DrawOpenFolder(p);
        break;
    case 1:
        DrawFloppy(p);
        break;
    case 2:
        DrawRunners(p);
        break;
    case 3:
        DrawGridWindow(p);
        break;
    case 4:
        DrawFolderStack(p);
        break;
    case 5:
        DrawArrow(p);
        break;
    default:
        DrawClosedFolder(p, 1, 5, 14, 9);
        break;
    }
    p.end();
    return QPixmap::fromImage(image);
}

} // namespace

TListeIcone::TListeIcone()
{
    for (int i = 0; i < Count; ++i)
        FImages[size_t(i)] = DrawImage(i);
}

QIcon TListeIcone::GroupIcon() const
{
    QIcon icon;
    icon.addPixmap(Image(4), QIcon::Normal);
    icon.addPixmap(Image(4), QIcon::Selected);
    return icon;
}

QIcon TListeIcone::ItemIcon() const
{
    QIcon icon;
    icon.addPixmap(Image(6), QIcon::Normal);
    icon.addPixmap(Image(0), QIcon::Selected);
    return icon;
}

QIcon TListeIcone::ToolGlyph(TToolGlyph Glyph)
{
    QPixmap pixmap(Size, Size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    switch (Glyph) {
    case tgPencil: {
        // A yellow pencil lying from bottom left to top right, its lead at the bottom left.
        p.translate(8, 8);
        p.rotate(-45);
        p.setPen(QColor(0x60, 0x40, 0x00));
        p.setBrush(QColor(0xF2, 0xC2, 0x2E));
        p.drawRect(QRectF(-4, -2, 10, 4));
        p.setBrush(QColor(0xE8, 0x8A, 0x9A));
        p.drawRect(QRectF(6, -2, 2, 4));
        p.setBrush(QColor(0xF0, 0xD8, 0xB0));
        const QPointF tip[] = {{-4, -2}, {-8, 0}, {-4, 2}};
        p.drawPolygon(tip, 3);
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(-7.2, 0), 0.8, 0.8);
        break;
    }
    case tgBucket: {
        // A tilted paint bucket pouring a blue drop.
        p.setPen(QColor(0x30, 0x30, 0x30));
        p.setBrush(QColor(0xB0, 0xB8, 0xC0));
        const QPointF body[] = {{3, 5}, {11, 3}, {13, 11}, {6, 13}};
        p.drawPolygon(body, 4);
        p.setBrush(QColor(0x20, 0x60, 0xE0));
        p.drawEllipse(QPointF(2.5, 11.5), 1.8, 2.4);
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(4, 0, 8, 8), 20 * 16, 140 * 16);
        break;
    }
    case tgPipette: {
        // A dropper: a red bulb at the top right, a glass tube to the bottom left.
        p.translate(8, 8);
        p.rotate(45);
        p.setPen(QColor(0x30, 0x30, 0x30));
        p.setBrush(QColor(0xD0, 0x1C, 0x1C));
        p.drawRoundedRect(QRectF(-2.5, -8, 5, 5), 2, 2);
        p.setBrush(QColor(0xC8, 0xE8, 0xF8));
        p.drawRect(QRectF(-1.5, -3, 3, 8));
        const QPointF tip[] = {{-1.5, 5}, {0, 8}, {1.5, 5}};
        p.drawPolygon(tip, 3);
        break;
    }
    case tgUndo:
    case tgRedo: {
        // A blue arrow bending back to the left (undo) or on to the right (redo).
        if (Glyph == tgRedo) {
            p.translate(Size, 0);
            p.scale(-1, 1);
        }
        QPainterPath bend;
        bend.moveTo(4, 6);
        bend.lineTo(10, 6);
        bend.cubicTo(15, 6, 15, 13, 10, 13);
        bend.lineTo(7, 13);
        p.setPen(QPen(QColor(0x1C, 0x4C, 0xB0), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(bend);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1C, 0x4C, 0xB0));
        const QPointF head[] = {{0.5, 6}, {5.5, 1.5}, {5.5, 10.5}};
        p.drawPolygon(head, 3);
        break;
    }
    case tgSelection: {
        // A dashed frame, black on white.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(Qt::white, 1));
        p.drawRect(2, 3, 11, 9);
        QPen dashes(Qt::black, 1, Qt::CustomDashLine);
        dashes.setDashPattern({2, 2});
        p.setPen(dashes);
        p.drawRect(2, 3, 11, 9);
        break;
    }
    case tgRectangle:
        // A green block with a dark edge.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QColor(0x10, 0x50, 0x10));
        p.setBrush(QColor(0x50, 0xB0, 0x40));
        p.drawRect(2, 3, 11, 9);
        break;
    case tgRandom: {
        // A white die showing five.
        p.setPen(QColor(0x30, 0x30, 0x30));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2.5, 2.5);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        for (const QPointF dot : {QPointF(5, 5), QPointF(11, 5), QPointF(8, 8), QPointF(5, 11), QPointF(11, 11)})
            p.drawEllipse(dot, 1.3, 1.3);
        break;
    }
    case tgSameTexture: {
        // Four tiles of one texture in two shades, joined by a frame.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::NoPen);
        const QColor light(0x9C, 0xD0, 0x6C), dark(0x5C, 0x9C, 0x3C);
        p.fillRect(2, 2, 6, 6, light);
        p.fillRect(8, 2, 6, 6, dark);
        p.fillRect(2, 8, 6, 6, dark);
        p.fillRect(8, 8, 6, 6, light);
        p.setPen(QColor(0x20, 0x40, 0x20));
        p.setBrush(Qt::NoBrush);
        p.drawRect(1, 1, 13, 13);
        break;
    }
    case tgStamp: {
        // A rubber stamp: a red handle on a grey block over its print.
        p.setPen(QColor(0x30, 0x30, 0x30));
        p.setBrush(QColor(0xC8, 0x30, 0x30));
        p.drawEllipse(QRectF(5, 0.5, 6, 5));
        p.setBrush(QColor(0x90, 0x90, 0x98));
        p.drawRect(QRectF(6.5, 5, 3, 4));
        p.drawRect(QRectF(2.5, 9, 11, 3));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x20, 0x60, 0xE0));
        p.drawRect(QRectF(2, 13.5, 12, 2));
        break;
    }
    }
    p.end();
    return QIcon(pixmap);
}

namespace {

// A sheet of paper with its corner turned down, its top left at (X, Y).
void Sheet(QPainter& P, double X, double Y, double W, double H)
{
    const QPointF outline[] = {{X, Y}, {X + W - 3, Y}, {X + W, Y + 3}, {X + W, Y + H}, {X, Y + H}};
    P.setPen(QColor(0x40, 0x40, 0x40));
    P.setBrush(Qt::white);
    P.drawPolygon(outline, 5);
    P.setPen(QColor(0x90, 0xA0, 0xB8));
    for (double y = Y + 3; y < Y + H - 1; y += 2)
        P.drawLine(QPointF(X + 1.5, y), QPointF(X + W - 2, y));
}

// A clipboard: a brown board with a sheet clipped to it.
void Clipboard(QPainter& P)
{
    P.setPen(QColor(0x50, 0x30, 0x10));
    P.setBrush(QColor(0xB0, 0x78, 0x38));
    P.drawRoundedRect(QRectF(2.5, 2.5, 11, 13), 1.5, 1.5);
    Sheet(P, 4.5, 5, 7, 9);
    P.setPen(QColor(0x30, 0x30, 0x30));
    P.setBrush(QColor(0xC0, 0xC0, 0xC8));
    P.drawRect(QRectF(5.5, 1, 5, 3));
}

} // namespace

QIcon TListeIcone::EditGlyph(TEditGlyph Glyph)
{
    QPixmap pixmap(Size, Size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    switch (Glyph) {
    case egCut: {
        // Open scissors, blades up, red handles down.
        p.setPen(QPen(QColor(0x50, 0x50, 0x58), 1.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5.5, 10), QPointF(11, 1.5));
        p.drawLine(QPointF(10.5, 10), QPointF(5, 1.5));
        p.setPen(QPen(QColor(0xC0, 0x18, 0x18), 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(4.5, 12.5), 2.5, 2.5);
        p.drawEllipse(QPointF(11.5, 12.5), 2.5, 2.5);
        break;
    }
    case egCopy:
        // Two sheets, one over the other.
        Sheet(p, 1.5, 1.5, 8, 10);
        Sheet(p, 6.5, 4.5, 8, 10);
        break;
    case egPaste:
        Clipboard(p);
        break;
    case egPasteInPlace:
        // The clipboard with a red mark on the spot it goes to.
        Clipboard(p);
        p.setPen(QPen(QColor(0xD0, 0x10, 0x10), 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(12, 12), 3, 3);
        p.drawPoint(QPointF(12, 12));
        break;
    case egDuplicate:
        // A sheet and its copy a step further, with a green plus.
        Sheet(p, 1.5, 1.5, 8, 10);
        Sheet(p, 5.5, 5.5, 8, 10);
        p.setPen(QPen(QColor(0x10, 0x90, 0x20), 2));
        p.drawLine(QPointF(12.5, 0.5), QPointF(12.5, 6.5));
        p.drawLine(QPointF(9.5, 3.5), QPointF(15.5, 3.5));
        break;
    case egDelete:
        // A red cross.
        p.setPen(QPen(QColor(0xD0, 0x18, 0x18), 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
        break;
    }
    p.end();
    return QIcon(pixmap);
}
