// rpg-editor [--scene N] [FILE.sco]: the scenario editor, started on the file
// given or empty.

#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "EditorCommandLine.h"
#include "QuitSignals.h"
#include "TEditorApplication.h"
#include "UnitFenetreScenario.h"
#include "UserSettings.h"

namespace {

// Prints Text on Stream; false when it could not be written (a full disk).
bool Print(std::FILE* Stream, const QString& Text)
{
    const QByteArray bytes = Text.toLocal8Bit();
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), Stream) == size_t(bytes.size()) &&
           std::fflush(Stream) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The command line is read before the application object, which needs a
    // display: --help and --version answer without one.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const TEditorCommandLine commandLine = ParseEditorCommandLine(arguments);
    // A help or version that cannot be written (a full disk) is told, not lost.
    auto answer = [](const QString& Text) {
        if (Print(stdout, Text))
            return 0;
        const int error = errno;
        Print(stderr, QStringLiteral("rpg-editor: cannot write to standard output: %1\n")
                          .arg(QString::fromLocal8Bit(std::strerror(error ? error : EIO))));
        return 2;
    };
    switch (commandLine.Action) {
    case TEditorCommandLine::acHelp:
        return answer(EditorHelpText());
    case TEditorCommandLine::acVersion:
        return answer(QStringLiteral("rpg-editor " RPG_VERSION "\n"));
    case TEditorCommandLine::acUsageError:
        Print(stderr, QStringLiteral("rpg-editor: %1\n%2\n").arg(commandLine.Error, EditorUsageLine()));
        return 2;
    case TEditorCommandLine::acRun:
        break;
    }

    TEditorApplication application(argc, argv);
    TFenetreScenario window;
    // Leaves the event loop at once: quit() would first ask the main window
    // to close, and the window refuses every close that Quit did not confirm.
    QObject::connect(
        &window, &TFenetreScenario::TerminateRequested, &application, [] { QCoreApplication::exit(0); },
        Qt::QueuedConnection);
    // The window as this user left it, or at a first start most of the
    // screen, with room for the scene list's columns.
    const bool restored = RestoreWindowSettings(window);
    if (!restored)
        SizeForFirstStart(window);
    window.show();
    // Opened once the loop runs, so that the window is on screen under any
    // message the opening shows.
    // Ended from outside, the editor keeps its unsaved work first.
    TQuitSignals quitSignals;
    QObject::connect(&quitSignals, &TQuitSignals::Caught, &window, [&window](int Signal) { window.LeaveBySignal(Signal); });
    QTimer::singleShot(0, &window, [&] {
        if (commandLine.FileName.isEmpty())
            RunGuarded([&] { window.OfferRecoveredWork(); });
        OpenFromCommandLine(window, commandLine);
        if (!restored)
            window.ArrangeFirstStart();
    });
    return application.exec();
}
