#pragma once
// The selection tool of the surface page ("Sélection"): a left drag selects
// the rectangle of cells between the cell pressed and the cell under the
// pointer, in place of the selection; with Shift it adds the rectangle to
// the selection, with Ctrl it takes it away. The document's selection
// follows the drag, the status bar tells its size, and Escape puts back the
// selection there was before the press.

#include "TCellSelection.h"
#include "map/CellTool.h"

class TCellSelectionTool : public TCellTool {
public:
    using TCellTool::TCellTool;

    void MousePressed(const TMapMouseEvent& Event) override;
    void MouseMoved(const TMapMouseEvent& Event) override;
    void DragCancelled() override;

private:
    enum TMode { smReplace, smAdd, smRemove };
    // The selection made of the one before the press and the dragged rectangle.
    void Select(QPoint Cell);

    TMode FMode = smReplace;
    QPoint FStart;
    TCellSelection FBefore;
};
