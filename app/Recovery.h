#pragma once
// Work recovered after a crash. While the scenario has unsaved edits, a copy
// of it is written every minute (and when the editor is ended by a signal it
// can catch) to a recovery file in the user's state folder
// (QStandardPaths::AppLocalDataLocation, "recovery/"): KEY-SESSION.sco, KEY
// made of a hash of the scenario's absolute path ("sans-titre" for an
// untitled one), SESSION the editor's run, which holds SESSION.lock while it
// lives; KEY-SESSION.path beside it holds the scenario's path. A clean save,
// a return to the state saved, a confirmed quit, or the document's
// replacement after the save question removes it. The copy is made in memory
// in the event loop and written on a worker thread through the safe writer
// (a synced temporary file renamed over the last copy), so that an edit never
// waits for the disk; nothing is written while a gesture is in progress.
//
// At start, and when a scenario is opened, the recovery files that an ended
// run left for it, newer than the scenario's file, are offered.

#include <QDateTime>
#include <QList>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>
#include <functional>
#include <memory>

class QWidget;
class TScenarioDocument;

// A recovery file left by a run of the editor.
struct TRecoveryEntry {
    QString File;         // KEY-SESSION.sco
    QString ScenarioPath; // the scenario it is a copy of, empty for an untitled one
    QDateTime Written;
};

// The folder of the recovery files.
QString RecoveryFolder();
// The recovery files of runs that have ended, newest first; only those of
// ScenarioPath (an absolute path) when it is not empty. A file older than
// its scenario's is left out: the scenario was written after it.
QList<TRecoveryEntry> RecoveriesLeft(const QString& ScenarioPath = {});
// Removes a recovery file and the path beside it.
void RemoveRecovery(const TRecoveryEntry& Entry);

class TRecoveryKeeper : public QObject {
    Q_OBJECT

public:
    static constexpr int DefaultInterval = 60000;

    // Busy tells whether a gesture is in progress, during which nothing is written.
    TRecoveryKeeper(TScenarioDocument& Document, std::function<bool()> Busy, QObject* Parent = nullptr);
    ~TRecoveryKeeper() override;

    // Milliseconds between two looks at the document.
    void SetInterval(int Milliseconds);
    // Writes a copy of the document now if it has unsaved edits not written
    // yet; with Wait, on this thread and before returning (the end of the
    // process), else in the background. Raises EInOutError when the copy
    // cannot be made.
    void WriteNow(bool Wait);
    // Removes this run's recovery file, once a write in progress is over.
    void Discard();
    // Takes Entry, a recovery file just restored, as this run's: it stays
    // until the next copy replaces it or the work is saved.
    void Adopt(const TRecoveryEntry& Entry);
    // This run's recovery file, empty while there is none.
    QString CurrentFile() const { return FCurrent.File; }
    // The writes made in the background are over.
    void WaitForWrites();
    // Offers the recovery files left for ScenarioPath (any scenario when it
    // is empty), newest first, until one is restored into the document:
    // "Oui" restores it, "Non" removes it, "Annuler" keeps it for later. True
    // when one was restored.
    bool OfferRecovered(QWidget* Window, const QString& ScenarioPath);

signals:
    // A copy was written to File.
    void Written(const QString& File);
    // A copy could not be written, for the status bar.
    void WriteFailed(const QString& Text);

private:
    // The timer: a copy when there is something new to keep.
    void Tick();
    void WriteDone(const TRecoveryEntry& Entry, const QString& Error);
    // The recovery file for the document's present name.
    TRecoveryEntry EntryForDocument() const;
    // Takes the lock of this run's session, making the folder; false when it cannot.
    bool TakeSession();

    TScenarioDocument& FDocument;
    std::function<bool()> FBusy;
    QTimer FTimer;
    QTimer FRetry;
    QThreadPool FWriter;
    QString FSession;
    std::unique_ptr<QLockFile> FLock;
    TRecoveryEntry FCurrent;
    // The copy being written in the background.
    TRecoveryEntry FInFlight;
    // The document changed since the last copy.
    bool FChanged = false;
    bool FWriting = false;
    // Counts the discards, so that a write that finishes after one is forgotten.
    int FGeneration = 0;
};
