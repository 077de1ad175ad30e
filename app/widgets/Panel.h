#pragma once
// Plain containers of the window: a panel, a frame named Name that keeps
// Border pixels free inside its edges, and a side-by-side splitter whose
// handle moves as a line and keeps both sides.

#include <QFrame>

class QSplitter;

QFrame* NewPanel(const char* Name, QWidget* Parent, int Border);
QSplitter* NewSplitter(const char* Name, QWidget* Parent);
