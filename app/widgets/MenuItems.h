#pragma once
// Menu items of the window, each named like the component it stands for,
// and the binding of a command to an item.

#include <QAction>
#include <QKeySequence>
#include <QString>

#include "TEditorApplication.h"

class QMenu;

// An item added at the end of Menu.
QAction* MenuItem(QMenu* Menu, const char* Name, const QString& Caption, const QKeySequence& Shortcut = {});
QAction* MenuSeparator(QMenu* Menu, const char* Name);

// Runs Handler whenever Item is chosen; an error it raises is shown and stops there.
template <class F>
QAction* OnTriggered(QAction* Item, F Handler)
{
    QObject::connect(Item, &QAction::triggered, Item, [Handler] { RunGuarded(Handler); });
    return Item;
}

// An item added at the end of Menu that runs Handler.
template <class F>
QAction* MenuItem(QMenu* Menu, const char* Name, const QString& Caption, const QKeySequence& Shortcut, F Handler)
{
    return OnTriggered(MenuItem(Menu, Name, Caption, Shortcut), Handler);
}
