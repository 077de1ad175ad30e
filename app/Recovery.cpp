#include "Recovery.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QStandardPaths>

#include "FileReplacement.h"
#include "RecordErrors.h"
#include "RegularFile.h"
#include "TEditorApplication.h"
#include "UnitScene.h"
#include "dialogs/Dialogs.h"
#include "document/TScenarioDocument.h"

namespace {

// How long, in milliseconds, a copy put off by a gesture waits before it is tried again.
constexpr int RetryTime = 1000;
// The path file beside a recovery file is small: a longer one is not ours.
constexpr qint64 PathFileLimit = 64 * 1024;

const QString UntitledKey = QStringLiteral("sans-titre");

// The first part of a recovery file's name: a hash of the scenario's absolute path.
QString KeyOf(const QString& ScenarioPath)
{
    if (ScenarioPath.isEmpty())
        return UntitledKey;
    const QByteArray path = QFileInfo(ScenarioPath).absoluteFilePath().toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex().left(16));
}

QString PathFileOf(const QString& RecoveryFile)
{
    QString path = RecoveryFile;
    path.chop(4); // ".sco"
    return path + QStringLiteral(".path");
}

QString LockFileOf(const QString& Session)
{
    return RecoveryFolder() + QLatin1Char('/') + Session + QStringLiteral(".lock");
}

// Whether the run of the editor that wrote under Session has ended: its lock is free.
bool SessionEnded(const QString& Session)
{
    QLockFile lock(LockFileOf(Session));
    // Only a lock whose process is gone is stale, however old it is.
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0))
        return false;
    lock.unlock();
    return true;
}

// The scenario path kept beside a recovery file; false when there is none.
bool ReadPathFile(const QString& RecoveryFile, QString& Path)
{
    const QString name = PathFileOf(RecoveryFile);
    std::vector<uint8_t> bytes;
    std::string reason;
    if (QFileInfo(name).size() > PathFileLimit ||
        !ReadRegularFile(QFile::encodeName(name).toStdString(), bytes, reason) || bytes.size() > PathFileLimit)
        return false;
    Path = QString::fromUtf8(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    return true;
}

void WriteWhole(const QString& FileName, const QByteArray& Bytes)
{
    WriteFileWhole(QFile::encodeName(FileName).toStdString(), Bytes.constData(), size_t(Bytes.size()), 0600);
}

// What the background writer is given: a copy of the document, immutable.
struct TCopy {
    QString Folder;
    TRecoveryEntry Entry;
    std::vector<uint8_t> Bytes;
    QString Replaced; // the run's previous recovery file, removed once the new one is written
};

// Writes the copy and its path file, then removes the file it replaces; the
// error's text, empty when all went well.
QString WriteCopy(const TCopy& Copy)
{
    try {
        QDir().mkpath(Copy.Folder);
        const QString pathFile = PathFileOf(Copy.Entry.File);
        if (!QFileInfo::exists(pathFile))
            WriteWhole(pathFile, Copy.Entry.ScenarioPath.toUtf8());
        WriteFileWhole(QFile::encodeName(Copy.Entry.File).toStdString(), Copy.Bytes.data(), Copy.Bytes.size(), 0600);
        if (!Copy.Replaced.isEmpty() && Copy.Replaced != Copy.Entry.File)
            RemoveRecovery({Copy.Replaced, {}, {}});
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    }
    return {};
}

} // namespace

QString RecoveryFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/recovery");
}

QList<TRecoveryEntry> RecoveriesLeft(const QString& ScenarioPath)
{
    const QString wantedPath = ScenarioPath.isEmpty() ? QString() : QFileInfo(ScenarioPath).absoluteFilePath();
    const QString wantedKey = ScenarioPath.isEmpty() ? QString() : KeyOf(ScenarioPath);
    QHash<QString, bool> ended;
    QList<TRecoveryEntry> entries;
    const QFileInfoList files =
        QDir(RecoveryFolder()).entryInfoList({QStringLiteral("*.sco")}, QDir::Files | QDir::Hidden, QDir::Time);
    for (const QFileInfo& file : files) {
        if (file.fileName().startsWith(QLatin1Char('.')))
            continue; // a temporary file of a write cut off
        const QString base = file.completeBaseName();
        const qsizetype dash = base.lastIndexOf(QLatin1Char('-'));
        if (dash <= 0)
            continue;
        const QString key = base.left(dash), session = base.mid(dash + 1);
        if (!wantedKey.isEmpty() && key != wantedKey)
            continue;
        if (!ended.contains(session))
            ended.insert(session, SessionEnded(session));
        if (!ended.value(session))
            continue;
        TRecoveryEntry entry{file.absoluteFilePath(), {}, file.lastModified()};
        if (!ReadPathFile(entry.File, entry.ScenarioPath) || KeyOf(entry.ScenarioPath) != key)
            continue;
        if (!wantedPath.isEmpty() && entry.ScenarioPath != wantedPath)
            continue;
        // Written after the copy, the scenario's file holds later work.
        const QFileInfo scenario(entry.ScenarioPath);
        if (!entry.ScenarioPath.isEmpty() && scenario.exists() && scenario.lastModified() >= entry.Written)
            continue;
        entries << entry;
    }
    return entries;
}

void RemoveRecovery(const TRecoveryEntry& Entry)
{
    if (Entry.File.isEmpty())
        return;
    QFile::remove(Entry.File);
    QFile::remove(PathFileOf(Entry.File));
}

TRecoveryKeeper::TRecoveryKeeper(TScenarioDocument& Document, std::function<bool()> Busy, QObject* Parent)
    : QObject(Parent), FDocument(Document), FBusy(std::move(Busy))
{
    FWriter.setMaxThreadCount(1);
    FTimer.setInterval(DefaultInterval);
    connect(&FTimer, &QTimer::timeout, this, &TRecoveryKeeper::Tick);
    FTimer.start();
    FRetry.setSingleShot(true);
    FRetry.setInterval(RetryTime);
    connect(&FRetry, &QTimer::timeout, this, &TRecoveryKeeper::Tick);
    connect(&FDocument, &TScenarioDocument::HistoryChanged, this, [this] { FChanged = true; });
    connect(&FDocument, &TScenarioDocument::FileNameChanged, this, [this] { FChanged = true; });
    // Saved, back to the state saved, or given up after the save question:
    // nothing is left to recover.
    connect(&FDocument, &TScenarioDocument::ModifiedChanged, this, [this](bool Modified) {
        if (!Modified)
            Discard();
    });
    connect(&FDocument, &TScenarioDocument::ScenarioReset, this, &TRecoveryKeeper::Discard);
}

TRecoveryKeeper::~TRecoveryKeeper()
{
    FWriter.waitForDone();
}

void TRecoveryKeeper::SetInterval(int Milliseconds)
{
    FTimer.start(Milliseconds);
}

void TRecoveryKeeper::Tick()
{
    if (!FDocument.IsModified())
        return;
    if (!FChanged || FWriting)
        return;
    if (FBusy && FBusy()) {
        FRetry.start();
        return;
    }
    try {
        WriteNow(false);
    } catch (const std::exception& e) {
        emit WriteFailed(QStringLiteral("La copie de secours n'a pas pu être faite : %1")
                             .arg(QString::fromLocal8Bit(e.what())));
    }
}

TRecoveryEntry TRecoveryKeeper::EntryForDocument() const
{
    const QString path = FDocument.FileName().isEmpty() ? QString() : QFileInfo(FDocument.FileName()).absoluteFilePath();
    return {RecoveryFolder() + QLatin1Char('/') + KeyOf(path) + QLatin1Char('-') + FSession + QStringLiteral(".sco"),
            path, QDateTime::currentDateTime()};
}

bool TRecoveryKeeper::TakeSession()
{
    if (FLock)
        return true;
    QDir().mkpath(RecoveryFolder());
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString session = QString::number(QRandomGenerator::system()->generate64() & 0xFFFFFFFFFFFFu, 16);
        auto lock = std::make_unique<QLockFile>(LockFileOf(session));
        lock->setStaleLockTime(0);
        if (lock->tryLock(0)) {
            FSession = session;
            FLock = std::move(lock);
            return true;
        }
    }
    return false;
}

void TRecoveryKeeper::WriteNow(bool Wait)
{
    if (FWriting) {
        if (!Wait)
            return;
        // The copy in the background is over before this one, which replaces it.
        WaitForWrites();
        FWriting = false;
        ++FGeneration;
        if (QFileInfo::exists(FInFlight.File))
            FCurrent = FInFlight;
    }
    if (!FDocument.IsModified() || (!FChanged && !FCurrent.File.isEmpty()))
        return;
    if (!TakeSession()) {
        emit WriteFailed(QStringLiteral("La copie de secours n'a pas pu être faite : le dossier %1 est inutilisable")
                             .arg(QDir::toNativeSeparators(RecoveryFolder())));
        return;
    }
    // The copy is made here, between two events, so that it is one state of the document.
    auto copy = std::make_shared<TCopy>();
    copy->Folder = RecoveryFolder();
    copy->Entry = EntryForDocument();
    copy->Bytes = FDocument.Scenario().SaveToBytes();
    copy->Replaced = FCurrent.File;
    FChanged = false;
    FWriting = true;
    FInFlight = copy->Entry;
    if (Wait) {
        WriteDone(copy->Entry, WriteCopy(*copy));
        return;
    }
    const int generation = FGeneration;
    FWriter.start([this, copy, generation] {
        const QString error = WriteCopy(*copy);
        QMetaObject::invokeMethod(this, [this, copy, generation, error] {
            if (generation == FGeneration)
                WriteDone(copy->Entry, error);
        }, Qt::QueuedConnection);
    });
}

void TRecoveryKeeper::WriteDone(const TRecoveryEntry& Entry, const QString& Error)
{
    FWriting = false;
    if (!Error.isEmpty()) {
        FChanged = true;
        emit WriteFailed(QStringLiteral("La copie de secours n'a pas pu être écrite : %1").arg(Error));
        return;
    }
    FCurrent = Entry;
    emit Written(Entry.File);
}

void TRecoveryKeeper::WaitForWrites()
{
    FWriter.waitForDone();
}

void TRecoveryKeeper::Discard()
{
    // A write in progress is let finish, and what it wrote goes too.
    if (FWriting) {
        WaitForWrites();
        FWriting = false;
        RemoveRecovery(FInFlight);
    }
    ++FGeneration;
    RemoveRecovery(FCurrent);
    FCurrent = {};
    FChanged = FDocument.IsModified();
}

void TRecoveryKeeper::Adopt(const TRecoveryEntry& Entry)
{
    FCurrent = Entry;
}

bool TRecoveryKeeper::OfferRecovered(QWidget* Window, const QString& ScenarioPath)
{
    const QList<TRecoveryEntry> entries = RecoveriesLeft(ScenarioPath);
    for (const TRecoveryEntry& entry : entries) {
        const QString name = entry.ScenarioPath.isEmpty() ? QStringLiteral("Sans titre") : ExtractFileName(entry.ScenarioPath);
        const TModalResult answer = UserDialogs().Confirm(
            Window, QStringLiteral("Une version non enregistrée de « %1 » a été retrouvée. La restaurer ?").arg(name),
            TConfirmButtons::YesNoCancel);
        if (answer == TModalResult::Cancel)
            return false;
        if (answer == TModalResult::No) {
            RemoveRecovery(entry);
            continue;
        }
        bool restored = false;
        RunGuarded([&] { restored = FDocument.Restore(entry.File, entry.ScenarioPath); });
        if (!restored)
            continue;
        Adopt(entry);
        // A copy of this run's own takes its place at once, so that no other
        // start of the editor offers it meanwhile.
        RunGuarded([this] { WriteNow(false); });
        // Older copies of the same scenario are behind the one restored.
        for (const TRecoveryEntry& older : entries)
            if (older.File != entry.File && older.ScenarioPath == entry.ScenarioPath &&
                older.Written <= entry.Written)
                RemoveRecovery(older);
        return true;
    }
    return false;
}
