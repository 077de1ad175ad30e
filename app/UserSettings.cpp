#include "UserSettings.h"

#include <QFileInfo>
#include <QSplitter>
#include <QTabWidget>

#include "UnitFenetreScenario.h"

namespace {

const QString RecentFilesKey = QStringLiteral("Fichiers/Recents");
const QString GeometryKey = QStringLiteral("Fenetre/Geometrie");
const QString StateKey = QStringLiteral("Fenetre/Etat");
const QString PageKey = QStringLiteral("Fenetre/Onglet");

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

void SaveWindowSettings(const TFenetreScenario& Window)
{
    TUserSettings settings;
    settings.setValue(GeometryKey, Window.saveGeometry());
    settings.setValue(StateKey, Window.saveState());
    for (const QSplitter* splitter : {Window.Splitter, Window.Splitter1, Window.Splitter2})
        settings.setValue(SplitterKey(splitter), splitter->saveState());
    settings.setValue(PageKey, Window.Onglet->currentIndex());
}

bool RestoreWindowSettings(TFenetreScenario& Window)
{
    TUserSettings settings;
    if (!settings.contains(GeometryKey) || !Window.restoreGeometry(settings.value(GeometryKey).toByteArray()))
        return false;
    Window.restoreState(settings.value(StateKey).toByteArray());
    for (QSplitter* splitter : {Window.Splitter, Window.Splitter1, Window.Splitter2})
        splitter->restoreState(settings.value(SplitterKey(splitter)).toByteArray());
    const int page = settings.value(PageKey, 0).toInt();
    if (page >= 0 && page < Window.Onglet->count())
        Window.Onglet->setCurrentIndex(page);
    return true;
}
