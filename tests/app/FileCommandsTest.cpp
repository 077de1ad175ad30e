// Start-up, recent files, the file commands with their backup copy, the save
// question, quitting, and the scenario properties dialog.

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTreeWidget>

#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "UnitFenetreScenario.h"
#include "UnitScene.h"
#include "dialogs/UnitFenetreEditionScenario.h"
#include "document/TScenarioDocument.h"
#include "panels/SurfacePage.h"
#include "widgets/ListControls.h"
#include "widgets/TLabeledEdit.h"

namespace {

QStringList SceneCodes(const TFenetreScenario& Window)
{
    QStringList codes;
    for (int i = 0; i < Named<TListView>(Window, "ListeScene")->topLevelItemCount(); ++i)
        codes << Named<TListView>(Window, "ListeScene")->topLevelItem(i)->text(0);
    return codes;
}

QStringList VisibleRecentCaptions(const TFenetreScenario& Window)
{
    QStringList captions;
    for (int i = 1; i <= 5; ++i)
        if (const QAction* item = Named<QAction>(Window, QStringLiteral("MenuFile%1").arg(i)); item->isVisible())
            captions << item->text();
    return captions;
}

QString Q(const std::string& Text)
{
    return QString::fromStdString(Text);
}

// Accepts the scenario dialog after typing a title and a main music.
std::function<TModalResult(QDialog&)> TypeProperties(const QString& Title, const QString& Music, TModalResult Result)
{
    return [=](QDialog& Dialog) {
        auto& d = static_cast<TFenetreEditionScenario&>(Dialog);
        d.Libelle->setText(Title);
        d.MusiquePrincipale->setText(Music);
        return Result;
    };
}

} // namespace

class FileCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void startsEmptyWithItsMenus();
    void recentFilesFromSettings_data();
    void recentFilesFromSettings();
    void recentFileOpensOrHides();
    void openListsScenesAndNewEmpties();
    void captionMarksUnsavedEdits();
    void saveKeepsOneBackupGeneration();
    void saveOfUntitledScenarioCancelled();
    void saveQuestionAnswers_data();
    void saveQuestionAnswers();
    void yesThenCancelledSaveDialogCancelsTheCommand();
    void quitAndCloseBox();
    void openRefusesFileOfAnotherKind();
    void truncatedFileIsReportedAndEditorStaysUsable();
    void failedOpenKeepsTheScenarioOpen();
    void failedBackupRenameStopsSave();
    void scenarioProperties_data();
    void scenarioProperties();
    void parametersSurviveSaveAndReopen();
};

void FileCommandsTest::startsEmptyWithItsMenus()
{
    TScratchDir dir;
    TWorkingFolder cwd(Q(dir.Path().string()));
    TFenetreScenario window;

    QCOMPARE(window.windowTitle(), QStringLiteral("Editeur V0.7"));
    QVERIFY(window.Document().FileName().isEmpty());
    QVERIFY(!window.Document().CurrentScene());
    QVERIFY(Named<QWidget>(window, "PanelEditeurTerrain")->isHidden());
    QCOMPARE(Named<QTabWidget>(window, "Onglet")->currentWidget(), Named<QWidget>(window, "PageSurface"));
    QVERIFY(!Named<QPushButton>(window, "BoutonConnecterDecors")->isEnabled());
    QCOMPARE(Only<TSurfacePage>(window).Choice().Group(), -1);
    QCOMPARE(Only<TSurfacePage>(window).Choice().Surface(), 0);
    QCOMPARE(Only<TSurfacePage>(window).FTextureImage.Width(), 142);
    QCOMPARE(Only<TSurfacePage>(window).FButtonImage.Width(), 71);
    QCOMPARE(Only<TSurfacePage>(window).FButtonImage.Height(), 36);
    QVERIFY(Named<QAction>(window, "Separateur")->isVisible() == false);

    // Captions and shortcuts of the menu items; Ctrl+F2 is not used.
    const struct {
        const char* Name;
        const char* Caption;
        QKeySequence Shortcut;
    } items[] = {
        {"MenuNouveau", "&Nouveau...", Qt::CTRL | Qt::Key_N},
        {"MenuCharger", "&Ouvrir...", Qt::CTRL | Qt::Key_O},
        {"MenuSauver", "&Enregistrer", Qt::CTRL | Qt::Key_S},
        {"MenuSauverSous", "Enregistrer &sous...", {}},
        {"MenuProprietes", "Propriétés...", Qt::CTRL | Qt::Key_P},
        {"MenuQuitter", "&Quitter", Qt::CTRL | Qt::Key_Q},
        {"MenuFile1", "1", Qt::CTRL | Qt::Key_F1},
        {"MenuFile2", "2", Qt::CTRL | Qt::Key_F3},
        {"MenuFile3", "3", Qt::CTRL | Qt::Key_F4},
        {"MenuFile4", "4", Qt::CTRL | Qt::Key_F5},
        {"MenuFile5", "5", {}},
        {"MenuSpprimerObjetDecorsIsoles", "Supprimer tous les objets décors isolés", {}},
        {"MenuParametre", "Paramètres...", {}},
        {"MenuAfficherGrille", "Afficher la grille", Qt::CTRL | Qt::Key_G},
    };
    for (const auto& item : items) {
        auto* action = window.findChild<QAction*>(QLatin1String(item.Name));
        QVERIFY2(action, item.Name);
        QCOMPARE(action->text(), QString::fromUtf8(item.Caption));
        QCOMPARE(action->shortcut(), item.Shortcut);
    }
    for (const char* name : {"ListeScene", "Zone", "ScrollHorizontal", "ScrollVertical", "ArbreObjetDecors",
                             "ArbreDecors", "ListeAction", "ArbreBruitage", "ListeGroupeSurface", "IconeAnimation"})
        QVERIFY2(window.findChild<QObject*>(QLatin1String(name)), name);
}

void FileCommandsTest::recentFilesFromSettings_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("firstPath");

    QTest::newRow("no settings file") << QByteArray() << QStringList() << QString();
    QTest::newRow("other section only") << QByteArray("[AUTRE]\r\nFILE0=a.sco\r\n") << QStringList() << QString();
    // Windows paths stay as they are written: "\n" and "\t" are no escapes.
    QTest::newRow("stops at the first missing key")
        << QByteArray("[EDITEUR]\r\nFILE0=C:\\new\\test.sco\r\nFILE2=C:\\jeux\\deux.sco\r\n")
        << QStringList{QStringLiteral("test.sco")} << QStringLiteral("C:\\new\\test.sco");
    QTest::newRow("names only, case of keys ignored, quotes and commas")
        << QByteArray("; recent\n[editeur]\nfile0 = /jeux/un.sco\nFILE1=\"/autres/b,c.sco\"\nFILE2=/x/un.sco\n"
                      "FILE3=/y/f&g.sco\nFILE4=/z/cinq.sco\n")
        << QStringList{QStringLiteral("un.sco (jeux)"), QStringLiteral("b,c.sco"), QStringLiteral("un.sco (x)"),
                       QStringLiteral("f&&g.sco"), QStringLiteral("cinq.sco")}
        << QStringLiteral("/jeux/un.sco");
    // Files of one name show as many of their last folders as tell them apart.
    QTest::newRow("one name in several folders")
        << QByteArray("[EDITEUR]\nFILE0=C:\\a\\jeu\\un.sco\nFILE1=D:\\b\\jeu\\un.sco\nFILE2=/c/un.sco\n"
                      "FILE3=un.sco\nFILE4=C:\\a\\jeu\\un.sco\n")
        << QStringList{QStringLiteral("un.sco (a/jeu)"), QStringLiteral("un.sco (b/jeu)"), QStringLiteral("un.sco (c)"),
                       QStringLiteral("un.sco"), QStringLiteral("un.sco (a/jeu)")}
        << QStringLiteral("C:\\a\\jeu\\un.sco");
    QTest::newRow("code page 1252 path") << QByteArray("[EDITEUR]\nFILE0=C:\\sc\xE9narios\\for\xEAt.sco\n")
                                         << QStringList{QStringLiteral("forêt.sco")}
                                         << QStringLiteral("C:\\scénarios\\forêt.sco");
}

void FileCommandsTest::recentFilesFromSettings()
{
    QFETCH(QByteArray, ini);
    QFETCH(QStringList, captions);
    QFETCH(QString, firstPath);
    TScratchDir dir;
    if (!ini.isEmpty())
        WriteFileBytes(dir.File("rpg.ini"), std::vector<uint8_t>(ini.begin(), ini.end()));
    TWorkingFolder cwd(Q(dir.Path().string()));
    TFenetreScenario window;

    QCOMPARE(VisibleRecentCaptions(window), captions);
    QCOMPARE(Named<QAction>(window, "Separateur")->isVisible(), !captions.isEmpty());
    // The path, which the caption does not show, is the item's status tip.
    QCOMPARE(Named<QAction>(window, "MenuFile1")->statusTip(), firstPath);
    for (int i = 0; i < captions.size(); ++i)
        QCOMPARE(Named<QAction>(window, QStringLiteral("MenuFile%1").arg(i + 1))->data().toInt(), i);
    // The settings file is only read.
    if (!ini.isEmpty())
        QCOMPARE(ReadFileBytes(dir.File("rpg.ini")), std::vector<uint8_t>(ini.begin(), ini.end()));
}

void FileCommandsTest::recentFileOpensOrHides()
{
    TScratchDir dir;
    WriteScenario(dir.File("present.sco"), {"A", "B"});
    // A path written with Windows separators is found too.
    const std::string ini = "[EDITEUR]\nFILE0=" + dir.File("absent.sco") + "\nFILE1=.\\present.sco\n";
    WriteFileBytes(dir.File("rpg.ini"), std::vector<uint8_t>(ini.begin(), ini.end()));
    TWorkingFolder cwd(Q(dir.Path().string()));
    TScriptedDialogs dialogs;
    TFenetreScenario window;

    Named<QAction>(window, "MenuFile1")->trigger();
    QVERIFY(!Named<QAction>(window, "MenuFile1")->isVisible());
    QVERIFY(Named<QAction>(window, "Separateur")->isVisible());
    QVERIFY(window.Document().FileName().isEmpty());

    Named<QAction>(window, "MenuFile2")->trigger();
    QCOMPARE(SceneCodes(window), (QStringList{"A", "B"}));
    QCOMPARE(window.windowTitle(), QStringLiteral("Editeur V0.7 [present.sco]"));
    QVERIFY(dialogs.AllUsed());
    QVERIFY(dialogs.Messages.isEmpty());
}

void FileCommandsTest::openListsScenesAndNewEmpties()
{
    TScratchDir dir;
    WriteScenario(dir.File("intro.sco"), {"S1", "S2", "S3"});
    TWorkingFolder cwd(Q(dir.Path().string()));
    TScriptedDialogs dialogs;
    TFenetreScenario window;

    dialogs.FileAnswers = {Q(dir.File("intro.sco"))};
    Named<QAction>(window, "MenuCharger")->trigger();
    QCOMPARE(dialogs.FileDialogs.at(0).Title, QStringLiteral("Ouvrir un fichier scénario"));
    QCOMPARE(dialogs.FileDialogs.at(0).Filter, QStringLiteral("Fichier Scénario|*.sco"));
    QVERIFY(dialogs.FileDialogs.at(0).FileName.isEmpty());
    QCOMPARE(SceneCodes(window), (QStringList{"S1", "S2", "S3"}));
    QCOMPARE(Named<TListView>(window, "ListeScene")->topLevelItem(1)->text(1), QStringLiteral("Libellé S2"));
    QCOMPARE(Named<TListView>(window, "ListeScene")->topLevelItem(1)->text(3), QStringLiteral("1-1"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Editeur V0.7 [intro.sco]"));
    QVERIFY(!window.Document().CurrentScene());
    QVERIFY(Named<QWidget>(window, "PanelEditeurTerrain")->isHidden());

    Named<QAction>(window, "MenuNouveau")->trigger();
    QCOMPARE(window.windowTitle(), QStringLiteral("Editeur V0.7"));
    QVERIFY(SceneCodes(window).isEmpty());
    QCOMPARE(window.Document().Scenario().SceneCount(), 0);
    QVERIFY(window.Document().FileName().isEmpty());
    QVERIFY(dialogs.AllUsed());
}

void FileCommandsTest::captionMarksUnsavedEdits()
{
    TScratchDir dir;
    WriteScenario(dir.File("intro.sco"), {"S1"});
    TWorkingFolder cwd(Q(dir.Path().string()));
    TScriptedDialogs dialogs;
    TFenetreScenario window;
    TScenarioDocument& d = window.Document();
    window.OpenScenario(Q(dir.File("intro.sco")));
    QCOMPARE(window.windowTitle(), QStringLiteral("Editeur V0.7 [intro.sco]"));

    // "*" follows the history away from the saved state and back.
    QVERIFY(d.SetScenarioProperties("Titre", ""));
    QCOMPARE(window.windowTitle(), QStringLiteral("Editeur V0.7 [intro.sco]*"));
    Named<QAction>(window, "MenuAnnuler")->trigger();
    QCOMPARE(window.windowTitle(), QStringLiteral("Editeur V0.7 [intro.sco]"));
    Named<QAction>(window, "MenuRetablir")->trigger();
    QCOMPARE(window.windowTitle(), QStringLiteral("Editeur V0.7 [intro.sco]*"));
    Named<QAction>(window, "MenuSauver")->trigger();
    QCOMPARE(window.windowTitle(), QStringLiteral("Editeur V0.7 [intro.sco]"));
    // Undone past the save, the scenario is away from the file again.
    Named<QAction>(window, "MenuAnnuler")->trigger();
    QCOMPARE(window.windowTitle(), QStringLiteral("Editeur V0.7 [intro.sco]*"));

    dialogs.ConfirmAnswers = {TModalResult::No};
    Named<QAction>(window, "MenuNouveau")->trigger();
    QCOMPARE(window.windowTitle(), QStringLiteral("Editeur V0.7"));
    QVERIFY(d.SetScenarioProperties("Titre", ""));
    QCOMPARE(window.windowTitle(), QStringLiteral("Editeur V0.7*"));
    QVERIFY(dialogs.AllUsed());
}

void FileCommandsTest::saveKeepsOneBackupGeneration()
{
    TScratchDir dir;
    TWorkingFolder cwd(Q(dir.Path().string()));
    TScriptedDialogs dialogs;
    TFenetreScenario window;
    const std::string file = dir.File("a.sco");

    window.Document().Scenario().AddScene("UN", "premier");
    dialogs.FileAnswers = {Q(file)};
    Named<QAction>(window, "MenuSauverSous")->trigger();
    QCOMPARE(dialogs.FileDialogs.at(0).Filter, QStringLiteral("Fichier scénario|*.sco"));
    QCOMPARE(dialogs.FileDialogs.at(0).DefaultExt, QStringLiteral("sco"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Editeur V0.7 [a.sco]"));
    QVERIFY(!window.Document().Scenario().IsModified());
    QVERIFY(!QFile::exists(Q(file + ".bak")));
    const std::vector<uint8_t> first = ReadFileBytes(file);

    window.Document().Scenario().AddScene("DEUX", "second");
    Named<QAction>(window, "ToolButton2")->trigger();
    const std::vector<uint8_t> second = ReadFileBytes(file);
    QVERIFY(second != first);
    QCOMPARE(ReadFileBytes(file + ".bak"), first);

    // A third save rotates again: the backup holds the second save.
    Named<QAction>(window, "MenuSauver")->trigger();
    QCOMPARE(ReadFileBytes(file + ".bak"), second);
    QVERIFY(dialogs.AllUsed());
    QVERIFY(dialogs.Errors.isEmpty());
}

void FileCommandsTest::saveOfUntitledScenarioCancelled()
{
    TScratchDir dir;
    TWorkingFolder cwd(Q(dir.Path().string()));
    TScriptedDialogs dialogs;
    TFenetreScenario window;
    window.Document().Scenario().AddScene("A", "");

    dialogs.FileAnswers = {std::nullopt};
    Named<QAction>(window, "MenuSauver")->trigger();
    QCOMPARE(dialogs.FileDialogs.size(), size_t(1));
    QCOMPARE(dialogs.FileDialogs.at(0).Kind, TFileDialog::fdSave);
    QVERIFY(window.Document().FileName().isEmpty());
    QVERIFY(window.Document().Scenario().IsModified());
    QCOMPARE(window.windowTitle(), QStringLiteral("Editeur V0.7"));
    QVERIFY(std::filesystem::is_empty(dir.Path()));
}

void FileCommandsTest::saveQuestionAnswers_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("emptied");
    QTest::newRow("yes saves, then goes on") << int(TModalResult::Yes) << true << true;
    QTest::newRow("no discards") << int(TModalResult::No) << false << true;
    QTest::newRow("cancel keeps everything") << int(TModalResult::Cancel) << false << false;
}

void FileCommandsTest::saveQuestionAnswers()
{
    QFETCH(int, answer);
    QFETCH(bool, saved);
    QFETCH(bool, emptied);
    TScratchDir dir;
    const std::string file = dir.File("doc.sco");
    WriteScenario(file, {"A"});
    const std::vector<uint8_t> before = ReadFileBytes(file);
    TWorkingFolder cwd(Q(dir.Path().string()));
    TScriptedDialogs dialogs;
    TFenetreScenario window;
    window.OpenScenario(Q(file));
    window.Document().Scenario().AddScene("B", "");

    dialogs.ConfirmAnswers = {TModalResult(answer)};
    Named<QAction>(window, "MenuNouveau")->trigger();
    QCOMPARE(dialogs.Questions, QStringList{QStringLiteral("Enregistrer les modifications ?")});
    QCOMPARE(ReadFileBytes(file) != before, saved);
    QCOMPARE(QFile::exists(Q(file + ".bak")), saved);
    QCOMPARE(window.Document().Scenario().SceneCount() == 0, emptied);
    QCOMPARE(window.Document().FileName().isEmpty(), emptied);
    QVERIFY(dialogs.AllUsed());

    // Nothing modified: no question at all.
    if (emptied) {
        Named<QAction>(window, "MenuNouveau")->trigger();
        QCOMPARE(dialogs.Questions.size(), 1);
    }
}

void FileCommandsTest::yesThenCancelledSaveDialogCancelsTheCommand()
{
    TScratchDir dir;
    WriteScenario(dir.File("other.sco"), {"X"});
    TWorkingFolder cwd(Q(dir.Path().string()));
    TScriptedDialogs dialogs;
    TFenetreScenario window;
    window.Document().Scenario().AddScene("A", "");

    // Open: Yes to the question, then the save dialog is cancelled: the
    // unsaved scenario stays and no open dialog follows.
    dialogs.ConfirmAnswers = {TModalResult::Yes};
    dialogs.FileAnswers = {std::nullopt};
    Named<QAction>(window, "MenuCharger")->trigger();
    QCOMPARE(window.Document().Scenario().SceneCount(), 1);
    QVERIFY(window.Document().Scenario().IsModified());
    QCOMPARE(dialogs.FileDialogs.size(), 1);
    QCOMPARE(dialogs.FileDialogs.at(0).Kind, TFileDialog::fdSave);
    QVERIFY(dialogs.AllUsed());

    // Yes, then a name in the save dialog: saved, and the open goes on.
    dialogs.ConfirmAnswers = {TModalResult::Yes};
    dialogs.FileAnswers = {Q(dir.File("first.sco")), Q(dir.File("other.sco"))};
    Named<QAction>(window, "MenuCharger")->trigger();
    QCOMPARE(SceneCodes(window), QStringList{"X"});
    QVERIFY(QFileInfo::exists(Q(dir.File("first.sco"))));
    QVERIFY(dialogs.AllUsed());
}

void FileCommandsTest::quitAndCloseBox()
{
    TScratchDir dir;
    TWorkingFolder cwd(Q(dir.Path().string()));
    TScriptedDialogs dialogs;
    TFenetreScenario window;
    window.show();
    QSignalSpy terminate(&window, &TFenetreScenario::TerminateRequested);

    // Nothing modified: the close box ends the editor without a question.
    QVERIFY(!window.close());
    QCOMPARE(terminate.count(), 1);
    QVERIFY(dialogs.Questions.isEmpty());
    QVERIFY(window.isVisible());

    // Modified: Cancel keeps the window and the scenario.
    window.Document().Scenario().AddScene("A", "");
    dialogs.ConfirmAnswers = {TModalResult::Cancel};
    QVERIFY(!window.close());
    QCOMPARE(terminate.count(), 1);
    QCOMPARE(window.Document().Scenario().SceneCount(), 1);
    QVERIFY(window.Document().Scenario().IsModified());

    dialogs.ConfirmAnswers = {TModalResult::No};
    Named<QAction>(window, "MenuQuitter")->trigger();
    QCOMPARE(terminate.count(), 2);
    QVERIFY(dialogs.AllUsed());
}

void FileCommandsTest::openRefusesFileOfAnotherKind()
{
    TScratchDir dir;
    const std::string library = dir.File("lib.dec");
    WriteSampleLibrary(library);
    const std::vector<uint8_t> before = ReadFileBytes(library);
    TWorkingFolder cwd(Q(dir.Path().string()));
    TScriptedDialogs dialogs;
    TFenetreScenario window;

    dialogs.FileAnswers = {Q(library)};
    Named<QAction>(window, "MenuCharger")->trigger();
    QCOMPARE(dialogs.Messages.size(), 1);
    QVERIFY(dialogs.Messages.at(0).contains(Q(library)));
    QVERIFY(dialogs.Errors.isEmpty());
    QVERIFY(window.Document().FileName().isEmpty());
    QCOMPARE(window.windowTitle(), QStringLiteral("Editeur V0.7"));
    QCOMPARE(Named<TListView>(window, "ListeScene")->topLevelItemCount(), 0);

    // A later save asks for a name instead of writing over the library.
    window.Document().Scenario().AddScene("A", "");
    dialogs.FileAnswers = {std::nullopt};
    Named<QAction>(window, "MenuSauver")->trigger();
    QCOMPARE(dialogs.FileDialogs.back().Kind, TFileDialog::fdSave);
    QCOMPARE(ReadFileBytes(library), before);
    QVERIFY(!QFile::exists(Q(library + ".bak")));

    // A file that is not there is named as missing.
    window.Document().Scenario().Modified = false;
    window.OpenScenario(Q(dir.File("absent.sco")));
    QCOMPARE(dialogs.Messages.size(), 2);
    QVERIFY(dialogs.Messages.at(1).contains(QStringLiteral("introuvable")));
    QVERIFY(window.Document().FileName().isEmpty());
    QVERIFY(dialogs.AllUsed());
}

void FileCommandsTest::truncatedFileIsReportedAndEditorStaysUsable()
{
    TScratchDir dir;
    const std::string good = dir.File("good.sco");
    const std::string cut = dir.File("cut.sco");
    WriteScenario(good, {"A", "B", "C"});
    std::vector<uint8_t> bytes = ReadFileBytes(good);
    bytes.resize(bytes.size() * 2 / 3);
    WriteFileBytes(cut, bytes);
    TWorkingFolder cwd(Q(dir.Path().string()));
    TScriptedDialogs dialogs;
    TFenetreScenario window;

    dialogs.FileAnswers = {Q(cut)};
    Named<QAction>(window, "MenuCharger")->trigger();
    QCOMPARE(dialogs.Errors.size(), 1);
    QVERIFY(window.Document().FileName().isEmpty());
    QCOMPARE(window.Document().Scenario().SceneCount(), 0);
    QCOMPARE(Named<TListView>(window, "ListeScene")->topLevelItemCount(), 0);
    QVERIFY(!window.Document().Scenario().IsModified());

    // Opening and saving work again afterwards.
    dialogs.FileAnswers = {Q(good)};
    Named<QAction>(window, "MenuCharger")->trigger();
    QCOMPARE(SceneCodes(window), (QStringList{"A", "B", "C"}));
    window.Document().Scenario().Modified = true;
    Named<QAction>(window, "MenuSauver")->trigger();
    QVERIFY(QFile::exists(Q(good + ".bak")));
    QVERIFY(!window.Document().Scenario().IsModified());
    QCOMPARE(dialogs.Errors.size(), 1);
    QVERIFY(dialogs.AllUsed());
}

void FileCommandsTest::failedOpenKeepsTheScenarioOpen()
{
    TScratchDir dir;
    const std::string good = dir.File("good.sco");
    WriteScenario(good, {"A", "B"});
    std::vector<uint8_t> bytes = ReadFileBytes(good);
    bytes.resize(bytes.size() * 2 / 3);
    WriteFileBytes(dir.File("cut.sco"), bytes);
    WriteFileBytes(dir.File("texte.sco"), {'n', 'o', 'n'});
    TWorkingFolder cwd(Q(dir.Path().string()));
    TScriptedDialogs dialogs;
    TFenetreScenario window;
    TScenarioDocument& d = window.Document();
    window.OpenScenario(Q(good));
    TObjetScene* second = d.Scenario().GetScene(1);
    d.SetCurrentScene(second);
    QVERIFY(d.SetScenarioProperties("Titre", ""));
    const QString undo = d.UndoText();

    // Cut short, of another kind, missing: told, and nothing else changes,
    // the unsaved edit and its history included.
    qsizetype told = 0;
    for (const char* name : {"cut.sco", "texte.sco", "absent.sco"}) {
        dialogs.ConfirmAnswers.push_back(TModalResult::No);
        dialogs.FileAnswers.push_back(Q(dir.File(name)));
        Named<QAction>(window, "MenuCharger")->trigger();
        QCOMPARE(dialogs.Errors.size() + dialogs.Messages.size(), ++told);
        QCOMPARE(d.FileName(), Q(good));
        QCOMPARE(SceneCodes(window), (QStringList{"A", "B"}));
        QCOMPARE(d.CurrentScene(), second);
        QCOMPARE(d.Scenario().Title, std::string("Titre"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Editeur V0.7 [good.sco]*"));
        QCOMPARE(d.UndoText(), undo);
    }
    QVERIFY(dialogs.AllUsed());
}

void FileCommandsTest::failedBackupRenameStopsSave()
{
    TScratchDir dir;
    const std::string file = dir.File("a.sco");
    WriteScenario(file, {"A"});
    // A folder in place of the backup cannot be deleted as a file.
    std::filesystem::create_directory(file + ".bak");
    std::filesystem::create_directory(file + ".bak/keep");
    const std::vector<uint8_t> before = ReadFileBytes(file);
    TWorkingFolder cwd(Q(dir.Path().string()));
    TScriptedDialogs dialogs;
    TFenetreScenario window;
    window.OpenScenario(Q(file));
    window.Document().Scenario().Modified = true;

    Named<QAction>(window, "MenuSauver")->trigger();
    QCOMPARE(dialogs.Errors.size(), 1);
    QCOMPARE(ReadFileBytes(file), before);
    QVERIFY(window.Document().Scenario().IsModified());
    QCOMPARE(window.Document().FileName(), Q(file));
}

void FileCommandsTest::scenarioProperties_data()
{
    QTest::addColumn<bool>("parameters");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("music");
    QTest::addColumn<bool>("modified");
    QTest::newRow("properties, new title") << false << int(TModalResult::Ok) << "Nouveau" << "theme.mid" << true;
    QTest::newRow("properties, new music") << false << int(TModalResult::Ok) << "Titre" << "autre.mid" << true;
    QTest::newRow("parameters, unchanged") << true << int(TModalResult::Ok) << "Titre" << "theme.mid" << false;
    QTest::newRow("parameters, cancelled") << true << int(TModalResult::Cancel) << "X" << "Y" << false;
}

void FileCommandsTest::scenarioProperties()
{
    QFETCH(bool, parameters);
    QFETCH(int, result);
    QFETCH(QString, title);
    QFETCH(QString, music);
    QFETCH(bool, modified);
    TScratchDir dir;
    TWorkingFolder cwd(Q(dir.Path().string()));
    TScriptedDialogs dialogs;
    TFenetreScenario window;
    window.Document().Scenario().Title = "Titre";
    window.Document().Scenario().MainMusic = "theme.mid";

    QString shownTitle, shownMusic;
    dialogs.DialogAnswers = {[&](QDialog& Dialog) {
        auto& d = static_cast<TFenetreEditionScenario&>(Dialog);
        shownTitle = d.Libelle->text();
        shownMusic = d.MusiquePrincipale->text();
        return TypeProperties(title, music, TModalResult(result))(Dialog);
    }};
    (parameters ? Named<QAction>(window, "MenuParametre") : Named<QAction>(window, "MenuProprietes"))->trigger();
    QCOMPARE(shownTitle, QStringLiteral("Titre"));
    QCOMPARE(shownMusic, QStringLiteral("theme.mid"));
    const bool accepted = TModalResult(result) == TModalResult::Ok;
    QCOMPARE(Q(window.Document().Scenario().Title), accepted ? title : QStringLiteral("Titre"));
    QCOMPARE(Q(window.Document().Scenario().MainMusic), accepted ? music : QStringLiteral("theme.mid"));
    QCOMPARE(window.Document().Scenario().IsModified(), modified);
    QVERIFY(dialogs.AllUsed());
}

void FileCommandsTest::parametersSurviveSaveAndReopen()
{
    TScratchDir dir;
    const std::string file = dir.File("p.sco");
    TWorkingFolder cwd(Q(dir.Path().string()));
    TScriptedDialogs dialogs;
    TFenetreScenario window;

    dialogs.DialogAnswers = {
        TypeProperties(QStringLiteral("Aventure é"), QStringLiteral("Forêt.mid"), TModalResult::Ok)};
    Named<QAction>(window, "MenuParametre")->trigger();
    dialogs.FileAnswers = {Q(file)};
    Named<QAction>(window, "MenuSauver")->trigger();
    Named<QAction>(window, "MenuNouveau")->trigger();

    dialogs.FileAnswers = {Q(file)};
    Named<QAction>(window, "MenuCharger")->trigger();
    QString shownMusic;
    dialogs.DialogAnswers = {[&](QDialog& Dialog) {
        shownMusic = static_cast<TFenetreEditionScenario&>(Dialog).MusiquePrincipale->text();
        return TModalResult::Cancel;
    }};
    Named<QAction>(window, "MenuParametre")->trigger();
    QCOMPARE(shownMusic, QStringLiteral("Forêt.mid"));
    QCOMPARE(window.Document().Scenario().Title, std::string("Aventure \xE9"));
    QVERIFY(dialogs.AllUsed());
}

RPG_EDITOR_TEST_MAIN(FileCommandsTest)
#include "FileCommandsTest.moc"
