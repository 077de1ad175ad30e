// The error box speaks French: it names the file and says why, and keeps the
// core's technical message for its details. A save that fails leaves the file
// and its backup as they were and the scenario modified, ready for a retry.

#include <QAction>
#include <QtTest>

#include <cerrno>
#include <cstring>

#include "ErrorMessages.h"
#include "FaultInjection.h"
#include "RecordErrors.h"
#include "ScriptedDialogs.h"
#include "TEditorApplication.h"
#include "TestFiles.h"
#include "UnitFenetreScenario.h"
#include "UnitScene.h"
#include "document/TScenarioDocument.h"

namespace {

QString Q(const std::string& Text)
{
    return QString::fromStdString(Text);
}

void WriteScenario(const std::string& FileName, const std::string& Title)
{
    TObjetScenario scenario;
    scenario.Title = Title;
    scenario.AddScene("A", "Une")->SetSize(6, 5);
    QVERIFY(scenario.SaveToFile(FileName));
}

} // namespace

class ErrorBoxTest : public QObject {
    Q_OBJECT

private slots:
    void textsNameTheFileAndSayWhy_data();
    void textsNameTheFileAndSayWhy();
    void otherErrorsKeepTheirText();
    void failedSaveKeepsTheFileAndItsBackup();
    void cutShortFileIsNamedAsSuch();
    void fifoIsRefusedByName();
};

void ErrorBoxTest::textsNameTheFileAndSayWhy_data()
{
    QTest::addColumn<bool>("writing");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    const QString save = QStringLiteral("Impossible d'enregistrer le fichier \"/jeu/intro.sco\" : ");
    const QString read = QStringLiteral("Impossible de lire le fichier \"/jeu/intro.sco\" : ");
    QTest::newRow("disk full") << true << int(TErrorKind::DiskFull) << save + "le disque est plein.";
    QTest::newRow("no permission") << true << int(TErrorKind::NoPermission)
                                   << save + "vous n'avez pas les droits d'accès nécessaires.";
    QTest::newRow("read-only") << true << int(TErrorKind::ReadOnly) << save + "le disque est en lecture seule.";
    QTest::newRow("input/output") << true << int(TErrorKind::InputOutput) << save + "erreur d'entrée/sortie.";
    QTest::newRow("memory") << true << int(TErrorKind::OutOfMemory) << save + "la mémoire est insuffisante.";
    QTest::newRow("cut short") << false << int(TErrorKind::CutShort) << read + "le fichier est tronqué ou endommagé.";
    QTest::newRow("not a scenario") << false << int(TErrorKind::NotScenario)
                                    << read + "ce n'est pas un fichier scénario.";
    QTest::newRow("unreadable") << false << int(TErrorKind::NoPermission)
                                << read + "vous n'avez pas les droits d'accès nécessaires.";
    QTest::newRow("not a regular file")
        << false << int(TErrorKind::NotRegularFile)
        << read + "ce n'est pas un fichier ordinaire (un dossier, un tube ou un périphérique).";
}

void ErrorBoxTest::textsNameTheFileAndSayWhy()
{
    QFETCH(bool, writing);
    QFETCH(int, kind);
    QFETCH(QString, text);
    const std::string technical = "Read past end of \"/jeu/intro.sco\": 4 bytes wanted at offset 2999 of 3000";
    const TErrorKind k = TErrorKind(kind);
    const TErrorMessage message = writing ? ErrorMessage(EInOutError(technical, k, "/jeu/intro.sco"))
                                          : ErrorMessage(EReadError(technical, k, "/jeu/intro.sco"));
    QCOMPARE(message.Text, text);
    QCOMPARE(message.Details, Q(technical));
}

void ErrorBoxTest::otherErrorsKeepTheirText()
{
    const TErrorMessage memory = ErrorMessage(std::bad_alloc());
    QCOMPARE(memory.Text, QStringLiteral("La mémoire est insuffisante pour terminer l'opération."));
    QVERIFY(!memory.Details.isEmpty());
    // The editor's own messages are already French.
    const QString own = QStringLiteral("'12a' n'est pas une valeur entière correcte.");
    const TErrorMessage convert = ErrorMessage(std::runtime_error(own.toLocal8Bit().toStdString()));
    QCOMPARE(convert.Text, own);
    QVERIFY(convert.Details.isEmpty());
    // A record error without a file still says why.
    QCOMPARE(ErrorMessage(EInOutError("Cannot save: more than 65535 scenes", TErrorKind::TooLarge)).Text,
             QStringLiteral("Impossible d'enregistrer : il dépasse les limites du format."));
}

void ErrorBoxTest::failedSaveKeepsTheFileAndItsBackup()
{
    TScratchDir dir;
    const std::string file = dir.File("intro.sco");
    WriteScenario(file + ".bak", "sauvegarde");
    WriteScenario(file, "ancien");
    const std::vector<uint8_t> before = ReadFileBytes(file), backup = ReadFileBytes(file + ".bak");
    TWorkingFolder cwd(Q(dir.Path().string()));
    TScriptedDialogs dialogs;
    TFenetreScenario window;
    window.OpenScenario(Q(file));
    window.Document().Scenario().Title = "nouveau";
    window.Document().Scenario().Modified = true;

    // The disk fills up at the first write, then the device fails while the
    // file is renamed to its backup: twice nothing changes on disk. The calls
    // are found in the log of a save of the same scenario beside it.
    {
        TSystemCallFaults faults;
        const std::string beside = dir.File("beside.sco");
        WriteScenario(beside + ".bak", "sauvegarde");
        WriteScenario(beside, "ancien");
        TObjetScenario same;
        QVERIFY(same.LoadFromFile(file));
        same.Title = "nouveau";
        faults.Arm(0, 0);
        QVERIFY(same.SaveWithBackup(beside));
        size_t write = 0, rotation = 0;
        for (size_t i = 0; i < faults.Log().size(); ++i) {
            const TSystemCall& c = faults.Log()[i];
            if (c.Name == "write" && write == 0)
                write = i + 1;
            if (c.Name == "rename" && c.To == beside + ".bak")
                rotation = i + 1;
        }
        QVERIFY(write != 0 && rotation != 0);
        const std::vector<std::pair<size_t, int>> failures = {{write, ENOSPC}, {rotation, EIO}};
        for (const auto& [call, error] : failures) {
            faults.Arm(call, error);
            Named<QAction>(window, "MenuSauver")->trigger();
            QCOMPARE(ReadFileBytes(file), before);
            QCOMPARE(ReadFileBytes(file + ".bak"), backup);
            QVERIFY(window.Document().IsModified());
            QCOMPARE(window.Document().FileName(), Q(file));
        }
        QCOMPARE(dialogs.Errors.size(), 2);
        QCOMPARE(dialogs.Errors.at(0),
                 QStringLiteral("Impossible d'enregistrer le fichier \"%1\" : le disque est plein.").arg(Q(file)));
        // The system's own words, in the user's language.
        QVERIFY2(dialogs.ErrorDetails.at(0).contains(QString::fromLocal8Bit(std::strerror(ENOSPC))),
                 qPrintable(dialogs.ErrorDetails.at(0)));
        QCOMPARE(dialogs.Errors.at(1),
                 QStringLiteral("Impossible d'enregistrer le fichier \"%1\" : erreur d'entrée/sortie.").arg(Q(file)));
        QVERIFY(dialogs.ErrorDetails.at(1).contains(QStringLiteral("rename")));
    }
    // The retry keeps the file as it was before as the one backup.
    Named<QAction>(window, "MenuSauver")->trigger();
    QCOMPARE(dialogs.Errors.size(), 2);
    QVERIFY(!window.Document().IsModified());
    QCOMPARE(ReadFileBytes(file + ".bak"), before);
    TObjetScenario saved;
    QVERIFY(saved.LoadFromFile(file));
    QCOMPARE(saved.Title, std::string("nouveau"));
    QVERIFY(dialogs.AllUsed());
}

void ErrorBoxTest::cutShortFileIsNamedAsSuch()
{
    TScratchDir dir;
    const std::string file = dir.File("cut.sco");
    WriteScenario(file, "titre");
    std::vector<uint8_t> bytes = ReadFileBytes(file);
    bytes.push_back(1); // a lone byte after the last record
    WriteFileBytes(file, bytes);
    TWorkingFolder cwd(Q(dir.Path().string()));
    TScriptedDialogs dialogs;
    TFenetreScenario window;
    RunGuarded([&] { window.OpenScenario(Q(file)); });
    QCOMPARE(dialogs.Errors.size(), 1);
    QCOMPARE(dialogs.Errors.at(0),
             QStringLiteral("Impossible de lire le fichier \"%1\" : le fichier est tronqué ou endommagé.").arg(Q(file)));
    QVERIFY(dialogs.ErrorDetails.at(0).contains(QStringLiteral("offset")));
    QVERIFY(window.Document().FileName().isEmpty());
}

RPG_EDITOR_TEST_MAIN(ErrorBoxTest)
#include "ErrorBoxTest.moc"

// A FIFO opened as the scenario, or as a scene's library, is refused at once
// by name instead of holding the editor on an open that never returns.
void ErrorBoxTest::fifoIsRefusedByName()
{
    TScratchDir dir;
    MakeFileOfKind(TFileKind::Fifo, dir.File("pipe.sco"));
    MakeFileOfKind(TFileKind::Fifo, dir.File("pipe.dec"));
    TObjetScenario scenario;
    scenario.AddScene("A", "Une")->DecorsFile = "pipe.dec";
    scenario.GetScene(0)->SetSize(4, 4);
    QVERIFY(scenario.SaveToFile(dir.File("scene.sco")));
    TWorkingFolder cwd(Q(dir.Path().string()));
    TScriptedDialogs dialogs;
    TFenetreScenario window;
    const QString refused = QStringLiteral("Impossible de lire le fichier \"%1\" : ce n'est pas un fichier ordinaire "
                                           "(un dossier, un tube ou un périphérique).");
    RunGuarded([&] { window.OpenScenario(Q(dir.File("pipe.sco"))); });
    QCOMPARE(dialogs.Errors.size(), 1);
    QCOMPARE(dialogs.Errors.at(0), refused.arg(Q(dir.File("pipe.sco"))));
    RunGuarded([&] { window.OpenScenario(Q(dir.File("scene.sco"))); });
    RunGuarded([&] { window.Document().SetCurrentScene(window.Document().Scenario().GetScene(0)); });
    QCOMPARE(dialogs.Errors.size(), 2);
    QCOMPARE(dialogs.Errors.at(1), refused.arg(QStringLiteral("pipe.dec"))); // found in the current folder
    QCOMPARE(window.Document().Scenario().GetScene(0)->LibraryStatus, TLibraryStatus::Unreadable);
}
