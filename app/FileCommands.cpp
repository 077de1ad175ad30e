#include "FileCommands.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

#include "Recovery.h"
#include "TIniFile.h"
#include "UserSettings.h"
#include "document/TScenarioDocument.h"
#include "widgets/MenuItems.h"

namespace {

// A path of the settings file, which may use either separator, as this system writes it.
QString LocalPath(const QString& Path)
{
    QString path = Path;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

// A menu caption showing Text as it stands ("&" is not a mnemonic).
QString MenuCaption(const QString& Text)
{
    QString caption = Text;
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return caption;
}

} // namespace

TFileCommands::TFileCommands(TScenarioDocument& Document, QWidget* Window, TFileDialog& OpenDialog,
                             std::function<void()> EndDrag, TRecoveryKeeper& Recovery)
    : QObject(Window), FDocument(Document), FWindow(Window), FenetreOuvrir(OpenDialog), FEndDrag(std::move(EndDrag)),
      FRecovery(Recovery)
{
    FenetreOuvrir.Kind = TFileDialog::fdOpen;
    FenetreOuvrir.Title = QStringLiteral("Ouvrir un fichier scénario");
    FenetreSauver.Kind = TFileDialog::fdSave;
    FenetreSauver.Title = QStringLiteral("Enregistrer sous");
    FenetreSauver.DefaultExt = QStringLiteral("sco");
    FenetreSauver.Filter = QStringLiteral("Fichier scénario|*.sco");
}

void TFileCommands::AddRecentItems(QMenu* Menu)
{
    QAction* separator = MenuSeparator(Menu, "Separateur");
    separator->setVisible(false);
    // Ctrl+F2 is not used; the fifth recent file has no shortcut.
    const QKeySequence recentKeys[5] = {Qt::CTRL | Qt::Key_F1, Qt::CTRL | Qt::Key_F3, Qt::CTRL | Qt::Key_F4,
                                        Qt::CTRL | Qt::Key_F5, QKeySequence()};
    for (size_t i = 0; i < MenuFile.size(); ++i) {
        const QByteArray name = "MenuFile" + QByteArray::number(int(i) + 1);
        QAction* item = MenuItem(Menu, name.constData(), QString::number(i + 1), recentKeys[i]);
        MenuFile[i] = OnTriggered(item, [this, item] { MenuFile1Click(item); });
        item->setVisible(false);
    }
    SeparateurRecents = MenuSeparator(Menu, "SeparateurRecents");
    SeparateurRecents->setVisible(false);
    for (size_t i = 0; i < MenuRecent.size(); ++i) {
        const QByteArray name = "MenuRecent" + QByteArray::number(int(i) + 1);
        QAction* item = MenuItem(Menu, name.constData(), QString());
        MenuRecent[i] = OnTriggered(item, [this, item] { MenuRecentClick(item); });
        item->setVisible(false);
    }

    // The files of "./rpg.ini", up to the first missing key.
    const TIniFile settings(QStringLiteral("./rpg.ini"));
    for (int i = 0; i < 5; ++i) {
        const QString path = settings.ReadString(QStringLiteral("EDITEUR"), QStringLiteral("FILE%1").arg(i), QString());
        if (path.isEmpty())
            break;
        FRecentFiles[size_t(i)] = path;
        QAction* item = MenuFile[size_t(i)];
        item->setData(i);
        item->setText(MenuCaption(ExtractFileName(path)));
        // The caption shows no folder: the status bar tells the path.
        item->setStatusTip(path);
        item->setVisible(true);
        separator->setVisible(true);
    }
    UpdateUserRecentMenu();
}

TModalResult TFileCommands::AskSaveChanges()
{
    if (!FDocument.IsModified())
        return TModalResult::Yes;
    const TModalResult answer =
        UserDialogs().Confirm(FWindow, QStringLiteral("Enregistrer les modifications ?"), TConfirmButtons::YesNoCancel);
    switch (answer) {
    case TModalResult::Yes:
        // A save dialog cancelled for an untitled scenario leaves the work
        // unsaved, so the command that asked does not go on.
        MenuEnregistrerClick();
        return FDocument.IsModified() ? TModalResult::Cancel : TModalResult::Yes;
    case TModalResult::No:
        return TModalResult::Yes;
    default:
        return answer;
    }
}

void TFileCommands::CloseScenario()
{
    FEndDrag();
    FDocument.New();
}

void TFileCommands::OpenScenario(const QString& FileName)
{
    if (AskSaveChanges() != TModalResult::Yes)
        return;
    CloseScenario();
    if (FRecovery.OfferRecovered(FWindow, FileName)) {
        RememberFile(FileName);
        return;
    }
    // A file that is not a scenario, or that breaks off, leaves the window
    // empty and untitled, so that a later save cannot write over it.
    if (!FDocument.Open(FileName)) {
        const QString message = QFileInfo::exists(FileName)
                                    ? QStringLiteral("Le fichier \"%1\" n'est pas un fichier scénario.")
                                    : QStringLiteral("Le fichier \"%1\" est introuvable.");
        UserDialogs().ShowMessage(FWindow, message.arg(FileName));
        return;
    }
    RememberFile(FileName);
}

void TFileCommands::MenuNouveauClick()
{
    if (AskSaveChanges() == TModalResult::Yes)
        CloseScenario();
}

void TFileCommands::MenuChargerClick()
{
    if (AskSaveChanges() != TModalResult::Yes)
        return;
    FenetreOuvrir.Filter = QStringLiteral("Fichier Scénario|*.sco");
    FenetreOuvrir.FileName.clear();
    if (!FenetreOuvrir.Execute(FWindow))
        return;
    CloseScenario();
    OpenScenario(FenetreOuvrir.FileName);
}

void TFileCommands::MenuFile1Click(QAction* Sender)
{
    const int index = Sender->data().toInt();
    if (index < 0 || index >= int(FRecentFiles.size()))
        return;
    const QString path = LocalPath(FRecentFiles[size_t(index)]);
    if (QFileInfo(path).isFile())
        OpenScenario(path);
    else
        Sender->setVisible(false);
}

void TFileCommands::MenuRecentClick(QAction* Sender)
{
    const QString path = Sender->data().toString();
    if (path.isEmpty())
        return;
    if (QFileInfo(path).isFile()) {
        OpenScenario(path);
        return;
    }
    RemoveUserRecentFile(path);
    UpdateUserRecentMenu();
    emit StatusMessage(QStringLiteral("Fichier introuvable : %1").arg(QDir::toNativeSeparators(path)));
}

void TFileCommands::UpdateUserRecentMenu()
{
    const QStringList files = UserRecentFiles();
    for (int i = 0; i < int(MenuRecent.size()); ++i) {
        QAction* item = MenuRecent[size_t(i)];
        const bool listed = i < files.size();
        item->setVisible(listed);
        item->setData(listed ? files[i] : QString());
        item->setText(listed ? MenuCaption(ExtractFileName(files[i])) : QString());
        item->setStatusTip(listed ? QDir::toNativeSeparators(files[i]) : QString());
    }
    SeparateurRecents->setVisible(!files.isEmpty());
}

void TFileCommands::RememberFile(const QString& FileName)
{
    AddUserRecentFile(FileName);
    UpdateUserRecentMenu();
}

void TFileCommands::MenuEnregistrerClick()
{
    if (FDocument.FileName().isEmpty()) {
        MenuEnregistrerSousClick();
        return;
    }
    if (!MayOverwrite())
        return;
    WriteScenario();
}

bool TFileCommands::MayOverwrite()
{
    // Looked at again now, whatever the watch said: another program may have
    // written the file a moment ago.
    TDiskState now;
    if (CompareWithDisk(FDocument.FileName(), FDocument.FileState(), now, true) != TDiskChange::Changed)
        return true;
    const QString text = QStringLiteral("Le fichier « %1 » a été modifié par un autre programme depuis qu'il a été "
                                        "ouvert ou enregistré. Le remplacer par votre version ?")
                             .arg(ExtractFileName(FDocument.FileName()));
    return UserDialogs().Confirm(FWindow, text, TConfirmButtons::ReplaceCancel) == TModalResult::Yes;
}

void TFileCommands::WriteScenario()
{
    FDocument.Save();
    RememberFile(FDocument.FileName());
}

void TFileCommands::MenuEnregistrerSousClick()
{
    FenetreSauver.FileName = FDocument.FileName();
    if (!FenetreSauver.Execute(FWindow))
        return;
    // The file dialog asked before a file was chosen over another.
    FDocument.SetFileName(FenetreSauver.FileName);
    WriteScenario();
}

QString TFileCommands::DroppedScenario(const QMimeData* Data)
{
    if (!Data || !Data->hasUrls())
        return {};
    for (const QUrl& url : Data->urls())
        if (url.isLocalFile() && url.toLocalFile().endsWith(QStringLiteral(".sco"), Qt::CaseInsensitive))
            return url.toLocalFile();
    return {};
}

void TFileCommands::DropScenario(const QString& FileName)
{
    if (AskSaveChanges() != TModalResult::Yes)
        return;
    CloseScenario();
    OpenScenario(FileName);
}
