#include "TEditorApplication.h"

#include "Dialogs.h"

TEditorApplication::TEditorApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("rpg-editor"));
}

bool TEditorApplication::notify(QObject* Receiver, QEvent* Event)
{
    bool result = false;
    RunGuarded([&] { result = QApplication::notify(Receiver, Event); });
    return result;
}

void ShowException(const std::exception& E)
{
    UserDialogs().ShowError(QApplication::activeWindow(), QString::fromLocal8Bit(E.what()));
}

void ShowUnknownException()
{
    UserDialogs().ShowError(QApplication::activeWindow(), QStringLiteral("Erreur inattendue."));
}
