#include "widgets/Panel.h"

#include <QSplitter>

QFrame* NewPanel(const char* Name, QWidget* Parent, int Border)
{
    auto* panel = new QFrame(Parent);
    panel->setObjectName(QLatin1String(Name));
    panel->setContentsMargins(Border, Border, Border, Border);
    return panel;
}

QSplitter* NewSplitter(const char* Name, QWidget* Parent)
{
    auto* splitter = new QSplitter(Qt::Horizontal, Parent);
    splitter->setObjectName(QLatin1String(Name));
    splitter->setHandleWidth(6);
    splitter->setOpaqueResize(false);
    splitter->setChildrenCollapsible(false);
    return splitter;
}
