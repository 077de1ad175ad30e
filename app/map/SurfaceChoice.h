#pragma once
// What the surface page has chosen to paint with: the tool (pencil, bucket,
// pipette, cell selection or rectangle), the group (a texture of the current library, -1 for none),
// the surface (a frame of it, numbered from 1; below 1 for none) and the
// orientation. The page's widgets edit it and show it, the surface tool
// reads it, and the pipette sets it from a cell.

#include <QObject>
#include <cstdint>

class TSurfaceChoice : public QObject {
    Q_OBJECT

public:
    enum TTool { Pencil, Bucket, Pipette, Selection, Rectangle };

    TTool Tool() const { return FTool; }
    int Group() const { return FSurfaceGroup; }
    int Surface() const { return FSurface; }
    // Columns left to right (bit 15 of the cell word) and rows top to bottom (bit 14).
    bool LeftToRight() const { return FLeftToRight; }
    bool TopToBottom() const { return FTopToBottom; }
    // The cell word the pencil stores.
    uint16_t CellWord() const;

    void SetTool(TTool Tool);
    // Another group; the surface number and the orientation stay.
    void SetGroup(int Group);
    // A surface chosen, also when it was the one chosen before.
    void ChooseSurface(int Surface);
    void SetOrientation(bool LeftToRight, bool TopToBottom);

signals:
    void ToolChanged();
    void GroupChanged();
    void SurfaceChosen();
    void OrientationChanged();

private:
    TTool FTool = Pencil;
    int32_t FSurfaceGroup = -1;
    int32_t FSurface = 0;
    bool FLeftToRight = true;
    bool FTopToBottom = true;
};
