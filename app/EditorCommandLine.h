#pragma once
// rpg-editor's command line: rpg-editor [--scene N] [FILE.sco], --help and
// --version. It is read before the application object exists, so that the
// help and the version answer without a display.

#include <QString>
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

// Gives the main window of a new start about 80 % of the screen, centred.
void SizeForFirstStart(QWidget& Window);
