#include "UserSettings.h"

#include <QFileInfo>
#include <QMainWindow>
#include <QSplitter>
#include <QTabWidget>

namespace {

const QString RecentFilesKey = QStringLiteral("Fichiers/Recents");
const QString GeometryKey = QStringLiteral("Fenetre/Geometrie");
const QString StateKey = QStringLiteral("Fenetre/Etat");
const QString PageKey = QStringLiteral("Fenetre/Onglet");

// The splitters whose layout the user sets, and the tool pages, by name.
const char* const SplitterNames[] = {"Splitter", "Splitter1", "Splitter2"};
const char* const PagesName = "Onglet";

QString SplitterKey(const QSplitter* Splitter)
{
    return QStringLiteral("Fenetre/") + Splitter->objectName();
}

QString AbsolutePath(const QString& Path)
{
    return QFileInfo(Path).absoluteFilePath();
}

QStringList StoreRecentFiles(QStringList Files)
{
    while (Files.size() > UserRecentFileCount)
        Files.removeLast();
    TUserSettings().setValue(RecentFilesKey, Files);
    return Files;
}

} // namespace

TUserSettings::TUserSettings()
    : QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("rpg-editor"), QStringLiteral("rpg-editor"))
{
}

QStringList UserRecentFiles()
{
    QStringList files = TUserSettings().value(RecentFilesKey).toStringList();
    files.removeAll(QString());
    while (files.size() > UserRecentFileCount)
        files.removeLast();
    return files;
}

QStringList AddUserRecentFile(const QString& Path)
{
    const QString path = AbsolutePath(Path);
    QStringList files = UserRecentFiles();
    files.removeAll(path);
    files.prepend(path);
    return StoreRecentFiles(files);
}

QStringList RemoveUserRecentFile(const QString& Path)
{
    QStringList files = UserRecentFiles();
    files.removeAll(AbsolutePath(Path));
    return StoreRecentFiles(files);
}

bool UserViewOption(const QString& Name, bool Default)
{
    return TUserSettings().value(QStringLiteral("Affichage/") + Name, Default).toBool();
}

void SetUserViewOption(const QString& Name, bool Ticked)
{
    TUserSettings().setValue(QStringLiteral("Affichage/") + Name, Ticked);
}

void SaveWindowSettings(const QMainWindow& Window)
{
    TUserSettings settings;
    settings.setValue(GeometryKey, Window.saveGeometry());
    settings.setValue(StateKey, Window.saveState());
    for (const char* name : SplitterNames)
        if (const auto* splitter = Window.findChild<QSplitter*>(name))
            settings.setValue(SplitterKey(splitter), splitter->saveState());
    if (const auto* pages = Window.findChild<QTabWidget*>(PagesName))
        settings.setValue(PageKey, pages->currentIndex());
}

bool RestoreWindowSettings(QMainWindow& Window)
{
    TUserSettings settings;
    if (!settings.contains(GeometryKey) || !Window.restoreGeometry(settings.value(GeometryKey).toByteArray()))
        return false;
    Window.restoreState(settings.value(StateKey).toByteArray());
    for (const char* name : SplitterNames)
        if (auto* splitter = Window.findChild<QSplitter*>(name))
            splitter->restoreState(settings.value(SplitterKey(splitter)).toByteArray());
    auto* pages = Window.findChild<QTabWidget*>(PagesName);
    const int page = settings.value(PageKey, 0).toInt();
    if (pages && page >= 0 && page < pages->count())
        pages->setCurrentIndex(page);
    return true;
}
