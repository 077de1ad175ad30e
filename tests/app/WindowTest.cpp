// The main window as a user finds it again: its size, splitters and page
// remembered for the user, the scene list's columns fitting their texts,
// and the user's own recent files under those of "./rpg.ini".

#include <QAction>
#include <QDockWidget>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include "EditorCommandLine.h"
#include "MapEditorPanel.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "UnitFenetreScenario.h"
#include "UnitScene.h"
#include "UserSettings.h"
#include "document/TScenarioDocument.h"
#include "widgets/ListControls.h"

namespace {

QString Q(const std::string& Text)
{
    return QString::fromStdString(Text);
}

// The captions of the user's recent files in the menu, in order.
QStringList UserRecentCaptions(const TFenetreScenario& Window)
{
    QStringList captions;
    for (int i = 1; i <= 5; ++i)
        if (const QAction* item = Named<QAction>(Window, QStringLiteral("MenuRecent%1").arg(i)); item->isVisible())
            captions << item->text();
    return captions;
}

// A fresh folder as the working folder, with "./rpg.ini" listing one file,
// and no setting of the user's yet.
struct TFixture {
    TScratchDir Dir;
    TWorkingFolder Cwd{Q(Dir.Path().string())};
    TScriptedDialogs Dialogs;
    const std::string Ini = "[EDITEUR]\nFILE0=" + Dir.File("ancien.sco") + "\n";

    TFixture()
    {
        ClearUserSettings();
        WriteFileBytes(Dir.File("rpg.ini"), std::vector<uint8_t>(Ini.begin(), Ini.end()));
    }
    ~TFixture()
    {
        // The settings file of "./rpg.ini" is only read.
        const std::vector<uint8_t> ini = ReadFileBytes(Dir.File("rpg.ini"));
        QCOMPARE(std::string(ini.begin(), ini.end()), Ini);
    }

    void Open(TFenetreScenario& Window, const std::string& Name)
    {
        Dialogs.FileAnswers.push_back(Q(Dir.File(Name)));
        Named<QAction>(Window, "MenuCharger")->trigger();
        QCOMPARE(Window.Document().FileName(), Q(Dir.File(Name)));
    }
};

} // namespace

class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void layoutRememberedForTheUser();
    void firstStart();
    void mapKeepsHalfTheWindow();
    void sceneColumnsFitTheirTexts();
    void recentFilesFollowTheWork();
    void recentFileGoneIsTakenOff();
    void recentFilesOfOneNameShowTheirFolders();
    void tooltips();
};

void WindowTest::layoutRememberedForTheUser()
{
    TFixture f;
    QRect geometry;
    QList<int> sizes, pageSizes;
    {
        TFenetreScenario window;
        window.setGeometry(40, 30, 1100, 720);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Named<QSplitter>(window, "Splitter")->setSizes({330, 770});
        Named<QSplitter>(window, "Splitter1")->setSizes({150, 300});
        Named<QTabWidget>(window, "Onglet")->setCurrentIndex(2);
        QCoreApplication::processEvents();
        geometry = window.geometry();
        sizes = Named<QSplitter>(window, "Splitter")->sizes();
        pageSizes = Named<QSplitter>(window, "Splitter1")->sizes();
        QSignalSpy quit(&window, &TFenetreScenario::TerminateRequested);
        Named<QAction>(window, "MenuQuitter")->trigger();
        QCOMPARE(quit.size(), 1);
    }
    // Written in the user's settings, nowhere else.
    QVERIFY(TUserSettings().fileName().startsWith(QDir::tempPath()));
    QVERIFY(TUserSettings().contains(QStringLiteral("Fenetre/Geometrie")));

    TFenetreScenario window;
    QVERIFY(RestoreWindowSettings(window));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.geometry(), geometry);
    QCOMPARE(Named<QSplitter>(window, "Splitter")->sizes(), sizes);
    QCOMPARE(Named<QSplitter>(window, "Splitter1")->sizes(), pageSizes);
    QCOMPARE(Named<QTabWidget>(window, "Onglet")->currentIndex(), 2);
    QVERIFY(f.Dialogs.AllUsed());
}

void WindowTest::firstStart()
{
    TFixture f;
    TFenetreScenario window;
    const QSize designed = window.size();
    QVERIFY(!RestoreWindowSettings(window));
    QCOMPARE(window.size(), designed);

    // About 80 % of the screen, at least 1000 x 660 where it has room, and
    // the scene list wide enough for its columns.
    const struct {
        QSize Screen, Window;
    } sizes[] = {{{1920, 1080}, {1536, 864}}, {{1024, 700}, {1000, 660}}, {{800, 800}, {776, 660}},
                 {{640, 400}, {616, 360}}};
    for (const auto& s : sizes)
        QCOMPARE(FirstStartSize(s.Screen), s.Window);
    SizeForFirstStart(window);
    window.show();
    window.ArrangeFirstStart();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect screen = window.screen()->availableGeometry();
    QCOMPARE(window.size(), FirstStartSize(screen.size()));
    const TListView* scenes = Named<TListView>(window, "ListeScene");
    const QSplitter* splitter = Named<QSplitter>(window, "Splitter");
    int columns = 0;
    for (int i = 0; i < scenes->columnCount(); ++i)
        columns += scenes->columnWidth(i);
    QVERIFY(scenes->viewport()->width() >= std::min(columns, window.width() / 3 - 40));
    // The map keeps most of the window: on a screen this small the overview
    // starts hidden.
    QVERIFY(!Named<QDockWidget>(window, "VueEnsemble")->isVisible());
    QVERIFY(splitter->sizes().at(1) >= window.width() / 2);

    // On a large screen the whole of the columns shows.
    window.resize(1500, 900);
    QCoreApplication::processEvents();
    window.ArrangeFirstStart();
    QCoreApplication::processEvents();
    QVERIFY(scenes->viewport()->width() >= columns);
    QVERIFY(splitter->sizes().at(0) <= 1500 / 3);
}

void WindowTest::mapKeepsHalfTheWindow()
{
    TFixture f;
    CopySample(f.Dir.Path().string());
    for (const QSize size : {QSize(1000, 660), QSize(1228, 840)}) {
        TFenetreScenario window;
        window.resize(size);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.ArrangeFirstStart();
        window.OpenScenario(Q(f.Dir.File("sample.sco")));
        window.Document().SetCurrentScene(window.Document().Scenario().GetScene(0));
        QCoreApplication::processEvents();
        // The map, once it shows, has half the window, and the tool pages their tabs whole.
        auto* split = Named<QSplitter>(window, "Splitter2");
        QVERIFY2(split->sizes().at(0) >= size.width() / 2 - 1, qPrintable(QString::number(split->sizes().at(0))));
        QVERIFY(split->sizes().at(1) >= Only<TMapEditorPanel>(window).ToolPanelWidth());
        const QTabBar* tabs = Named<QTabWidget>(window, "Onglet")->tabBar();
        for (int i = 0; i < tabs->count(); ++i)
            QVERIFY(tabs->tabRect(i).width() >= tabs->fontMetrics().horizontalAdvance(tabs->tabText(i)));

        // Both splitters move, the tool panel down to a width that leaves a
        // screen of 1024 pixels half for the map, the scene list likewise.
        split->setSizes({size.width(), 0});
        QVERIFY(split->sizes().at(1) > 0 && split->sizes().at(1) <= 230);
        Named<QSplitter>(window, "Splitter")->setSizes({0, size.width()});
        QVERIFY(Named<QSplitter>(window, "Splitter")->sizes().at(0) <= 160);
        // The whole window fits a screen of 1024 x 700 less its frame.
        QVERIFY(window.minimumSizeHint().width() <= 1000 && window.minimumSizeHint().height() <= 660);
    }
    QVERIFY(f.Dialogs.AllUsed());
}

void WindowTest::sceneColumnsFitTheirTexts()
{
    TFixture f;
    TFenetreScenario window;
    window.show();
    TListView* list = Named<TListView>(window, "ListeScene");
    // No text of a row or of a title is cut.
    const auto fits = [list] {
        const QFontMetrics metrics = list->fontMetrics();
        for (int i = 0; i < list->columnCount(); ++i) {
            if (list->columnWidth(i) < list->header()->sectionSizeHint(i))
                return false;
            for (int row = 0; row < list->topLevelItemCount(); ++row)
                if (list->columnWidth(i) < metrics.horizontalAdvance(list->topLevelItem(row)->text(i)))
                    return false;
        }
        return true;
    };
    QVERIFY(fits());
    TScenarioDocument& d = window.Document();
    TSceneProperties properties;
    properties.Code = "FORET_NOIRE";
    properties.Caption = "La for\xEAt noire et ses clairi\xE8res sans fin";
    TObjetScene* scene = d.AddScene(properties, 10, 10);
    QVERIFY(fits());
    const int wide = list->columnWidth(1);

    // A shorter label gives the room back.
    properties.Caption = "Court";
    d.EditScene(*scene, properties, 10, 10);
    QVERIFY(fits());
    QVERIFY(list->columnWidth(1) < wide);
}

void WindowTest::recentFilesFollowTheWork()
{
    TFixture f;
    for (const char* name : {"a.sco", "b.sco", "c.sco", "d.sco", "e.sco", "f.sco"})
        WriteScenario(f.Dir.File(name), {"S"});
    {
        TFenetreScenario window;
        QVERIFY(UserRecentCaptions(window).isEmpty());
        QVERIFY(!Named<QAction>(window, "SeparateurRecents")->isVisible());
        f.Open(window, "a.sco");
        f.Open(window, "b.sco");
        // Saved under another name: that name is the latest.
        f.Dialogs.FileAnswers.push_back(Q(f.Dir.File("copie.sco")));
        Named<QAction>(window, "MenuSauverSous")->trigger();
        f.Open(window, "a.sco");
        QCOMPARE(UserRecentCaptions(window), (QStringList{"a.sco", "copie.sco", "b.sco"}));
        QVERIFY(Named<QAction>(window, "SeparateurRecents")->isVisible());
        // Under the entries of "./rpg.ini", which stay as they were.
        const QList<QAction*> items = Named<QMenu>(window, "MenuFichier")->actions();
        QVERIFY(items.indexOf(Named<QAction>(window, "MenuFile5")) <
                items.indexOf(Named<QAction>(window, "SeparateurRecents")));
        QVERIFY(items.indexOf(Named<QAction>(window, "SeparateurRecents")) <
                items.indexOf(Named<QAction>(window, "MenuRecent1")));
        QCOMPARE(Named<QAction>(window, "MenuFile1")->text(), QStringLiteral("ancien.sco"));
        QCOMPARE(Named<QAction>(window, "MenuRecent2")->data().toString(), Q(f.Dir.File("copie.sco")));

        // Five at the most, the oldest going first.
        for (const char* name : {"c.sco", "d.sco", "e.sco", "f.sco"})
            f.Open(window, name);
        QCOMPARE(UserRecentCaptions(window), (QStringList{"f.sco", "e.sco", "d.sco", "c.sco", "a.sco"}));

        // An entry opens its file.
        Named<QAction>(window, "MenuRecent4")->trigger();
        QCOMPARE(window.Document().FileName(), Q(f.Dir.File("c.sco")));
        QCOMPARE(UserRecentCaptions(window), (QStringList{"c.sco", "f.sco", "e.sco", "d.sco", "a.sco"}));
    }
    // The next start, and any other window, has the list.
    TFenetreScenario window;
    QCOMPARE(UserRecentCaptions(window), (QStringList{"c.sco", "f.sco", "e.sco", "d.sco", "a.sco"}));
    QVERIFY(f.Dialogs.AllUsed());
}

void WindowTest::recentFilesOfOneNameShowTheirFolders()
{
    TFixture f;
    std::filesystem::create_directory(f.Dir.Path() / "copies");
    WriteScenario(f.Dir.File("copies/ancien.sco"), {"S"});
    WriteScenario(f.Dir.File("b.sco"), {"S"});
    TFenetreScenario window;
    const QString folder = QFileInfo(Q(f.Dir.Path().string())).fileName();
    QCOMPARE(Named<QAction>(window, "MenuFile1")->text(), QStringLiteral("ancien.sco"));
    // Beside the file of "./rpg.ini" that has its name, in either list.
    f.Open(window, "copies/ancien.sco");
    f.Open(window, "b.sco");
    QCOMPARE(UserRecentCaptions(window), (QStringList{"b.sco", "ancien.sco (copies)"}));
    QCOMPARE(Named<QAction>(window, "MenuFile1")->text(), QStringLiteral("ancien.sco (%1)").arg(folder));
    QVERIFY(f.Dialogs.AllUsed());
}

void WindowTest::recentFileGoneIsTakenOff()
{
    TFixture f;
    WriteScenario(f.Dir.File("a.sco"), {"S"});
    WriteScenario(f.Dir.File("b.sco"), {"S"});
    TFenetreScenario window;
    f.Open(window, "a.sco");
    f.Open(window, "b.sco");
    QVERIFY(QFile::remove(Q(f.Dir.File("a.sco"))));
    Named<QAction>(window, "MenuRecent2")->trigger();
    QCOMPARE(window.Document().FileName(), Q(f.Dir.File("b.sco")));
    QCOMPARE(UserRecentCaptions(window), QStringList{"b.sco"});
    QCOMPARE(Named<QStatusBar>(window, "StatusBar")->currentMessage(),
             QStringLiteral("Fichier introuvable : %1").arg(QDir::toNativeSeparators(Q(f.Dir.File("a.sco")))));
    // A file that is not a scenario is not listed.
    WriteFileBytes(f.Dir.File("texte.sco"), {'a', 'b'});
    f.Dialogs.FileAnswers.push_back(Q(f.Dir.File("texte.sco")));
    Named<QAction>(window, "MenuCharger")->trigger();
    QCOMPARE(f.Dialogs.Messages.size(), 1);
    QCOMPARE(UserRecentCaptions(window), QStringList{"b.sco"});
    QVERIFY(f.Dialogs.AllUsed());
}

void WindowTest::tooltips()
{
    TFixture f;
    TFenetreScenario window;
    const auto shown = [&window](QAction* Action) {
        return Named<QToolBar>(window, "BarreIcone")->widgetForAction(Action)->toolTip();
    };
    const auto key = [](QAction* Twin) { return Twin->shortcut().toString(QKeySequence::NativeText); };
    // The toolbar's buttons name the shortcut of their menu item.
    QCOMPARE(shown(Named<QAction>(window, "ToolButton1")),
             QStringLiteral("Ouvrir un scénario (%1)").arg(key(Named<QAction>(window, "MenuCharger"))));
    QCOMPARE(shown(Named<QAction>(window, "ToolButton2")),
             QStringLiteral("Enregistrer le scénario (%1)").arg(key(Named<QAction>(window, "MenuSauver"))));
    QCOMPARE(shown(Named<QAction>(window, "IconeAnnuler")),
             QStringLiteral("Annuler (%1)").arg(key(Named<QAction>(window, "MenuAnnuler"))));
    QCOMPARE(shown(Named<QAction>(window, "IconeRetablir")),
             QStringLiteral("Rétablir (%1)").arg(key(Named<QAction>(window, "MenuRetablir"))));
    QVERIFY(key(Named<QAction>(window, "MenuCharger")).contains(QLatin1Char('O')));
    // Annuler's names the command it takes back.
    window.Document().AddScene(TSceneProperties{}, 10, 10);
    QCOMPARE(shown(Named<QAction>(window, "IconeAnnuler")),
             QStringLiteral("Annuler Ajout d'une scène (%1)").arg(key(Named<QAction>(window, "MenuAnnuler"))));
    Named<QAction>(window, "MenuAnnuler")->trigger();
    QCOMPARE(shown(Named<QAction>(window, "IconeRetablir")),
             QStringLiteral("Rétablir Ajout d'une scène (%1)").arg(key(Named<QAction>(window, "MenuRetablir"))));

    // Every button of the toolbars, the tools and the orientations says what it does.
    QList<QWidget*> buttons;
    for (QAction* action : Named<QToolBar>(window, "BarreIcone")->actions())
        if (!action->isSeparator() && action->isVisible())
            buttons << Named<QToolBar>(window, "BarreIcone")->widgetForAction(action);
    for (QToolButton* button :
         {Named<QToolButton>(window, "IconeCrayon"), Named<QToolButton>(window, "IconePeindre"),
          Named<QToolButton>(window, "IconePipette"), Named<QToolButton>(window, "IconeSelection"),
          Named<QToolButton>(window, "IconeRectangle"), Named<QToolButton>(window, "IconeAleatoire"),
          Named<QToolButton>(window, "IconeMemeTexture"), Named<QToolButton>(window, "IconeTampon"),
          Named<QToolButton>(window, "SB1"),
          Named<QToolButton>(window, "SB2"), Named<QToolButton>(window, "SB3"), Named<QToolButton>(window, "SB4")})
        buttons << button;
    QStringList hints;
    for (QWidget* button : buttons) {
        const QString hint = button->toolTip();
        QVERIFY2(!hint.isEmpty() && hint != static_cast<QToolButton*>(button)->text(),
                 qPrintable(button->objectName()));
        QVERIFY2(!hints.contains(hint), qPrintable(hint));
        hints << hint;
    }
}

RPG_EDITOR_TEST_MAIN(WindowTest)
#include "WindowTest.moc"
