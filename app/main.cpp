// rpg-editor [FILE.sco]: the scenario editor, started on the file given or empty.

#include "TEditorApplication.h"
#include "UnitFenetreScenario.h"

int main(int argc, char** argv)
{
    TEditorApplication application(argc, argv);
    TFenetreScenario window;
    // Leaves the event loop at once: quit() would first ask the main window
    // to close, and the window refuses every close that Quit did not confirm.
    QObject::connect(
        &window, &TFenetreScenario::TerminateRequested, &application, [] { QCoreApplication::exit(0); },
        Qt::QueuedConnection);
    window.show();
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1)
        RunGuarded([&] { window.OpenScenario(arguments.at(1)); });
    return application.exec();
}
