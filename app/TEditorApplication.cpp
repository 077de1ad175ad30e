#include "TEditorApplication.h"

#include <QLibraryInfo>
#include <QTranslator>

#include "dialogs/Dialogs.h"
#include "ErrorMessages.h"

TEditorApplication::TEditorApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("rpg-editor"));
    // The system dialogs speak French like the rest of the editor, when Qt's
    // French translation is installed.
    auto* translator = new QTranslator(this);
    if (translator->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(translator);
}

bool TEditorApplication::notify(QObject* Receiver, QEvent* Event)
{
    bool result = false;
    RunGuarded([&] { result = QApplication::notify(Receiver, Event); });
    return result;
}

void ShowException(const std::exception& E)
{
    const TErrorMessage message = ErrorMessage(E);
    UserDialogs().ShowErrorWithDetails(QApplication::activeWindow(), message.Text, message.Details);
}

void ShowUnknownException()
{
    UserDialogs().ShowError(QApplication::activeWindow(), QStringLiteral("Erreur inattendue."));
}
