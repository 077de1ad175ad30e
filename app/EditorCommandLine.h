#pragma once
// rpg-editor's command line: rpg-editor [--scene N] [FILE.sco], --help and
// --version. It is read before the application object exists, so that the
// help and the version answer without a display.

#include <QString>
#include <QSize>
#include <QStringList>

class QWidget;
class TFenetreScenario;

struct TEditorCommandLine {
    enum TAction { acRun, acHelp, acVersion, acUsageError };
    TAction Action = acRun;
    QString FileName; // the scenario to open; empty to start with none
    bool HasScene = false;
    int Scene = 0;    // the scene to make current after opening, from 0
    QString Error;    // what is wrong, for acUsageError
};

// Reads the arguments that follow the program's name.
TEditorCommandLine ParseEditorCommandLine(const QStringList& Arguments);
// rpg-editor --help.
QString EditorHelpText();
// The line printed after a usage error.
QString EditorUsageLine();

// Opens the command line's file in Window, then makes its scene current as a
// click on the scene's row does. A scene the scenario does not have is told
// in a message box; the scenario stays open with no scene current.
void OpenFromCommandLine(TFenetreScenario& Window, const TEditorCommandLine& CommandLine);

// The size of the main window at a new start on a screen whose available
// part is Available: 80 % of it, but at least 1000 x 660 where the screen
// has room for that and the window's frame, so that a small screen leaves
// the map half the window with every tool page's tab in full.
QSize FirstStartSize(QSize Available);
// Gives the main window of a new start that size, centred.
void SizeForFirstStart(QWidget& Window);
