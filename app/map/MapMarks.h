#pragma once
// The marks the map tools draw over the map: their colours, and frames
// outlined so that they stand out on busy terrain.

#include <QColor>

class QPainter;
class TCellSelection;
class TMapViewport;

const QColor MarkerRed(Qt::red);
const QColor HandleGreen(0, 128, 0);
const QColor OutlineBlack(Qt::black);
const QColor HighlightYellow(255, 220, 0);
// The light tint over what a rubber band covers.
const QColor RubberBandTint(255, 220, 0, 48);
// The light tint over selected cells.
const QColor SelectionTint(90, 160, 255, 70);

// The outline of the box [X1, X2) x [Y1, Y2), Thickness pixels wide, drawn
// inside the box.
void FrameRect(QPainter& Canvas, int X1, int Y1, int X2, int Y2, int Thickness, const QColor& Color);
// FrameRect with a line around it, so that it reads on any terrain: one
// black pixel, or two yellow ones for a selected item.
void OutlinedFrame(QPainter& Canvas, int X1, int Y1, int X2, int Y2, int Thickness, const QColor& Color, bool Selected);
// The ellipse inscribed in [X1, X2) x [Y1, Y2).
void Ellipse(QPainter& Canvas, int X1, int Y1, int X2, int Y2);
// Selected cells as the map shows them at any zoom: a light tint over
// them (when Tinted) and a dashed black and white line along their edge, one
// widget pixel wide.
void DrawCellSelection(QPainter& Canvas, const TMapViewport& Viewport, const TCellSelection& Selection, bool Tinted);
