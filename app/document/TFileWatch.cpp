/*
 * Turns the bursts of events that a file system sends into single, meaningful signals about the
 * scenario file and the current scene's decors library. Events restart a single-shot timer; when
 * it runs out, CheckNow compares both files with the states the document holds, then Arm renews
 * the watch list. FTold and FToldHash remember what was last told of the scenario, and are reset
 * whenever the document takes a new file state.
 */
#include "document/TFileWatch.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "UnitScene.h"
#include "document/TScenarioDocument.h"

TFileWatch::TFileWatch(TScenarioDocument& Document, QObject* Parent) : QObject(Parent), FDocument(Document)
{
    FSettle.setSingleShot(true);
    FSettle.setInterval(SettleTime);
    connect(&FSettle, &QTimer::timeout, this, &TFileWatch::CheckNow);
    // Starting a running timer restarts it, so a burst of events ends in one check, 250 ms after
    // the last of them.
    connect(&FWatcher, &QFileSystemWatcher::fileChanged, &FSettle, qOverload<>(&QTimer::start));
    connect(&FWatcher, &QFileSystemWatcher::directoryChanged, &FSettle, qOverload<>(&QTimer::start));
    // A file read or written anew starts from what the document knows of it.
    connect(&FDocument, &TScenarioDocument::FileStateChanged, this, [this] {
        FTold = TDiskChange::Same;
        FToldHash.clear();
        Arm();
    });
    connect(&FDocument, &TScenarioDocument::CurrentSceneChanged, this, &TFileWatch::Arm);
    connect(&FDocument, &TScenarioDocument::LibraryLoaded, this, &TFileWatch::Arm);
}

QStringList TFileWatch::WatchedPaths() const
{
    return FWatcher.files() + FWatcher.directories();
}

void TFileWatch::Arm()
{
    QSet<QString> wanted;
    auto want = [&](const QString& File) {
        if (File.isEmpty())
            return;
        const QFileInfo info(File);
        // Absolute, to compare with the watcher's own list; the set folds a folder shared by both
        // files into one entry.
        wanted.insert(info.absoluteFilePath());
        wanted.insert(info.absolutePath());
    };
    want(FDocument.FileName());
    if (FDocument.CurrentScene()) {
        want(FDocument.LibraryFile());
        wanted.insert(QDir::currentPath());
    }
    const QStringList watched = WatchedPaths();
    for (const QString& path : watched)
        if (!wanted.contains(path))
            FWatcher.removePath(path);
    // A file replaced by rename, or removed, is no longer watched: it is
    // watched again by name, whatever file now stands there.
    for (const QString& path : wanted)
        if (!watched.contains(path) && QFileInfo::exists(path))
            FWatcher.addPath(path);
}

void TFileWatch::CheckNow()
{
    // A direct call makes a pending timed check needless.
    FSettle.stop();
    CheckScenario();
    CheckLibrary();
    Arm();
}

void TFileWatch::CheckScenario()
{
    if (FDocument.FileName().isEmpty())
        return;
    TDiskState now;
    const TDiskState& known = FDocument.FileState();
    const TDiskChange change = CompareWithDisk(FDocument.FileName(), known, now);
    switch (change) {
    case TDiskChange::Same:
        if (FTold != TDiskChange::Same) {
            FTold = TDiskChange::Same;
            emit ScenarioChanged(TDiskChange::Same);
        }
        // The same bytes under new times: those times are the file's now.
        if (now.Exists && !now.SameStat(known))
            FDocument.TakeFileState(now);
        break;
    case TDiskChange::Changed:
        // FToldHash keeps the last content told: contents A, A, B, A found by four checks are told
        // three times.
        if (FTold != TDiskChange::Changed || now.Hash != FToldHash) {
            FTold = TDiskChange::Changed;
            FToldHash = now.Hash;
            emit ScenarioChanged(TDiskChange::Changed);
        }
        break;
    case TDiskChange::Removed:
        if (FTold != TDiskChange::Removed) {
            FTold = TDiskChange::Removed;
            FToldHash.clear();
            emit ScenarioChanged(TDiskChange::Removed);
        }
        break;
    }
}

void TFileWatch::CheckLibrary()
{
    const TObjetScene* scene = FDocument.CurrentScene();
    if (!scene)
        return;
    const std::string found = scene->DecorsLibraryPath();
    const QString path =
        found.empty() ? QString() : QFileInfo(QFile::decodeName(QByteArray::fromStdString(found))).absoluteFilePath();
    TDiskState now;
    // A differing path covers a library found elsewhere, come or gone, an empty path meaning none
    // was found. Nothing here remembers what was told, so the signal repeats at later checks until
    // the document's library file and state match the disk.
    if (path != FDocument.LibraryFile() ||
        CompareWithDisk(path, FDocument.LibraryState(), now) != TDiskChange::Same)
        emit LibraryChanged();
}
