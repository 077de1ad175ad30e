// The sound page's tree: editing a sound effect in the sound dialog and
// deleting it with the Delete key; group nodes are left alone.

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QStatusBar>
#include <QTabWidget>

#include "GroupNodeDeletion.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "UnitFenetreScenario.h"
#include "UnitScene.h"
#include "dialogs/UnitFenetreEditionBruitage.h"
#include "document/TScenarioDocument.h"
#include "map/MapView.h"
#include "panels/SoundsPanel.h"
#include "panels/ToolPages.h"
#include "widgets/ListControls.h"
#include "widgets/TLabeledEdit.h"
#include "widgets/TUpDown.h"

namespace {

TFenetreEditionBruitage& SoundDialog(QDialog& Dialog)
{
    return static_cast<TFenetreEditionBruitage&>(Dialog);
}

// The tree as text: one line per node, indented by level.
QStringList Outline(const QTreeWidget& Tree)
{
    QStringList lines;
    for (int i = 0; i < Tree.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* node = Tree.topLevelItem(i);
        lines << node->text(0);
        for (int j = 0; j < node->childCount(); ++j)
            lines << "  " + node->child(j)->text(0);
    }
    return lines;
}

// A shown window with one current scene holding three sounds: one without
// a code ("vent.wav") and "Oiseau" and "Riviere" of the group Foret, on the
// sound page; nothing is modified at the start.
struct TFixture {
    TScratchDir Dir;
    TWorkingFolder Cwd{QString::fromStdString(Dir.Path().string())};
    TScriptedDialogs Dialogs;
    TFenetreScenario Window;
    // The window's parts the tests use, found by name.
    TTreeView* ArbreBruitage = Named<TTreeView>(Window, "ArbreBruitage");
    TObjetScene* Scene = nullptr;

    TFixture()
    {
        Scene = Window.Document().Scenario().AddScene("S", "");
        Scene->SetSize(10, 10);
        const struct {
            const char *Code, *FileName, *Group;
        } sounds[] = {{"", "vent.wav", ""}, {"Oiseau", "oiseau.wav", "Foret"}, {"Riviere", "eau.wav", "Foret"}};
        for (const auto& s : sounds) {
            TBruitage* sound = Scene->AddBruitage();
            sound->Code = s.Code;
            sound->FileName = s.FileName;
            sound->Group = s.Group;
        }
        ShowSceneOnPage(Window, Scene, TToolPage::Sound);
    }

    TBruitage& Sound(int Index) const { return *Scene->Bruitages[size_t(Index)]; }

    QTreeWidgetItem* Node(const QString& Text) const
    {
        const auto found = ArbreBruitage->findItems(Text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }

    // A double click on the node showing Text, as the user makes it.
    void DoubleClickNode(const QString& Text)
    {
        QTreeWidgetItem* node = Node(Text);
        QVERIFY(node);
        ArbreBruitage->setCurrentItem(node);
        QTest::mouseDClick(ArbreBruitage->viewport(), Qt::LeftButton, {}, ArbreBruitage->visualItemRect(node).center());
    }

    // Opens the dialog on the node showing Text, runs Answer in it and closes it with Result.
    void Edit(const QString& Text, std::function<void(TFenetreEditionBruitage&)> Answer,
              TModalResult Result = TModalResult::Ok)
    {
        Dialogs.DialogAnswers = {[=](QDialog& Dialog) {
            Answer(SoundDialog(Dialog));
            return Result;
        }};
        DoubleClickNode(Text);
        QVERIFY(Dialogs.AllUsed());
    }

    bool Modified() const { return Window.Document().Scenario().IsModified(); }
};

// Presses the Up (Steps > 0) or Down key in an up-down's edit, Steps times.
void Press(TUpDown* UpDown, int Steps)
{
    for (int i = 0; i < std::abs(Steps); ++i)
        QTest::keyClick(UpDown->Associate(), Steps > 0 ? Qt::Key_Up : Qt::Key_Down);
}

} // namespace

class SoundPanelTest : public QObject {
    Q_OBJECT

private slots:
    void editTakesEveryValueBack();
    void upDownLimits_data();
    void upDownLimits();
    void valuesTheDialogCannotShowAreKept();
    void cancelledOrUnchangedEdit();
    void groupNodesAreLeftAlone();
    void deleteGroupNode();
    void deleteSound();
};

void SoundPanelTest::editTakesEveryValueBack()
{
    TFixture f;
    TBruitage& sound = f.Sound(0);
    sound.Radius = 7;
    sound.Thickness = 3;
    sound.Automatic = false;
    sound.Repeating = true;
    sound.WaitMin = 10;
    sound.WaitAmplitude = 20;
    QStringList shown;
    f.Edit("vent.wav", [&](TFenetreEditionBruitage& d) {
        shown = {d.Code->text(),  d.Fichier->text(),     d.CR->text(),
                 d.LabeledEdit3->text(), d.LabeledEdit1->text(), d.LabeledEdit2->text(),
                 QString::number(d.Automatique->isChecked()), QString::number(d.Repetition->isChecked())};
        d.Code->setText(QStringLiteral("Vent"));
        d.Fichier->setText(QStringLiteral("bise.wav"));
        d.Automatique->click();
        d.Repetition->click();
        Press(d.Rayon, 3);
        Press(d.Epaisseur, -2);
        Press(d.AttenteMin, 1);
        Press(d.AttenteMax, -2);
    });
    QCOMPARE(shown, (QStringList{"", "vent.wav", "7", "3", "10", "20", "0", "1"}));
    QCOMPARE(sound.Code, std::string("Vent"));
    QCOMPARE(sound.FileName, std::string("bise.wav"));
    QVERIFY(sound.Automatic);
    QVERIFY(!sound.Repeating);
    QCOMPARE(int(sound.Radius), 10);
    QCOMPARE(int(sound.Thickness), 1);
    QCOMPARE(int(sound.WaitMin), 12);
    QCOMPARE(int(sound.WaitAmplitude), 16);
    QVERIFY(f.Modified());
    // The node shows the new code; without a code, the file name again.
    QCOMPARE(Outline(*f.ArbreBruitage), (QStringList{"Vent", "Foret", "  Oiseau", "  Riviere"}));
    f.Edit("Vent", [](TFenetreEditionBruitage& d) { d.Code->clear(); });
    QCOMPARE(Outline(*f.ArbreBruitage).front(), QStringLiteral("bise.wav"));
}

void SoundPanelTest::upDownLimits_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("result");
    QTest::newRow("Rayon stops at 50") << "Rayon" << 48 << 5 << 50;
    QTest::newRow("Rayon stops at 0") << "Rayon" << 1 << -3 << 0;
    QTest::newRow("Epaisseur stops at 50") << "Epaisseur" << 45 << 9 << 50;
    QTest::newRow("AttenteMin moves by 2") << "AttenteMin" << 10 << 3 << 16;
    QTest::newRow("AttenteMin stops at 100") << "AttenteMin" << 95 << 5 << 100;
    QTest::newRow("AttenteMax stops at 100") << "AttenteMax" << 98 << 1 << 100;
    QTest::newRow("AttenteMax stops at 0") << "AttenteMax" << 3 << -3 << 0;
}

void SoundPanelTest::upDownLimits()
{
    QFETCH(QString, control);
    QFETCH(int, start);
    QFETCH(int, steps);
    QFETCH(int, result);

    TFixture f;
    TBruitage& sound = f.Sound(1);
    uint16_t* const fields[] = {nullptr, nullptr, &sound.WaitMin, &sound.WaitAmplitude};
    const QStringList names{"Rayon", "Epaisseur", "AttenteMin", "AttenteMax"};
    const int which = int(names.indexOf(control));
    auto value = [&] {
        return which == 0 ? sound.Radius : which == 1 ? sound.Thickness : int(*fields[which]);
    };
    if (which == 0)
        sound.Radius = uint8_t(start);
    else if (which == 1)
        sound.Thickness = uint8_t(start);
    else
        *fields[which] = uint16_t(start);
    f.Edit("Oiseau", [&](TFenetreEditionBruitage& d) { Press(d.findChild<TUpDown*>(control), steps); });
    QCOMPARE(value(), result);
}

void SoundPanelTest::valuesTheDialogCannotShowAreKept()
{
    TFixture f;
    TBruitage& sound = f.Sound(2);
    sound.Code = "Riviere_du_nord";
    sound.FileName = std::string(45, 'x') + ".wav";
    sound.Radius = 80;
    sound.Thickness = 200;
    sound.WaitMin = 301;
    sound.WaitAmplitude = 1000;
    Only<TSoundsPanel>(f.Window).FillSoundTree();
    const TBruitage before = sound;
    f.Edit("Riviere_du_nord", [](TFenetreEditionBruitage& d) { d.Automatique->click(); });
    QCOMPARE(sound.Code, before.Code);
    QCOMPARE(sound.FileName, before.FileName);
    QCOMPARE(int(sound.Radius), 80);
    QCOMPARE(int(sound.Thickness), 200);
    QCOMPARE(int(sound.WaitMin), 301);
    QCOMPARE(int(sound.WaitAmplitude), 1000);
    QCOMPARE(sound.Automatic, !before.Automatic);

    // A control the user moves takes its new value.
    f.Edit("Riviere_du_nord", [](TFenetreEditionBruitage& d) {
        Press(d.Rayon, -1);
        d.Code->setText(QStringLiteral("Riv"));
    });
    QCOMPARE(int(sound.Radius), 49);
    QCOMPARE(sound.Code, std::string("Riv"));
    QCOMPARE(int(sound.Thickness), 200);
}

void SoundPanelTest::cancelledOrUnchangedEdit()
{
    TFixture f;
    const TBruitage before = f.Sound(1);
    f.Edit(
        "Oiseau",
        [](TFenetreEditionBruitage& d) {
            d.Code->setText("Autre");
            Press(d.Rayon, 2);
        },
        TModalResult::Cancel);
    QCOMPARE(f.Sound(1).Code, before.Code);
    QCOMPARE(f.Sound(1).Radius, before.Radius);
    QVERIFY(f.Node("Oiseau"));
    QVERIFY(!f.Modified());

    // Valider with every value as it was: nothing to save.
    f.Edit("Oiseau", [](TFenetreEditionBruitage&) {});
    QVERIFY(!f.Modified());
}

void SoundPanelTest::groupNodesAreLeftAlone()
{
    TFixture f;
    const QStringList outline = Outline(*f.ArbreBruitage);
    f.Dialogs.DialogAnswers = {[](QDialog&) { return TModalResult::Ok; }};
    f.DoubleClickNode("Foret");
    QCOMPARE(f.Dialogs.DialogAnswers.size(), size_t(1));

    f.ArbreBruitage->setCurrentItem(f.Node("Foret"));
    QTest::keyClick(f.ArbreBruitage, Qt::Key_Delete);
    QCOMPARE(Outline(*f.ArbreBruitage), outline);
    QCOMPARE(f.Scene->BruitageCount(), 3);
    QVERIFY(!f.Modified());
}

void SoundPanelTest::deleteGroupNode()
{
    TFixture f;
    CheckGroupNodeDeletion(f.Window, {f.ArbreBruitage, "Foret", {"Oiseau", "Riviere"},
                                      QStringLiteral("Le groupe \"Foret\" n'est pas supprimé : il contient 2 "
                                                     "bruitages (supprimez-les d'abord)."),
                                      [&] { return f.Scene->BruitageCount(); },
                                      [&] {
                                          // The sounds back in their places in the scene.
                                          QCOMPARE(f.Sound(1).Code, std::string("Oiseau"));
                                          QCOMPARE(f.Sound(2).Code, std::string("Riviere"));
                                          QCOMPARE(f.Node("Oiseau")->parent(), f.Node("Foret"));
                                      }});
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(Outline(*f.ArbreBruitage), QStringList{"vent.wav"});
    QVERIFY(f.Dialogs.AllUsed());
}

void SoundPanelTest::deleteSound()
{
    TFixture f;
    TBruitage* wind = &f.Sound(0);
    TBruitage* river = &f.Sound(2);
    f.ArbreBruitage->setCurrentItem(f.Node("Oiseau"));
    QTest::keyClick(f.ArbreBruitage, Qt::Key_Insert);
    QCOMPARE(f.Scene->BruitageCount(), 3);

    QTest::keyClick(f.ArbreBruitage, Qt::Key_Delete);
    QCOMPARE(f.Scene->BruitageCount(), 2);
    QCOMPARE(f.Scene->GetBruitage(0), wind);
    QCOMPARE(f.Scene->GetBruitage(1), river);
    QCOMPARE(Outline(*f.ArbreBruitage), (QStringList{"vent.wav", "Foret", "  Riviere"}));
    QCOMPARE(NodeObject<TBruitage>(f.Node("Riviere")), river);
    QVERIFY(f.ArbreBruitage->selectedItems().isEmpty());
    QVERIFY(f.Modified());
}

RPG_EDITOR_TEST_MAIN(SoundPanelTest)
#include "SoundPanelTest.moc"
