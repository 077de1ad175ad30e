#include "map/CellSelectionTool.h"

#include <algorithm>

#include "UnitScene.h"
#include "document/TScenarioDocument.h"

void TCellSelectionTool::MousePressed(const TMapMouseEvent& Event)
{
    if (Event.Button != Qt::LeftButton || !FDocument.CurrentScene())
        return;
    FMode = Event.Modifiers & Qt::ControlModifier ? smRemove
            : Event.Modifiers & Qt::ShiftModifier ? smAdd
                                                  : smReplace;
    FStart = Event.Cell;
    FBefore = FDocument.CellSelection();
    StartDrag();
    Select(Event.Cell);
}

void TCellSelectionTool::MouseMoved(const TMapMouseEvent& Event)
{
    Select(Event.Cell);
}

void TCellSelectionTool::DragCancelled()
{
    FDocument.SetCellSelection(FBefore);
    Tell(QString());
}

void TCellSelectionTool::Select(QPoint Cell)
{
    const TObjetScene* scene = FDocument.CurrentScene();
    if (!scene)
        return;
    // The part of the dragged rectangle inside the scene.
    const TCellRect rect{std::max(std::min(FStart.x(), Cell.x()), 0), std::max(std::min(FStart.y(), Cell.y()), 0),
                         std::min(std::max(FStart.x(), Cell.x()), scene->Width - 1),
                         std::min(std::max(FStart.y(), Cell.y()), scene->Height - 1)};
    TCellSelection selection = FMode == smReplace ? TCellSelection(scene->Width, scene->Height) : FBefore;
    if (FMode == smRemove)
        selection.Remove(rect);
    else
        selection.Add(rect);
    FDocument.SetCellSelection(std::move(selection));
    const QString what = FMode == smAdd      ? QStringLiteral("Ajout à la sélection")
                         : FMode == smRemove ? QStringLiteral("Retrait de la sélection")
                                             : QStringLiteral("Sélection");
    const size_t count = FDocument.CellSelection().CellCount();
    Tell(QStringLiteral("%1 : %2 x %3 ; %4 %5")
             .arg(what)
             .arg(rect.Empty() ? 0 : rect.Right - rect.Left + 1)
             .arg(rect.Empty() ? 0 : rect.Bottom - rect.Top + 1)
             .arg(CellCountText(count), count == 1 ? QStringLiteral("sélectionnée") : QStringLiteral("sélectionnées")));
}
