// The pieces at the edge of the user interface: code page 1252 text, the
// settings file reader, path names, file dialog filters, up-down buttons,
// the edit dialogs' controls and the application's error handler.

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include "Cp1252.h"
#include "ScriptedDialogs.h"
#include "TIniFile.h"
#include "widgets/TLabeledEdit.h"
#include "widgets/TUpDown.h"
#include "TestFiles.h"
#include "dialogs/UnitFenetreEditionAction.h"
#include "dialogs/UnitFenetreEditionBruitage.h"
#include "dialogs/UnitFenetreEditionScene.h"
#include "UnitFenetreScenario.h"

namespace {

// An object whose events raise an error, as a handler reading a bad file would.
class TFailingObject : public QObject {
public:
    // Only QEvent::User throws; other events keep QObject's handling, so the object behaves
    // normally apart from the event the test sends.
    bool event(QEvent* Event) override
    {
        if (Event->type() == QEvent::User)
            throw std::runtime_error("lecture impossible");
        return QObject::event(Event);
    }
};

} // namespace

// The slots ending in _data supply the rows for the slot of the same name; the others run once.
class ControlsTest : public QObject {
    Q_OBJECT

private slots:
    void cp1252RoundTrip();
    void cp1252Characters_data();
    void cp1252Characters();
    void iniFile();
    void extractFileName_data();
    void extractFileName();
    void fileDialogFilters();
    void upDown();
    void soundDialogLimits();
    void actionDirections();
    void strToInt_data();
    void strToInt();
    void errorsReachTheErrorBox();
};

void ControlsTest::cp1252RoundTrip()
{
    // Every byte value from 0 to 255, the zero byte included, which std::string holds like any
    // other.
    std::string every;
    for (int b = 0; b < 256; ++b)
        every.push_back(char(b));
    const QString text = FromCp1252(every);
    // One character for each byte: none is dropped, and the zero byte does not end the text.
    QCOMPARE(text.size(), qsizetype(256));
    QCOMPARE(ToCp1252(text), every);
    // Characters the code page lacks become '?'; one per character, also outside the basic plane.
    QCOMPARE(ToCp1252(QString::fromUtf8("a\xE2\x82\xAC\xCE\xB1\xF0\x9F\x98\x80z")), std::string("a\x80??z"));
}

void ControlsTest::cp1252Characters_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << QByteArray("Code :") << QStringLiteral("Code :");
    // The literal is split after \xE9 because a hexadecimal escape takes in every hexadecimal
    // digit that follows, and the "c" of "cors" is one.
    QTest::newRow("accents") << QByteArray("sc\xE9ne d\xE9" "cors") << QStringLiteral("scéne décors");
    QTest::newRow("euro, quotes, oe") << QByteArray("\x80\x93\x94\x9C") << QStringLiteral("€“”œ");
    // Code page 1252 assigns no character to these five bytes. They become the control characters
    // of the same value, which is what lets all 256 bytes survive the round trip.
    QTest::newRow("undefined bytes") << QByteArray("\x81\x8D\x8F\x90\x9D")
                                     << QString::fromUtf16(u"\u0081\u008D\u008F\u0090\u009D");
}

void ControlsTest::cp1252Characters()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(FromCp1252(bytes.toStdString()), text);
    QCOMPARE(ToCp1252(text), bytes.toStdString());
}

void ControlsTest::iniFile()
{
    TScratchDir dir;
    // Packs the odd cases into one file: a byte order mark before the first section, spaces around
    // names and values, a key given twice, a section opened twice, and quotes both paired and
    // alone.
    const std::string text = "\xEF\xBB\xBF[EDITEUR]\r\nFILE0 = a=b.sco \r\nFILE0=second.sco\r\n[ EDITEUR ]\r\n"
                             "FILE1='quoted'\r\nFILE2=\"\r\n[AUTRE]\r\nFILE3=x\r\n";
    // Written as bytes so that the mark and the \r\n line ends reach the reader unchanged.
    WriteFileBytes(dir.File("rpg.ini"), std::vector<uint8_t>(text.begin(), text.end()));
    const TIniFile ini(QString::fromStdString(dir.File("rpg.ini")));
    const QString none = QStringLiteral("(none)");
    // The first FILE0 wins over "second.sco", the value starts after the first '=' and keeps the
    // second one, the spaces around it go, and section and key match in either case.
    QCOMPARE(ini.ReadString("editeur", "file0", none), QStringLiteral("a=b.sco"));
    // FILE1 stands under the second "[ EDITEUR ]", so both sections of that name are searched; the
    // pair of quotes is removed.
    QCOMPARE(ini.ReadString("EDITEUR", "FILE1", none), QStringLiteral("quoted"));
    // A single quote is no pair, so it stays as the value.
    QCOMPARE(ini.ReadString("EDITEUR", "FILE2", none), QStringLiteral("\""));
    // The key exists, but only under "AUTRE": a search does not run on into another section.
    QCOMPARE(ini.ReadString("EDITEUR", "FILE3", none), none);
    QCOMPARE(ini.ReadString("AUTRE", "FILE3", none), QStringLiteral("x"));
    // A file that does not exist reads as an empty one and gives the default, without an error.
    QCOMPARE(TIniFile(QString::fromStdString(dir.File("absent.ini"))).ReadString("EDITEUR", "FILE0", none), none);
}

void ControlsTest::extractFileName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("unix") << "/jeux/scenarios/intro.sco" << "intro.sco";
    QTest::newRow("windows") << "C:\\jeux\\intro.sco" << "intro.sco";
    // The name starts after the last separator of either kind, whichever system the path comes
    // from.
    QTest::newRow("mixed") << "C:\\jeux/sub\\b.sco" << "b.sco";
    QTest::newRow("bare") << "intro.sco" << "intro.sco";
    // A path ending in a separator has an empty name, not the folder's.
    QTest::newRow("folder") << "/jeux/" << "";
}

void ControlsTest::extractFileName()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(ExtractFileName(path), name);
}

void ControlsTest::fileDialogFilters()
{
    QCOMPARE(FileDialogNameFilters(QStringLiteral("Fichier scénario|*.sco")),
             QStringLiteral("Fichier scénario (*.sco)"));
    // The input alternates description and patterns, parted by '|'. Within a group ';' becomes a
    // space, and groups are joined by ";;", the form QFileDialog takes.
    QCOMPARE(FileDialogNameFilters(QStringLiteral("Images|*.bmp;*.png|Tout|*.*")),
             QStringLiteral("Images (*.bmp *.png);;Tout (*.*)"));
}

void ControlsTest::upDown()
{
    QLineEdit edit;
    TUpDown upDown(nullptr);
    upDown.SetRange(5, 200);
    upDown.SetPosition(10);
    // Associating the edit writes the present position into it at once, hence "10" with no further
    // call.
    upDown.SetAssociate(&edit);
    QCOMPARE(edit.text(), QStringLiteral("10"));
    upDown.SetPosition(1000);
    QCOMPARE(upDown.Position(), 200);
    QCOMPARE(edit.text(), QStringLiteral("200"));
    upDown.Click(1);
    QCOMPARE(upDown.Position(), 200);
    // 200 - 196 = 4 lies below the minimum, so the position stops at 5.
    upDown.Click(-196);
    QCOMPARE(upDown.Position(), 5);
    // The key goes to the edit, not to the buttons, yet moves the position: 5 becomes 6.
    QTest::keyClick(&edit, Qt::Key_Up);
    QCOMPARE(edit.text(), QStringLiteral("6"));
    // Typed, within the range; Page Up and Page Down move by ten increments.
    edit.selectAll();
    // Keys arrive one at a time, so the position passes through the "4" alone, below the range,
    // before it settles on 42.
    QTest::keyClicks(&edit, QStringLiteral("42"));
    QCOMPARE(upDown.Position(), 42);
    QTest::keyClick(&edit, Qt::Key_PageUp);
    QCOMPARE(edit.text(), QStringLiteral("52"));
    QTest::keyClick(&edit, Qt::Key_PageDown);
    QTest::keyClick(&edit, Qt::Key_PageDown);
    // Two Page Downs from 52 take off 2 x 10.
    QCOMPARE(upDown.Position(), 32);
    // Anything else stays as typed; the arrows go on from the position
    // nearest the number, or from the last one for text that is none.
    const struct {
        const char* Typed;
        int Position;
        const char* Up;
    } typings[] = {{"abc", 32, "33"}, {"500", 200, "200"}, {"4", 5, "6"}};
    // "abc" leaves the position at 32, so Up gives 33. "500" counts as 200, where Up can go no
    // further. "4" counts as 5, so Up gives 6.
    for (const auto& t : typings) {
        edit.selectAll();
        QTest::keyClicks(&edit, QLatin1String(t.Typed));
        QCOMPARE(edit.text(), QLatin1String(t.Typed));
        QCOMPARE(upDown.Position(), t.Position);
        QTest::keyClick(&edit, Qt::Key_Up);
        QCOMPARE(edit.text(), QLatin1String(t.Up));
        // Each row starts from 32 again; the row with "abc" relies on that as its last valid
        // position.
        upDown.SetPosition(32);
    }
    // Thousands are written without separator.
    upDown.SetRange(0, 5000);
    upDown.SetPosition(1234);
    QCOMPARE(edit.text(), QStringLiteral("1234"));
    // With wrap on, a step past the maximum goes to the minimum: 5000 + 1 gives 0, where it stayed
    // at the maximum before.
    upDown.SetWrap(true);
    upDown.SetPosition(5000);
    upDown.Click(1);
    QCOMPARE(upDown.Position(), 0);
}

void ControlsTest::soundDialogLimits()
{
    TFenetreEditionBruitage dialog(nullptr);
    QCOMPARE(dialog.CR->text(), QStringLiteral("1"));
    QVERIFY(!dialog.CR->isReadOnly());
    // Max and Step are what the dialog should have set up; the loop finds them out by clicking
    // instead of reading them.
    const struct {
        TUpDown* UpDown;
        QLineEdit* Edit;
        int Max, Step;
    } fields[] = {{dialog.Rayon, dialog.CR, 50, 1},
                  {dialog.Epaisseur, dialog.LabeledEdit3, 50, 1},
                  {dialog.AttenteMin, dialog.LabeledEdit1, 100, 2},
                  {dialog.AttenteMax, dialog.LabeledEdit2, 100, 2}};
    for (const auto& field : fields) {
        // Starting 3 below the maximum leaves room for one whole step: 47 goes to 48 with a step
        // of 1, 97 to 99 with a step of 2. Ten more steps then overshoot, 58 and 119, and stop at
        // 50 and 100.
        field.UpDown->SetPosition(field.Max - 3);
        field.UpDown->Click(1);
        QCOMPARE(field.UpDown->Position(), field.Max - 3 + field.Step);
        field.UpDown->Click(10);
        QCOMPARE(field.UpDown->Position(), field.Max);
        QCOMPARE(field.Edit->text(), QString::number(field.Max));
        field.UpDown->SetPosition(1);
        // From 1 down gives 0 with a step of 1 and -1 with a step of 2, so both must end at 0.
        field.UpDown->Click(-1);
        QCOMPARE(field.UpDown->Position(), 0);
    }
    QCOMPARE(dialog.Code->maxLength(), 10);
    QCOMPARE(dialog.Fichier->maxLength(), 40);
}

void ControlsTest::actionDirections()
{
    TFenetreEditionAction dialog(nullptr);
    // 5 is 1 + 4, bits 0 and 2: "Droite" and "Bas".
    dialog.SetDirections(5);
    QVERIFY(dialog.Droite->isChecked());
    QVERIFY(dialog.Bas->isChecked());
    QVERIFY(!dialog.DroiteBas->isChecked() && !dialog.Haut->isChecked() && !dialog.All->isChecked());
    QCOMPARE(int(dialog.Directions()), 5);

    // From a partial choice the first click sets all eight bits, 255; the second clears them all,
    // the earlier 5 included.
    dialog.All->click();
    QVERIFY(dialog.All->isChecked());
    QCOMPARE(int(dialog.Directions()), 255);
    dialog.All->click();
    QCOMPARE(int(dialog.Directions()), 0);

    // Bits run clockwise from the right.
    const auto buttons = dialog.DirectionButtons();
    const QStringList names{"Droite", "DroiteBas", "Bas", "GaucheBas", "Gauche", "GaucheHaut", "Haut", "DroiteHaut"};
    for (int bit = 0; bit < 8; ++bit) {
        QCOMPARE(buttons[size_t(bit)]->objectName(), names[bit]);
        // Going through the bits on one dialog also checks that SetDirections replaces the choice:
        // a button left checked from the round before would add its bit to Directions().
        dialog.SetDirections(uint8_t(1u << bit));
        QVERIFY(buttons[size_t(bit)]->isChecked());
        QCOMPARE(int(dialog.Directions()), 1 << bit);
    }
}

void ControlsTest::strToInt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "42" << true << 42;
    QTest::newRow("negative") << "-1" << true << -1;
    QTest::newRow("largest") << "2147483647" << true << 2147483647;
    // One above the largest int must be refused, not wrapped round to a negative number. The 0 in
    // the invalid rows is a filler that is not compared.
    QTest::newRow("too large") << "2147483648" << false << 0;
    // The whole text has to be a decimal number; the leading "1" is not taken on its own.
    QTest::newRow("hexadecimal letters") << "1F" << false << 0;
    QTest::newRow("inner space") << "1 2" << false << 0;
}

void ControlsTest::strToInt()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    if (valid)
        QCOMPARE(StrToInt(text), value);
    else
        QVERIFY_THROWS_EXCEPTION(EConvertError, StrToInt(text));
}

void ControlsTest::errorsReachTheErrorBox()
{
    TScriptedDialogs dialogs;
    TFailingObject failing;
    QEvent event(QEvent::User);
    // sendEvent delivers the event before it returns, so the error is already in the list on the
    // next line and no event loop is needed.
    QCoreApplication::sendEvent(&failing, &event);
    QCOMPARE(dialogs.Errors, QStringList{QStringLiteral("lecture impossible")});

    // Events go on being delivered afterwards.
    QEvent again(QEvent::User);
    QCoreApplication::sendEvent(&failing, &again);
    // The same error raised again is told again, not merged with the first.
    QCOMPARE(dialogs.Errors.size(), 2);
}

RPG_EDITOR_TEST_MAIN(ControlsTest)
#include "ControlsTest.moc"
