// The action page's list: editing an action in the action dialog (its texts
// and the direction buttons with All) and deleting it with the Delete key.

#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "UnitFenetreScenario.h"
#include "UnitScene.h"
#include "dialogs/UnitFenetreEditionAction.h"
#include "document/TScenarioDocument.h"
#include "map/MapView.h"
#include "panels/ActionsPanel.h"
#include "panels/ToolPages.h"
#include "widgets/ListControls.h"

namespace {

TFenetreEditionAction& ActionDialog(QDialog& Dialog)
{
    return static_cast<TFenetreEditionAction&>(Dialog);
}

// The directions shown by the dialog's buttons, bit 0 first.
QString DownButtons(const TFenetreEditionAction& Dialog)
{
    QString down;
    for (const QToolButton* button : Dialog.DirectionButtons())
        down += button->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    return down;
}

// A shown window with one current scene holding the actions A, B and C, on
// the action page; nothing is modified at the start.
struct TFixture {
    TScratchDir Dir;
    TWorkingFolder Cwd{QString::fromStdString(Dir.Path().string())};
    TScriptedDialogs Dialogs;
    TFenetreScenario Window;
    // The window's parts the tests use, found by name.
    TListView* ListeAction = Named<TListView>(Window, "ListeAction");
    TObjetScene* Scene = nullptr;

    TFixture()
    {
        Scene = Window.Document().Scenario().AddScene("S", "");
        Scene->SetSize(10, 10);
        for (const char* code : {"A", "B", "C"}) {
            TAction* action = Scene->AddAction();
            action->Code = code;
            action->Caption = std::string("Zone ") + code;
        }
        ShowSceneOnPage(Window, Scene, TToolPage::Action);
    }

    QTreeWidgetItem* Row(int Index) const { return ListeAction->topLevelItem(Index); }

    // A double click on row Index, as the user makes it.
    void DoubleClickRow(int Index)
    {
        ListeAction->setCurrentItem(Row(Index));
        QTest::mouseDClick(ListeAction->viewport(), Qt::LeftButton, {},
                           ListeAction->visualItemRect(Row(Index)).center());
    }

    QStringList RowTexts() const
    {
        QStringList texts;
        for (int i = 0; i < ListeAction->topLevelItemCount(); ++i)
            texts << Row(i)->text(0) + "/" + Row(i)->text(1);
        return texts;
    }

    bool Modified() const { return Window.Document().Scenario().IsModified(); }
};

} // namespace

class ActionPanelTest : public QObject {
    Q_OBJECT

private slots:
    void directionButtons();
    void editDirections_data();
    void editDirections();
    void editTexts();
    void cancelledEdit();
    void editWithoutSelectedRow();
    void deleteAction();
};

void ActionPanelTest::directionButtons()
{
    TFixture f;
    TFenetreEditionAction& d = *Named<TFenetreEditionAction>(f.Window, "FenetreEditionAction");
    // Clockwise from the right; the grid's columns stand at 85, 109, 133 and
    // its rows at 84, 108, 132.
    const struct {
        QToolButton* Button;
        QString Caption;
        int Left, Top;
        uint8_t Bit;
    } cases[] = {
        {d.Droite, ">", 133, 108, 1},     {d.DroiteBas, "\\", 133, 132, 2}, {d.Bas, "\\/", 109, 132, 4},
        {d.GaucheBas, "/", 85, 132, 8},   {d.Gauche, "<", 85, 108, 16},     {d.GaucheHaut, "\\", 85, 84, 32},
        {d.Haut, "/\\", 109, 84, 64},     {d.DroiteHaut, "/", 133, 84, 128},
    };
    for (const auto& c : cases) {
        QCOMPARE(c.Button->text(), c.Caption);
        QCOMPARE(c.Button->geometry(), QRect(c.Left, c.Top, 23, 22));
        f.Scene->Actions[0]->Directions = 0;
        f.Dialogs.DialogAnswers = {[&](QDialog&) {
            QTest::mouseClick(c.Button, Qt::LeftButton);
            return TModalResult::Ok;
        }};
        f.DoubleClickRow(0);
        QVERIFY(f.Dialogs.AllUsed());
        QCOMPARE(f.Scene->Actions[0]->Directions, c.Bit);
    }
    QVERIFY(d.All->text().isEmpty());
    QCOMPARE(d.All->geometry(), QRect(109, 108, 23, 22));
}

void ActionPanelTest::editDirections_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("pressed");
    QTest::addColumn<int>("result");
    QTest::newRow("as shown") << 5 << "10100000" << QStringList{} << 5;
    QTest::newRow("All twice") << 5 << "10100000" << QStringList{"All", "All"} << 0;
    QTest::newRow("All once") << 5 << "10100000" << QStringList{"All"} << 255;
    QTest::newRow("All once on every direction") << 255 << "11111111" << QStringList{"All"} << 255;
    QTest::newRow("two directions") << 0 << "00000000" << QStringList{"Haut", "Droite"} << 65;
    QTest::newRow("All, then one up") << 16 << "00001000" << QStringList{"All", "DroiteHaut"} << 127;
}

void ActionPanelTest::editDirections()
{
    QFETCH(int, stored);
    QFETCH(QString, shown);
    QFETCH(QStringList, pressed);
    QFETCH(int, result);

    TFixture f;
    TFenetreEditionAction& d = *Named<TFenetreEditionAction>(f.Window, "FenetreEditionAction");
    // All was left down by an earlier use of the dialog.
    d.All->setChecked(true);
    f.Scene->Actions[1]->Directions = uint8_t(stored);
    QString shownDown;
    bool allShownUp = false;
    f.Dialogs.DialogAnswers = {[&](QDialog& Dialog) {
        shownDown = DownButtons(ActionDialog(Dialog));
        allShownUp = !ActionDialog(Dialog).All->isChecked();
        for (const QString& name : pressed)
            QTest::mouseClick(Dialog.findChild<QToolButton*>(name), Qt::LeftButton);
        return TModalResult::Ok;
    }};
    f.DoubleClickRow(1);
    QVERIFY(f.Dialogs.AllUsed());
    QCOMPARE(shownDown, shown);
    QVERIFY(allShownUp);
    QCOMPARE(int(f.Scene->Actions[1]->Directions), result);
    QVERIFY(f.Modified());
}

void ActionPanelTest::editTexts()
{
    TFixture f;
    TAction& action = *f.Scene->Actions[2];
    action.ObjectCode = "Coffre";
    action.Caption = "Entr\xE9" "e";
    QStringList shown;
    f.Dialogs.DialogAnswers = {[&](QDialog& Dialog) {
        auto& d = ActionDialog(Dialog);
        shown = {d.Code->text(), d.Libelle->text(), d.CodeObjet->text()};
        d.Code->setText("C2");
        d.Libelle->setText(QStringLiteral("Sortie à l'est"));
        d.CodeObjet->setText("Cle");
        return TModalResult::Ok;
    }};
    f.DoubleClickRow(2);
    QCOMPARE(shown, (QStringList{"C", QStringLiteral("Entrée"), "Coffre"}));
    QCOMPARE(action.Code, std::string("C2"));
    QCOMPARE(action.Caption, std::string("Sortie \xE0 l'est"));
    QCOMPARE(action.ObjectCode, std::string("Cle"));
    QCOMPARE(f.RowTexts(), (QStringList{"A/Zone A", "B/Zone B", QStringLiteral("C2/Sortie à l'est")}));
    QCOMPARE(NodeObject<TAction>(f.Row(2)), &action);
    QVERIFY(f.Modified());
}

void ActionPanelTest::cancelledEdit()
{
    TFixture f;
    f.Scene->Actions[0]->Directions = 9;
    f.Dialogs.DialogAnswers = {[](QDialog& Dialog) {
        ActionDialog(Dialog).Code->setText("Z");
        ActionDialog(Dialog).All->click();
        return TModalResult::Cancel;
    }};
    f.DoubleClickRow(0);
    QVERIFY(f.Dialogs.AllUsed());
    QCOMPARE(f.Scene->Actions[0]->Code, std::string("A"));
    QCOMPARE(int(f.Scene->Actions[0]->Directions), 9);
    QCOMPARE(f.RowTexts().front(), QStringLiteral("A/Zone A"));
    QVERIFY(!f.Modified());
}

void ActionPanelTest::editWithoutSelectedRow()
{
    TFixture f;
    f.Dialogs.DialogAnswers = {[](QDialog&) { return TModalResult::Ok; }};
    f.ListeAction->clearSelection();
    Only<TActionsPanel>(f.Window).ListeActionDblClick();
    QCOMPARE(f.Dialogs.DialogAnswers.size(), size_t(1));
    QVERIFY(!f.Modified());
}

void ActionPanelTest::deleteAction()
{
    TFixture f;
    TAction* first = f.Scene->Actions[0].get();
    TAction* last = f.Scene->Actions[2].get();

    // Nothing selected, or another key: nothing happens.
    f.ListeAction->clearSelection();
    QTest::keyClick(f.ListeAction, Qt::Key_Delete);
    f.ListeAction->setCurrentItem(f.Row(1));
    QTest::keyClick(f.ListeAction, Qt::Key_Backspace);
    QCOMPARE(f.Scene->ActionCount(), 3);
    QVERIFY(!f.Modified());

    QTest::keyClick(f.ListeAction, Qt::Key_Delete);
    QCOMPARE(f.Scene->ActionCount(), 2);
    QCOMPARE(f.Scene->GetAction(0), first);
    QCOMPARE(f.Scene->GetAction(1), last);
    QCOMPARE(f.RowTexts(), (QStringList{"A/Zone A", "C/Zone C"}));
    QVERIFY(f.ListeAction->selectedItems().isEmpty());
    QVERIFY(f.Modified());

    // Rows and actions stay in step: the second row edits C.
    f.Dialogs.DialogAnswers = {[](QDialog& Dialog) {
        ActionDialog(Dialog).Libelle->setText("Fin");
        return TModalResult::Ok;
    }};
    f.DoubleClickRow(1);
    QCOMPARE(last->Caption, std::string("Fin"));
}

RPG_EDITOR_TEST_MAIN(ActionPanelTest)
#include "ActionPanelTest.moc"
