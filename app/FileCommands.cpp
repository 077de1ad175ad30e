#include "FileCommands.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <algorithm>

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

// The captions of the recent files at Paths (either separator): each file's
// name and, for a name that files of several folders share, as many of its
// last folders as tell them apart: "un.sco (jeux)", "un.sco (a/jeux)".
QStringList RecentCaptions(const QStringList& Paths)
{
    QList<QStringList> parts;
    for (const QString& path : Paths)
        parts << LocalPath(path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QStringList captions;
    for (qsizetype i = 0; i < Paths.size(); ++i) {
        const QStringList& mine = parts[i];
        const QString name = mine.value(mine.size() - 1);
        // The other files of that name, each path once.
        QList<QStringList> others;
        for (qsizetype j = 0; j < Paths.size(); ++j)
            if (parts[j] != mine && parts[j].value(parts[j].size() - 1) == name && !others.contains(parts[j]))
                others << parts[j];
        QString caption = name;
        if (!others.isEmpty()) {
            const qsizetype folders = mine.size() - 1;
            const auto tail = [](const QStringList& Parts, qsizetype Count) {
                return Parts.mid(std::max<qsizetype>(0, Parts.size() - 1 - Count), std::min(Count, Parts.size() - 1));
            };
            qsizetype depth = 1;
            for (; depth < folders; ++depth) {
                bool apart = true;
                for (const QStringList& other : others)
                    apart = apart && tail(other, depth) != tail(mine, depth);
                if (apart)
                    break;
            }
            if (folders > 0)
                caption += QStringLiteral(" (%1)").arg(tail(mine, depth).join(QLatin1Char('/')));
        }
        captions << MenuCaption(caption);
    }
    return captions;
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
        // The status bar tells the path, which the caption shows only as
        // far as it tells files of one name apart.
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
    if (AskSaveChanges() == TModalResult::Yes)
        LoadScenario(FileName);
}

void TFileCommands::LoadScenario(const QString& FileName)
{
    FEndDrag();
    if (FRecovery.OfferRecovered(FWindow, FileName)) {
        RememberFile(FileName);
        return;
    }
    // A file that is not a scenario, or that breaks off, is told and leaves
    // the scenario open before as it was (a later save cannot write over
    // the file).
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
    LoadScenario(FenetreOuvrir.FileName);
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
    UpdateRecentCaptions();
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
        item->setStatusTip(listed ? QDir::toNativeSeparators(files[i]) : QString());
    }
    SeparateurRecents->setVisible(!files.isEmpty());
    UpdateRecentCaptions();
}

void TFileCommands::UpdateRecentCaptions()
{
    // Files of one name are told apart wherever they are listed.
    QList<QAction*> items;
    QStringList paths;
    for (size_t i = 0; i < MenuFile.size(); ++i)
        if (MenuFile[i]->isVisible()) {
            items << MenuFile[i];
            paths << FRecentFiles[size_t(MenuFile[i]->data().toInt())];
        }
    for (QAction* item : MenuRecent)
        if (item->isVisible()) {
            items << item;
            paths << item->data().toString();
        }
    const QStringList captions = RecentCaptions(paths);
    for (qsizetype i = 0; i < items.size(); ++i)
        items[i]->setText(captions[i]);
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
    OpenScenario(FileName);
}
