#pragma once
// The editor's settings of each user, in Qt's user scope (an INI file in the
// user's configuration folder): the main window's geometry and layout, and
// the last files opened or saved, and what the map shows. "./rpg.ini" is only ever read.

#include <QSettings>
#include <QString>
#include <QStringList>

class QMainWindow;

class TUserSettings : public QSettings {
public:
    TUserSettings();
};

constexpr int UserRecentFileCount = 5;

// The last files opened or saved, the most recent first, as absolute paths.
QStringList UserRecentFiles();
// Puts the file at Path first in that list, once, keeping the last five; the list.
QStringList AddUserRecentFile(const QString& Path);
// Takes the file at Path out of the list; the list.
QStringList RemoveUserRecentFile(const QString& Path);

// Whether the checkable item Name of the "&Affichage" menu (the grid, a kind
// of item on the map) was ticked when the user left it; Default before any choice.
bool UserViewOption(const QString& Name, bool Default);
void SetUserViewOption(const QString& Name, bool Ticked);

// Writes the window's geometry, the state of its toolbars and docks, its
// splitter positions and its active page (the splitters and the tab widget
// found by their names).
void SaveWindowSettings(const QMainWindow& Window);
// Gives the window what SaveWindowSettings wrote; false, leaving it as it is,
// when nothing was written.
bool RestoreWindowSettings(QMainWindow& Window);
