// rpg-editor's command line, and what the window shows of it: the scene of
// --scene made current after opening, a French message for a scene the
// scenario lacks or a file that is none, and the status bar naming a decors
// library not found.

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QTreeWidget>

#include "EditorCommandLine.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "UnitFenetreScenario.h"
#include "UnitScene.h"
#include "document/TScenarioDocument.h"
#include "panels/ScenePanel.h"
#include "widgets/ListControls.h"

namespace {

QString Q(const std::string& Text)
{
    return QString::fromStdString(Text);
}

// A scenario "data/village.sco" of two scenes: "MAISON", whose library is
// nowhere, and "VILLAGE" with "lib.dec" beside the scenario; the working
// folder is a sibling of "data", so the library is found only beside it.
struct TFixture {
    TScratchDir Dir;
    TScriptedDialogs Dialogs;
    std::unique_ptr<TWorkingFolder> Cwd;
    TFenetreScenario Window;
    // The window's parts the tests use, found by name.
    TListView* ListeScene = Named<TListView>(Window, "ListeScene");

    TFixture()
    {
        std::filesystem::create_directories(Dir.Path() / "data");
        std::filesystem::create_directories(Dir.Path() / "work");
        WriteSampleLibrary(Dir.File("data/lib.dec"));
        TObjetScenario scenario;
        TObjetScene* house = scenario.AddScene("MAISON", "Maison");
        house->SetSize(6, 5);
        house->DecorsFile = "absent.dec";
        TObjetScene* village = scenario.AddScene("VILLAGE", "Village");
        village->SetSize(8, 6);
        village->DecorsFile = "lib.dec";
        scenario.SaveToFile(Dir.File("data/village.sco"));
        Cwd = std::make_unique<TWorkingFolder>(Q((Dir.Path() / "work").string()));
        Window.resize(1000, 700);
        Window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Window));
    }

    void Open(const QStringList& Arguments)
    {
        const TEditorCommandLine commandLine = ParseEditorCommandLine(Arguments);
        QCOMPARE(int(commandLine.Action), int(TEditorCommandLine::acRun));
        OpenFromCommandLine(Window, commandLine);
        QCoreApplication::processEvents();
    }

    QString ScenarioPath() const { return Q(Dir.File("data/village.sco")); }
    QString LibraryStatus() const { return Named<QLabel>(Window, "StatusBibliotheque")->text(); }
};

} // namespace

class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void ParsesTheArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("scene"); // -100: no --scene
        using C = TEditorCommandLine;
        const int run = C::acRun, usage = C::acUsageError;
        QTest::newRow("nothing") << QStringList{} << run << QString() << -100;
        QTest::newRow("a file") << QStringList{"a.sco"} << run << "a.sco" << -100;
        QTest::newRow("--scene N") << QStringList{"a.sco", "--scene", "2"} << run << "a.sco" << 2;
        QTest::newRow("--scene=N first") << QStringList{"--scene=0", "a.sco"} << run << "a.sco" << 0;
        QTest::newRow("a scene that may not exist") << QStringList{"a.sco", "--scene", "-1"} << run << "a.sco" << -1;
        QTest::newRow("-- before a file") << QStringList{"--", "--help"} << run << "--help" << -100;
        QTest::newRow("--help") << QStringList{"a.sco", "--help"} << int(C::acHelp) << QString() << -100;
        QTest::newRow("-h") << QStringList{"-h"} << int(C::acHelp) << QString() << -100;
        QTest::newRow("--version") << QStringList{"--version"} << int(C::acVersion) << QString() << -100;
        QTest::newRow("unknown option") << QStringList{"--bogus", "a.sco"} << usage << QString() << -100;
        QTest::newRow("Qt's own options too") << QStringList{"-style", "fusion"} << usage << QString() << -100;
        QTest::newRow("two files") << QStringList{"a.sco", "b.sco"} << usage << QString() << -100;
        QTest::newRow("--scene without a file") << QStringList{"--scene", "1"} << usage << QString() << -100;
        QTest::newRow("--scene not a number") << QStringList{"a.sco", "--scene", "un"} << usage << QString() << -100;
        QTest::newRow("--scene without N") << QStringList{"a.sco", "--scene"} << usage << QString() << -100;
    }

    void ParsesTheArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, action);
        QFETCH(QString, file);
        QFETCH(int, scene);
        const TEditorCommandLine c = ParseEditorCommandLine(arguments);
        QCOMPARE(int(c.Action), action);
        if (action == TEditorCommandLine::acUsageError) {
            QVERIFY(!c.Error.isEmpty());
            return;
        }
        if (action != TEditorCommandLine::acRun)
            return;
        QCOMPARE(c.FileName, file);
        QCOMPARE(c.HasScene, scene != -100);
        if (c.HasScene)
            QCOMPARE(c.Scene, scene);
    }

    void TheHelpListsEveryOption()
    {
        const QString help = EditorHelpText();
        for (const char* shown : {"--scene N", "--version", "--help", "FILE.sco", "Exit status"})
            QVERIFY2(help.contains(QLatin1String(shown)), shown);
    }

    // The scene becomes current as a click on its row makes it: the row
    // selected, the library found beside the scenario and its surfaces
    // listed, the map shown.
    void SceneMadeCurrentAfterOpening()
    {
        TFixture f;
        f.Open({f.ScenarioPath(), "--scene", "1"});
        QVERIFY(f.Dialogs.AllUsed());
        QVERIFY(f.Dialogs.Messages.isEmpty());
        QCOMPARE(f.Window.Document().FileName(), f.ScenarioPath());
        QCOMPARE(f.Window.Document().CurrentScene(), f.Window.Document().Scenario().GetScene(1));
        QCOMPARE(f.ListeScene->currentItem(), f.ListeScene->topLevelItem(1));
        QVERIFY(Named<QWidget>(f.Window, "PanelEditeurTerrain")->isVisible());
        QCOMPARE(Named<QListWidget>(f.Window, "ListeGroupeSurface")->count(), 2);
        QCOMPARE(Named<QListWidget>(f.Window, "ListeGroupeSurface")->item(0)->text(), QStringLiteral("Herbe"));
        QCOMPARE(f.LibraryStatus(), QString());
    }

    void ASceneTheScenarioLacksIsToldAndNoneIsCurrent_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::newRow("past the end") << "2";
        QTest::newRow("negative") << "-1";
    }

    void ASceneTheScenarioLacksIsToldAndNoneIsCurrent()
    {
        QFETCH(QString, scene);
        TFixture f;
        f.Open({f.ScenarioPath(), "--scene=" + scene});
        QCOMPARE(f.Dialogs.Messages.size(), 1);
        const QString message = f.Dialogs.Messages.first();
        QVERIFY2(message.contains(QStringLiteral("village.sco")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("scène ") + scene), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("de 0 à 1")), qPrintable(message));
        QCOMPARE(f.Window.Document().FileName(), f.ScenarioPath());
        QCOMPARE(f.ListeScene->topLevelItemCount(), 2);
        QVERIFY(!f.Window.Document().CurrentScene());
        QVERIFY(!Named<QWidget>(f.Window, "PanelEditeurTerrain")->isVisible());
    }

    // A file that cannot be opened is told once, as "Ouvrir..." tells it,
    // and the window stays empty: no word of its scenes.
    void AFileThatIsNotAScenarioIsToldOnce_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << "data/absent.sco" << QStringLiteral("Le fichier \"%1\" est introuvable.");
        QTest::newRow("a library") << "data/lib.dec" << QStringLiteral("Le fichier \"%1\" n'est pas un fichier scénario.");
    }

    void AFileThatIsNotAScenarioIsToldOnce()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        TFixture f;
        const QString path = Q(f.Dir.File(file.toStdString()));
        f.Open({path, "--scene", "1"});
        QCOMPARE(f.Dialogs.Messages, QStringList{message.arg(path)});
        QVERIFY(f.Dialogs.Errors.isEmpty());
        QVERIFY(f.Window.Document().FileName().isEmpty());
        QVERIFY(!f.Window.Document().CurrentScene());
        QCOMPARE(f.ListeScene->topLevelItemCount(), 0);
    }

    void TheStatusBarNamesALibraryNotFound()
    {
        TFixture f;
        f.Open({f.ScenarioPath(), "--scene", "0"});
        QCOMPARE(f.Window.Document().CurrentScene(), f.Window.Document().Scenario().GetScene(0));
        QCOMPARE(f.LibraryStatus(), QStringLiteral("Bibliothèque de décors introuvable : absent.dec"));
        QVERIFY(Named<QLabel>(f.Window, "StatusBibliotheque")->isVisible());
        // Another scene whose library is found clears it, and so does New.
        f.ListeScene->setCurrentItem(f.ListeScene->topLevelItem(1));
        Only<TScenePanel>(f.Window).ListeSceneClick();
        QCOMPARE(f.LibraryStatus(), QString());
        f.ListeScene->setCurrentItem(f.ListeScene->topLevelItem(0));
        Only<TScenePanel>(f.Window).ListeSceneClick();
        QVERIFY(!f.LibraryStatus().isEmpty());
        Named<QAction>(f.Window, "MenuNouveau")->trigger();
        QCOMPARE(f.LibraryStatus(), QString());
    }
};

RPG_EDITOR_TEST_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
