// Files changed on disk by other programs: the scenario replaced, rewritten,
// removed, while the editor has it open with or without unsaved edits; Save
// over a file changed since it was read; the current scene's library rebuilt;
// and the status bar's word on a library that is not loaded.

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include <filesystem>

#include "DecorsFileWriter.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "UnitDecors.h"
#include "UnitFenetreScenario.h"
#include "UnitScene.h"
#include "document/TFileWatch.h"
#include "document/TScenarioDocument.h"
#include "map/MapView.h"
#include "widgets/TMessageBar.h"
#include "widgets/TZone.h"

namespace {

namespace fs = std::filesystem;

QString Q(const std::string& Text)
{
    return QString::fromStdString(Text);
}

const QString AskReload = QStringLiteral(
    "Le fichier a été modifié par un autre programme. Recharger et perdre vos modifications, ou garder votre version ?");

// Writes a scenario of one 10 x 8 scene per code, each with the library
// Library and an object of each decors code of Objects.
void WriteScenarioWith(const std::string& FileName, const std::vector<std::string>& Codes, const std::string& Library,
                       const std::vector<std::string>& Objects = {})
{
    TObjetScenario scenario;
    for (const std::string& code : Codes) {
        TObjetScene* scene = scenario.AddScene(code, "Libell\xE9 " + code);
        scene->SetSize(10, 8);
        scene->DecorsFile = Library;
        for (size_t i = 0; i < Objects.size(); ++i) {
            auto obj = std::make_unique<TObjetDecors>(scene);
            obj->DecorsCode = Objects[i];
            obj->Code = Objects[i] + "-1";
            obj->X = uint16_t(2 + 3 * i);
            obj->Y = uint16_t(4 + i);
            scene->DecorsObjects.push_back(std::move(obj));
        }
    }
    scenario.SaveToFile(FileName);
}

// What another program does: a new file renamed over the old one.
void ReplaceFromOutside(const std::string& FileName, const std::function<void(const std::string&)>& Write)
{
    const std::string other = FileName + ".other";
    Write(other);
    fs::rename(other, FileName);
}

struct TFixture {
    TScratchDir Dir;
    TWorkingFolder Cwd{Q(Dir.Path().string())};
    TScriptedDialogs Dialogs;
    TFenetreScenario Window;
    TScenarioDocument& Document = Window.Document();
    const std::string File = Dir.File("village.sco");

    TFixture()
    {
        WriteSampleLibrary(Dir.File("lib.dec"));
        WriteScenarioWith(File, {"A", "B"}, "lib.dec", {"Arbre", "Sapin"});
        Window.resize(1000, 700);
        Window.show();
        Window.OpenScenario(Q(File));
        Document.SetCurrentScene(Document.Scenario().GetScene(1));
    }

    TFileWatch& Watch() { return Only<TFileWatch>(Window); }
    TMessageBar* Bar() { return Named<TMessageBar>(Window, "BarreFichier"); }
    bool BarShown() { return Bar()->isVisible(); }
    void Click(const char* Button) { Named<QPushButton>(*Bar(), Button)->click(); }
    QStringList SceneCodes()
    {
        QStringList codes;
        for (const auto& scene : Document.Scenario().Scenes)
            codes << Q(scene->Code);
        return codes;
    }
    // One cell painted with a word it did not hold.
    void Edit()
    {
        ++Edits;
        QVERIFY(Document.PaintCell(*Document.CurrentScene(), 1, 1, uint16_t(0x0100 | Edits), TCellPaint::Pencil));
    }
    int Edits = 0;
    void Save() { Named<QAction>(Window, "MenuSauver")->trigger(); }
    QString Status() { return Window.statusBar()->currentMessage(); }
};

// A library other than the sample's: the decors Arbre and Chene, no texture.
void WriteOtherLibrary(const std::string& FileName)
{
    TDecorsLibrarySource library;
    library.Decors.resize(2);
    library.Decors[0].Code = "Arbre";
    library.Decors[0].Group = "Foret";
    library.Decors[1].Code = "Chene";
    library.Decors[1].Group = "Foret";
    if (!WriteDecorsFile(FileName, library))
        qFatal("cannot write the library");
}

} // namespace

class DiskChangesTest : public QObject {
    Q_OBJECT

private slots:
    void ownSavesAndSameBytesPassUnnoticed()
    {
        TFixture f;
        f.Edit();
        f.Save();
        f.Watch().CheckNow();
        // Another program writes the same bytes again, in place and by rename.
        const std::vector<uint8_t> bytes = ReadFileBytes(f.File);
        WriteFileBytes(f.File, bytes);
        f.Watch().CheckNow();
        ReplaceFromOutside(f.File, [&](const std::string& Name) { WriteFileBytes(Name, bytes); });
        f.Watch().CheckNow();
        QVERIFY(!f.BarShown());
        QVERIFY(f.Dialogs.AllUsed());
        // Saved again with no question: the file is the one last saved.
        f.Edit();
        f.Save();
        QVERIFY(!f.Document.IsModified());
        QVERIFY(f.Dialogs.AllUsed());
    }

    void aReplacedFileIsOfferedForReloadAndWatchedAgain()
    {
        TFixture f;
        QSignalSpy told(&f.Watch(), &TFileWatch::ScenarioChanged);
        ReplaceFromOutside(f.File, [](const std::string& Name) { WriteScenarioWith(Name, {"X", "Y", "Z"}, "lib.dec"); });
        // Told by the system's watch, after the writer had time to finish.
        QTRY_VERIFY_WITH_TIMEOUT(f.BarShown(), 5000);
        QCOMPARE(told.count(), 1);
        QCOMPARE(f.Bar()->Text(), QStringLiteral("Le fichier « village.sco » a été modifié par un autre programme."));
        QVERIFY(f.Watch().WatchedPaths().contains(Q(f.File)));
        QCOMPARE(f.SceneCodes(), (QStringList{"A", "B"}));

        f.Click("BoutonRecharger");
        QCOMPARE(f.SceneCodes(), (QStringList{"X", "Y", "Z"}));
        QVERIFY(!f.BarShown());
        QVERIFY(!f.Document.IsModified());
        QVERIFY(!f.Document.CanUndo());
        // The scene of the same place stays current.
        QCOMPARE(f.Document.CurrentScene(), f.Document.Scenario().GetScene(1));
        QCOMPARE(f.Status(), QStringLiteral("Fichier rechargé : village.sco"));

        // The new file, written over in place this time, is watched too.
        WriteScenarioWith(f.File, {"Q"}, "lib.dec");
        QTRY_VERIFY_WITH_TIMEOUT(f.BarShown(), 5000);
        f.Click("BoutonIgnorer");
        QVERIFY(!f.BarShown());
        QCOMPARE(f.SceneCodes(), (QStringList{"X", "Y", "Z"}));
        QVERIFY(f.Dialogs.AllUsed());
    }

    void unsavedEditsAreAskedAbout_data()
    {
        QTest::addColumn<bool>("reload");
        QTest::newRow("reload and lose them") << true;
        QTest::newRow("keep the editor's version") << false;
    }

    void unsavedEditsAreAskedAbout()
    {
        QFETCH(bool, reload);
        TFixture f;
        f.Edit();
        ReplaceFromOutside(f.File, [](const std::string& Name) { WriteScenarioWith(Name, {"X"}, "lib.dec"); });
        const std::vector<uint8_t> theirs = ReadFileBytes(f.File);
        f.Dialogs.ConfirmAnswers = {reload ? TModalResult::Yes : TModalResult::No};
        f.Watch().CheckNow();
        QCOMPARE(f.Dialogs.Questions, QStringList{AskReload});
        QVERIFY(!f.BarShown());
        QCOMPARE(f.SceneCodes(), reload ? QStringList{"X"} : (QStringList{"A", "B"}));
        QCOMPARE(f.Document.IsModified(), !reload);
        if (reload)
            return;

        // Kept: not asked again for the same file, but Save asks before
        // writing over it, and Annuler leaves it and the edits as they are.
        f.Watch().CheckNow();
        QCOMPARE(f.Dialogs.Questions.size(), 1);
        f.Dialogs.ConfirmAnswers = {TModalResult::Cancel, TModalResult::Yes};
        f.Save();
        QCOMPARE(f.Dialogs.Questions.size(), 2);
        QVERIFY(f.Dialogs.Questions.last().startsWith(
            QStringLiteral("Le fichier « village.sco » a été modifié par un autre programme depuis")));
        QCOMPARE(ReadFileBytes(f.File), theirs);
        QVERIFY(f.Document.IsModified());
        // Remplacer writes it, their version then in the backup.
        f.Save();
        QVERIFY(!f.Document.IsModified());
        QCOMPARE(ReadFileBytes(f.File + ".bak"), theirs);
        QVERIFY(f.Dialogs.AllUsed());
    }

    void saveLooksAtTheFileAgainJustBeforeWriting()
    {
        // Rewritten in place with as many bytes at once, which its times may not show.
        TFixture f;
        std::vector<uint8_t> bytes = ReadFileBytes(f.File);
        bytes[bytes.size() - 1] ^= 1;
        WriteFileBytes(f.File, bytes);
        f.Edit();
        f.Dialogs.ConfirmAnswers = {TModalResult::Cancel};
        f.Save();
        QCOMPARE(f.Dialogs.Questions.size(), 1);
        QCOMPARE(ReadFileBytes(f.File), bytes);
        QVERIFY(f.Dialogs.AllUsed());
    }

    void aRemovedFileIsToldAndSaveWritesItAgain()
    {
        TFixture f;
        fs::rename(f.File, f.File + ".moved");
        f.Watch().CheckNow();
        QVERIFY(f.BarShown());
        QCOMPARE(f.Bar()->Text(), QStringLiteral("Le fichier « village.sco » n'existe plus : un autre programme l'a "
                                                 "supprimé ou renommé. Enregistrer le recréera."));
        // Back as it was: nothing to tell any more.
        fs::rename(f.File + ".moved", f.File);
        f.Watch().CheckNow();
        QVERIFY(!f.BarShown());

        fs::remove(f.File);
        f.Watch().CheckNow();
        f.Click("BoutonEnregistrer");
        TObjetScenario written;
        QVERIFY(written.LoadFromFile(f.File));
        QCOMPARE(written.SceneCount(), 2);
        QVERIFY(!f.BarShown());
        QVERIFY(f.Dialogs.AllUsed());
    }

    void aFileThatNoLongerReadsLeavesTheDocument()
    {
        TFixture f;
        const std::vector<uint8_t> whole = ReadFileBytes(f.File);
        WriteFileBytes(f.File, std::vector<uint8_t>(whole.begin(), whole.begin() + long(whole.size() / 2)));
        f.Watch().CheckNow();
        f.Click("BoutonRecharger");
        QCOMPARE(f.Dialogs.Errors.size(), 1);
        QVERIFY(f.Dialogs.Errors.first().contains(QStringLiteral("tronqué ou endommagé")));
        QCOMPARE(f.SceneCodes(), (QStringList{"A", "B"}));
        QCOMPARE(f.Document.FileName(), Q(f.File));
        QCOMPARE(f.Document.CurrentScene(), f.Document.Scenario().GetScene(1));
    }

    void nothingIsAskedDuringADrag()
    {
        TFixture f;
        Named<QTabWidget>(f.Window, "Onglet")->setCurrentIndex(1);
        TZone* zone = Named<TZone>(f.Window, "Zone");
        const TObjetDecors* tree = f.Document.CurrentScene()->GetDecorsObject(0);
        const QPoint at(tree->X * 24 + 2, tree->Y * 12 + 2);
        QTest::mousePress(zone, Qt::LeftButton, {}, at);
        QVERIFY(Only<TMapView>(f.Window).Dragging());
        ReplaceFromOutside(f.File, [](const std::string& Name) { WriteScenarioWith(Name, {"X"}, "lib.dec"); });
        f.Watch().CheckNow();
        QTest::qWait(500);
        QVERIFY(!f.BarShown());
        QTest::mouseRelease(zone, Qt::LeftButton, {}, at);
        QTRY_VERIFY_WITH_TIMEOUT(f.BarShown(), 2000);
    }

    void aRebuiltLibraryIsReloadedWithTheHistoryKept()
    {
        TFixture f;
        TObjetScene* scene = f.Document.CurrentScene();
        QSignalSpy loaded(&f.Document, &TScenarioDocument::LibraryLoaded);
        // The same bytes written again: nothing to read.
        WriteFileBytes(f.Dir.File("lib.dec"), ReadFileBytes(f.Dir.File("lib.dec")));
        f.Watch().CheckNow();
        QCOMPARE(loaded.count(), 0);

        f.Edit();
        TObjetDecors* arbre = scene->GetDecorsObject(0);
        TObjetDecors* sapin = scene->GetDecorsObject(1);
        const TDecorsOrder order = DecorsOrder(*scene);
        QVERIFY(sapin->Decors);
        QCOMPARE(Named<QListWidget>(f.Window, "ListeGroupeSurface")->count(), 2);
        ReplaceFromOutside(f.Dir.File("lib.dec"), WriteOtherLibrary);
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 5000);
        QCOMPARE(f.Status(), QStringLiteral("Bibliothèque de décors rechargée : lib.dec"));
        QCOMPARE(arbre->Decors, scene->DecorsLibrary->FindDecors("Arbre"));
        QVERIFY(arbre->Decors);
        QVERIFY(!sapin->Decors);
        QVERIFY(DecorsOrder(*scene) == order);
        QCOMPARE(Named<QListWidget>(f.Window, "ListeGroupeSurface")->count(), 0);
        QVERIFY(f.Document.IsModified());
        QCOMPARE(f.Document.History().count(), 1);
        f.Document.Undo();
        QVERIFY(!f.Document.IsModified());

        // Removed, it is missing; back, it loads again.
        fs::rename(f.Dir.File("lib.dec"), f.Dir.File("lib.old"));
        f.Watch().CheckNow();
        QCOMPARE(scene->LibraryStatus, TLibraryStatus::Missing);
        QCOMPARE(f.Status(), QStringLiteral("Bibliothèque de décors modifiée sur le disque : lib.dec"));
        fs::rename(f.Dir.File("lib.old"), f.Dir.File("lib.dec"));
        f.Watch().CheckNow();
        QCOMPARE(scene->LibraryStatus, TLibraryStatus::Loaded);
        QVERIFY(f.Dialogs.AllUsed());
    }

    void theStatusBarTellsWhyALibraryIsNotLoaded_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<int>("kind"); // -1 none, -2 damaged bytes, else a TFileKind
        QTest::addColumn<QString>("status");
        const QString notRegular = QStringLiteral(
            "Bibliothèque de décors illisible : x.dec, ce n'est pas un fichier ordinaire (un dossier, un tube ou un "
            "périphérique)");
        QTest::newRow("found") << "lib.dec" << -1 << "";
        QTest::newRow("unnamed") << "" << -1 << "Aucune bibliothèque de décors pour cette scène";
        QTest::newRow("missing") << "absent.dec" << -1 << "Bibliothèque de décors introuvable : absent.dec";
        QTest::newRow("damaged") << "x.dec" << -2 << "Bibliothèque de décors endommagée : x.dec";
        QTest::newRow("FIFO") << "x.dec" << int(TFileKind::Fifo) << notRegular;
        QTest::newRow("folder") << "x.dec" << int(TFileKind::Folder) << notRegular;
    }

    void theStatusBarTellsWhyALibraryIsNotLoaded()
    {
        QFETCH(QString, library);
        QFETCH(int, kind);
        QFETCH(QString, status);
        TFixture f;
        if (kind == -2)
            WriteFileBytes(f.Dir.File("x.dec"), {'h', 'e', 'l', 'l', 'o'});
        else if (kind >= 0)
            MakeFileOfKind(TFileKind(kind), f.Dir.File("x.dec"));
        f.Document.Scenario().GetScene(0)->DecorsFile = library.toStdString();
        try {
            f.Document.SetCurrentScene(f.Document.Scenario().GetScene(0));
        } catch (const ERecordError&) {
        }
        QCOMPARE(Named<QLabel>(f.Window, "StatusBibliotheque")->text(), status);
    }
};

RPG_EDITOR_TEST_MAIN(DiskChangesTest)
#include "DiskChangesTest.moc"
