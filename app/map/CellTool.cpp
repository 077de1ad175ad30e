#include "map/CellTool.h"

#include <QLocale>
#include <QRandomGenerator>

#include "TCellSelection.h"
#include "TerrainPainting.h"
#include "UnitScene.h"
#include "document/TScenarioDocument.h"
#include "map/MapMarks.h"
#include "map/SurfaceChoice.h"

TCellTool::TCellTool(TScenarioDocument& Document, TSurfaceChoice& Choice, TStatusWord Status)
    : FDocument(Document), FChoice(Choice), FStatus(std::move(Status))
{
}

bool TCellTool::KeyPressed(int Key, Qt::KeyboardModifiers Modifiers)
{
    if ((Modifiers & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    switch (Key) {
    case Qt::Key_S:
        FChoice.SetTool(TSurfaceChoice::Selection);
        return true;
    case Qt::Key_M:
        FChoice.SetTool(TSurfaceChoice::Pencil);
        return true;
    case Qt::Key_B:
        FChoice.SetTool(TSurfaceChoice::Bucket);
        return true;
    case Qt::Key_I:
        FChoice.SetTool(TSurfaceChoice::Pipette);
        return true;
    case Qt::Key_R:
        FChoice.SetTool(TSurfaceChoice::Rectangle);
        return true;
    default:
        return false;
    }
}

void TCellTool::DrawOverlay(QPainter& Canvas, const TMapViewport& Viewport, const TObjetScene&) const
{
    DrawCellSelection(Canvas, Viewport, FDocument.CellSelection(), true);
}

void TCellTool::Tell(const QString& Text) const
{
    if (FStatus)
        FStatus(Text);
}

uint64_t TCellTool::NewSeed()
{
    return QRandomGenerator::global()->generate64();
}

void TCellTool::StartStroke(QPoint Cell, std::function<void(QPoint)> Paint)
{
    FStroke = std::move(Paint);
    FStrokeAt = Cell;
    StartDrag();
    FStroke(Cell);
}

void TCellTool::StrokeTo(QPoint Cell)
{
    if (!Stroking())
        return;
    for (const TCellPoint& c : CellsAlong({FStrokeAt.x(), FStrokeAt.y()}, {Cell.x(), Cell.y()}))
        FStroke(QPoint(c.Col, c.Row));
    FStrokeAt = Cell;
}

void TCellTool::StartErasing(QPoint Cell)
{
    StartStroke(Cell, [this](QPoint At) {
        if (TObjetScene* scene = FDocument.CurrentScene())
            FDocument.PaintCell(*scene, At.x(), At.y(), 0, TCellPaint::Eraser);
    });
}

void TCellTool::WarnOutsideSelection(const TCellSelection& Cells) const
{
    const TCellSelection& selection = FDocument.CellSelection();
    if (selection.Empty())
        return;
    for (const TCellRect& r : Cells.Rectangles())
        for (int row = r.Top; row <= r.Bottom; ++row)
            for (const TCellRun& run : selection.RowRuns(row))
                if (run.Right >= r.Left && run.Left <= r.Right)
                    return;
    Tell(QStringLiteral("Hors de la sélection : seules les cellules sélectionnées sont peintes "
                        "(Désélectionner : Ctrl+Maj+A)"));
}

void TCellTool::WarnOutsideSelection(QPoint Cell) const
{
    const TCellSelection& selection = FDocument.CellSelection();
    TCellSelection cell(selection.Width(), selection.Height());
    cell.Add({Cell.x(), Cell.y(), Cell.x(), Cell.y()});
    if (!cell.Empty())
        WarnOutsideSelection(cell);
}

QString CellCountText(size_t Count)
{
    const QString number = QLocale(QLocale::French).toString(qulonglong(Count));
    return Count == 1 ? QStringLiteral("1 cellule") : QStringLiteral("%1 cellules").arg(number);
}
