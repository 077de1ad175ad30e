#include "widgets/MenuItems.h"

#include <QMenu>

QAction* MenuItem(QMenu* Menu, const char* Name, const QString& Caption, const QKeySequence& Shortcut)
{
    QAction* action = Menu->addAction(Caption);
    action->setObjectName(QLatin1String(Name));
    action->setShortcut(Shortcut);
    return action;
}

QAction* MenuSeparator(QMenu* Menu, const char* Name)
{
    QAction* separator = Menu->addSeparator();
    separator->setObjectName(QLatin1String(Name));
    return separator;
}
