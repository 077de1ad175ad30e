// Unsaved work kept in recovery files: when a copy is written and removed,
// the copies of ended runs offered when their scenario is opened or at a
// start without a file, and the signals that end the editor.

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <csignal>
#include <filesystem>
#include <memory>
#include <sys/stat.h>

#include "QuitSignals.h"
#include "Recovery.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "UnitFenetreScenario.h"
#include "UnitScene.h"
#include "document/TScenarioDocument.h"
#include "map/MapView.h"
#include "widgets/TZone.h"

namespace {

QString Q(const std::string& Text)
{
    return QString::fromStdString(Text);
}

QStringList RecoveryFiles()
{
    return QDir(RecoveryFolder()).entryList({QStringLiteral("*.sco"), QStringLiteral("*.path")}, QDir::Files);
}

QString Offer(const QString& Name)
{
    return QStringLiteral("Une version non enregistrée de « %1 » a été retrouvée. La restaurer ?").arg(Name);
}

// The word of cell (1, 1) of scene 0 of a scenario file.
uint16_t CellOf(const QString& File)
{
    TObjetScenario scenario;
    if (!scenario.LoadFromFile(File.toStdString()) || scenario.SceneCount() == 0)
        return 0xFFFF;
    return scenario.GetScene(0)->CellWord(1, 1);
}

// A window on the scenario village.sco of two scenes, its copies written
// every 20 ms.
struct TRun {
    TFenetreScenario Window;
    TScenarioDocument& Document = Window.Document();
    TRecoveryKeeper& Recovery = Only<TRecoveryKeeper>(Window);

    explicit TRun(const QString& File = {})
    {
        Recovery.SetInterval(20);
        if (!File.isEmpty())
            Window.OpenScenario(File);
    }
    void Paint(uint16_t Word) { QVERIFY(Document.PaintCell(*Document.Scenario().GetScene(0), 1, 1, Word, TCellPaint::Pencil)); }
};

struct TFixture {
    TScratchDir Dir;
    TWorkingFolder Cwd{Q(Dir.Path().string())};
    TScriptedDialogs Dialogs;
    const QString File = Q(Dir.File("village.sco"));

    TFixture()
    {
        QDir(RecoveryFolder()).removeRecursively();
        WriteScenario(File.toStdString(), {"A", "B"});
    }
    ~TFixture() { QDir(RecoveryFolder()).removeRecursively(); }

    // A run that painted cell (1, 1) with Word, wrote its copy and ended
    // without saving, as a crash leaves it.
    void EndedRunWith(uint16_t Word, const QString& On)
    {
        TRun run(On);
        if (On.isEmpty())
            run.Document.AddScene({}, 10, 8);
        run.Paint(Word);
        run.Recovery.WriteNow(true);
        QVERIFY(!run.Recovery.CurrentFile().isEmpty());
    }
};

} // namespace

class RecoveryTest : public QObject {
    Q_OBJECT

private slots:
    void aCopyIsKeptOfUnsavedWorkOnly()
    {
        TFixture f;
        TRun run(f.File);
        QSignalSpy written(&run.Recovery, &TRecoveryKeeper::Written);
        QTest::qWait(150);
        QCOMPARE(written.count(), 0);

        run.Paint(0x0105);
        QVERIFY(written.wait(2000));
        const QString copy = run.Recovery.CurrentFile();
        QCOMPARE(QFileInfo(copy).path(), RecoveryFolder());
        QCOMPARE(CellOf(copy), 0x0105);
        QCOMPARE(CellOf(f.File), 0);
        QVERIFY(run.Document.IsModified());
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(copy).constData(), &info), 0);
        QCOMPARE(info.st_mode & 0777, 0600u);
        QFile path(copy.left(copy.size() - 4) + ".path");
        QVERIFY(path.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(path.readAll()), QFileInfo(f.File).absoluteFilePath());
        // Nothing new: no new copy.
        QTest::qWait(150);
        QCOMPARE(written.count(), 1);
        // A later edit replaces it.
        run.Paint(0x0106);
        QVERIFY(written.wait(2000));
        QCOMPARE(CellOf(run.Recovery.CurrentFile()), 0x0106);
        QCOMPARE(RecoveryFiles().size(), 2);

        // Back to the state saved, it goes; a save removes it too.
        run.Document.Undo();
        run.Document.Undo();
        QVERIFY(!run.Document.IsModified());
        QCOMPARE(RecoveryFiles(), QStringList());
        run.Paint(0x0107);
        QVERIFY(written.wait(2000));
        Named<QAction>(run.Window, "MenuSauver")->trigger();
        QCOMPARE(RecoveryFiles(), QStringList());
        QVERIFY(f.Dialogs.AllUsed());
    }

    void noCopyDuringADrag()
    {
        TFixture f;
        CopySample(f.Dir.Path().string());
        TRun run(Q(f.Dir.File("sample.sco")));
        run.Window.resize(1000, 700);
        run.Window.show();
        run.Document.SetCurrentScene(run.Document.Scenario().GetScene(0));
        Named<QTabWidget>(run.Window, "Onglet")->setCurrentIndex(1);
        QSignalSpy written(&run.Recovery, &TRecoveryKeeper::Written);
        TZone* zone = Named<TZone>(run.Window, "Zone");
        QTest::mousePress(zone, Qt::LeftButton, {}, QPoint(41 * 24 + 3, 36 * 12 + 3));
        QTest::mouseMove(zone, QPoint(38 * 24 + 3, 38 * 12 + 3));
        QVERIFY(Only<TMapView>(run.Window).Dragging());
        QVERIFY(run.Document.IsModified());
        QTest::qWait(300);
        QCOMPARE(written.count(), 0);
        QTest::mouseRelease(zone, Qt::LeftButton, {}, QPoint(38 * 24 + 3, 38 * 12 + 3));
        QVERIFY(written.wait(3000));
    }

    void givingTheWorkUpRemovesTheCopy()
    {
        TFixture f;
        TRun run(f.File);
        run.Paint(0x0105);
        run.Recovery.WriteNow(true);
        QCOMPARE(RecoveryFiles().size(), 2);
        // "Non" to the save question before New.
        f.Dialogs.ConfirmAnswers = {TModalResult::No};
        Named<QAction>(run.Window, "MenuNouveau")->trigger();
        QCOMPARE(RecoveryFiles(), QStringList());

        // A quit confirmed the same way.
        run.Window.OpenScenario(f.File);
        run.Paint(0x0105);
        run.Recovery.WriteNow(true);
        QCOMPARE(RecoveryFiles().size(), 2);
        f.Dialogs.ConfirmAnswers = {TModalResult::No};
        Named<QAction>(run.Window, "MenuQuitter")->trigger();
        QCOMPARE(RecoveryFiles(), QStringList());
        QVERIFY(f.Dialogs.AllUsed());
    }

    void theCopyOfAnEndedRunIsOffered_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("restored") << int(TModalResult::Yes);
        QTest::newRow("given up") << int(TModalResult::No);
        QTest::newRow("kept for later") << int(TModalResult::Cancel);
    }

    void theCopyOfAnEndedRunIsOffered()
    {
        QFETCH(int, answer);
        TFixture f;
        f.EndedRunWith(0x0105, f.File);
        QCOMPARE(RecoveryFiles().size(), 2);

        TRun run;
        f.Dialogs.ConfirmAnswers = {TModalResult(answer)};
        run.Window.OpenScenario(f.File);
        QCOMPARE(f.Dialogs.Questions, QStringList{Offer("village.sco")});
        QCOMPARE(run.Document.FileName(), f.File);
        QCOMPARE(run.Document.Scenario().SceneCount(), 2);
        QVERIFY(!run.Document.CanUndo());
        const bool restored = answer == int(TModalResult::Yes);
        QCOMPARE(run.Document.Scenario().GetScene(0)->CellWord(1, 1), restored ? 0x0105 : 0);
        QCOMPARE(run.Document.IsModified(), restored);
        QTRY_COMPARE(RecoveryFiles().size(), answer == int(TModalResult::No) ? 0 : 2);
        if (!restored)
            return;
        // The restored copy is this run's now, and Save writes the file.
        QTRY_VERIFY(!run.Recovery.CurrentFile().isEmpty());
        Named<QAction>(run.Window, "MenuSauver")->trigger();
        QCOMPARE(CellOf(f.File), 0x0105);
        QCOMPARE(RecoveryFiles(), QStringList());
        QVERIFY(f.Dialogs.AllUsed());
    }

    void onlyCopiesOfEndedRunsNewerThanTheirFileAreOffered()
    {
        TFixture f;
        // A live run's copy is its own.
        auto live = std::make_unique<TRun>(f.File);
        live->Paint(0x0105);
        live->Recovery.WriteNow(true);
        {
            TRun other;
            other.Window.OpenScenario(f.File);
            other.Window.OfferRecoveredWork();
            QVERIFY(f.Dialogs.Questions.isEmpty());
        }
        live.reset();
        // The file written after the copy holds later work.
        QTest::qWait(20);
        WriteScenario(f.File.toStdString(), {"C"});
        TRun run(f.File);
        QVERIFY(f.Dialogs.Questions.isEmpty());
        QCOMPARE(run.Document.Scenario().SceneCount(), 1);
        QCOMPARE(RecoveryFiles().size(), 2);
    }

    void anUntitledScenarioIsOfferedAtAStartWithoutAFile()
    {
        TFixture f;
        f.EndedRunWith(0x0102, {});
        TRun run;
        f.Dialogs.ConfirmAnswers = {TModalResult::Yes};
        run.Window.OfferRecoveredWork();
        QCOMPARE(f.Dialogs.Questions, QStringList{Offer("Sans titre")});
        QVERIFY(run.Document.FileName().isEmpty());
        QVERIFY(run.Document.IsModified());
        QCOMPARE(run.Document.Scenario().GetScene(0)->CellWord(1, 1), 0x0102);
    }

    void aDamagedCopyIsToldAndKept()
    {
        TFixture f;
        f.EndedRunWith(0x0105, f.File);
        const QStringList files = RecoveryFiles();
        const QString copy = RecoveryFolder() + "/" + files.filter(".sco").first();
        const std::vector<uint8_t> bytes = ReadFileBytes(copy.toStdString());
        WriteFileBytes(copy.toStdString(), std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(bytes.size() / 2)));
        TRun run;
        f.Dialogs.ConfirmAnswers = {TModalResult::Yes};
        run.Window.OpenScenario(f.File);
        QCOMPARE(f.Dialogs.Errors.size(), 1);
        // The file itself opens, and the copy stays for whoever wants it.
        QCOMPARE(run.Document.FileName(), f.File);
        QCOMPARE(run.Document.Scenario().SceneCount(), 2);
        QCOMPARE(RecoveryFiles(), files);
    }

    void theSignalsThatEndTheEditorReachTheEventLoop()
    {
        TQuitSignals quitSignals;
        QSignalSpy caught(&quitSignals, &TQuitSignals::Caught);
        for (int signal : {SIGHUP, SIGTERM, SIGINT}) {
            ::raise(signal);
            QVERIFY(caught.wait(2000));
            QCOMPARE(caught.takeFirst().at(0).toInt(), signal);
        }
    }
};

RPG_EDITOR_TEST_MAIN(RecoveryTest)
#include "RecoveryTest.moc"
