#pragma once
// Watches, for the document, the scenario file and the current scene's
// decors library on disk, and tells when another program changed them. Every
// event of the system (the file itself, or its folder, where a replacement by
// rename shows) waits a moment for the writer to finish; the files are then
// compared with the states the document kept at its last load or save, so
// that the editor's own saves and rewrites of the same bytes pass unnoticed.
// A replaced file is watched again under its new identity.

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include "document/DiskState.h"

class TScenarioDocument;

class TFileWatch : public QObject {
    Q_OBJECT

public:
    // How long, in milliseconds, the files are left alone after an event before they are looked at.
    static constexpr int SettleTime = 250;

    explicit TFileWatch(TScenarioDocument& Document, QObject* Parent = nullptr);

    // Looks at the files now, as the end of the settling time does.
    void CheckNow();
    // The paths watched, files and folders.
    QStringList WatchedPaths() const;

signals:
    // The scenario file stands differently from the state last told: other
    // bytes (told once for each content), gone, or back as the document knows it.
    void ScenarioChanged(TDiskChange Change);
    // The library file of the current scene is another file, or its bytes
    // changed, or it came or went.
    void LibraryChanged();

private:
    // Watches the files the document holds now and their folders, and the
    // current folder, where a scene's library is looked for first.
    void Arm();
    void CheckScenario();
    void CheckLibrary();

    TScenarioDocument& FDocument;
    QFileSystemWatcher FWatcher;
    QTimer FSettle;
    // What was told of the scenario file since the document last read or wrote it.
    TDiskChange FTold = TDiskChange::Same;
    QByteArray FToldHash;
};
