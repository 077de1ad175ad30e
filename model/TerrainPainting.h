#pragma once
// Terrain painting on the cells of a scene: what the editor's pencil and
// bucket store. A surface is one frame of a texture of the scene's library,
// its group that texture's index.

#include <cstdint>

class TObjetScene;

// Whether a cell word can hold the group (texture index, 0 to 63) and the
// surface (tile number, 1 to 255).
bool IsStorableSurface(int Group, int Surface);

// Repaints with (Group, Surface) the area of cells joined to (Col, Row)
// through any of their eight neighbours that hold the clicked cell's group
// and surface; each cell keeps its own orientation bits. Nothing changes for
// a cell outside the scene, a value that no cell word can hold, or a clicked
// cell that already holds (Group, Surface). Returns the cells repainted.
int FillArea(TObjetScene& Scene, int Col, int Row, int Group, int Surface);
