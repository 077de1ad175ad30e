// "Rechercher dans le scénario...": the dock lists the scenes and items of
// every scene whose names hold what is typed, ignoring case and accents;
// Enter or a double click goes to a result as a finding of the check does;
// the list follows the edits and goes with New and Open.

#include <QAction>
#include <QDockWidget>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTreeWidget>

#include "SampleWindow.h"
#include "map/MapView.h"
#include "panels/ToolPages.h"
#include "widgets/ListControls.h"
#include "widgets/TZone.h"

namespace {

// The sample's window with the search open.
struct TFixture : TSampleWindow {
    QDockWidget* Dock = Named<QDockWidget>(Window, "DockRecherche");
    QLineEdit* Field = Named<QLineEdit>(Window, "ChampRecherche");
    QTreeWidget* List = Named<TListView>(Window, "ListeRecherche");

    TFixture() { Named<QAction>(Window, "MenuRechercher")->trigger(); }
    // Typed text; accented letters come as a whole, as an input method gives them.
    void Type(const QString& Text) { Field->setText(Text); }
    QStringList Rows() const
    {
        QStringList rows;
        for (int i = 0; i < List->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = List->topLevelItem(i);
            rows << QStringList{row->text(0), row->text(1), row->text(2), row->text(3), row->text(4)}.join(" | ");
        }
        return rows;
    }
    bool Shows(QPoint Step)
    {
        const TMapViewport& viewport = Only<TMapView>(Window).Viewport();
        return Named<TZone>(Window, "Zone")->rect().contains(viewport.MapToWidget(viewport.StepToMap(Step) + QPoint(12, 6)));
    }
    int Page() const { return Named<QTabWidget>(Window, "Onglet")->currentIndex(); }
};

} // namespace

class SearchPanelTest : public QObject {
    Q_OBJECT

private slots:
    void listsMatchesOfEveryScene();
    void enterAndDoubleClickGoToTheResult();
    void listFollowsEditsAndOpen();
};

void SearchPanelTest::listsMatchesOfEveryScene()
{
    TFixture f;
    const QAction* item = Named<QAction>(f.Window, "MenuRechercher");
    QVERIFY(Named<QMenu>(f.Window, "Edition1")->actions().contains(item));
    QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    QVERIFY(f.Dock->isVisible());
    QCOMPARE(QApplication::focusWidget(), f.Field);

    // Codes, captions and file names, in every scene, whatever the case and accents.
    f.Type(QStringLiteral("A LA FONTAINE"));
    QCOMPARE(f.Rows(), QStringList{"Action | VILLAGE | pas 38, 38 | BOIRE | Boire à la fontaine"});
    f.Field->clear();
    QTest::keyClicks(f.Field, QStringLiteral("fontaine"));
    QCOMPARE(f.Rows(), (QStringList{"Objet | VILLAGE | pas 41, 36 | FONTAINE-Fontaine-1 | Place",
                                    "Action | VILLAGE | pas 38, 38 | BOIRE | Boire à la fontaine",
                                    "Bruitage | VILLAGE | pas 41, 36 | EAU | fontaine.wav"}));
    QCOMPARE(f.Dock->windowTitle(), QStringLiteral("Recherche dans le scénario : 3 résultats"));
    f.Type(QStringLiteral("plâge"));
    QCOMPARE(f.Rows(), (QStringList{"Action | VILLAGE | pas 35, 70 | SORTIE | Vers la plage",
                                    "Scène | PLAGE | pas 40, 4 | PLAGE | La plage"}));
    f.Type(QStringLiteral("nulle part"));
    QVERIFY(f.Rows().isEmpty());
    QCOMPARE(f.Dock->windowTitle(), QStringLiteral("Recherche dans le scénario : aucun résultat"));
    // A character no stored text can hold matches nothing.
    f.Type(QStringLiteral("Ω"));
    QVERIFY(f.Rows().isEmpty());
    QVERIFY(f.Dialogs.AllUsed());
}

void SearchPanelTest::enterAndDoubleClickGoToTheResult()
{
    TFixture f;
    TObjetScene* beach = f.Document.Scenario().GetScene(1);

    // Enter in the field goes to the first result.
    f.Type(QStringLiteral("baignade"));
    QTest::keyClick(f.Field, Qt::Key_Return);
    QCOMPARE(f.Document.CurrentScene(), beach);
    QCOMPARE(f.Page(), int(TToolPage::Action));
    QCOMPARE(f.Document.Selection().Action(), beach->GetAction(1));
    QVERIFY(f.Shows({0, 30}));

    // A double click on a row, or Enter in the list.
    f.Type(QStringLiteral("Mouette"));
    QTreeWidgetItem* gull = f.List->topLevelItem(0);
    const QPoint at = f.List->visualItemRect(gull).center();
    QTest::mouseClick(f.List->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(f.List->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(f.Page(), int(TToolPage::Sound));
    QCOMPARE(f.Document.Selection().Sound(), beach->GetBruitage(1));

    f.Type(QStringLiteral("maison-1"));
    QTest::keyClick(f.Field, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), f.List);
    QTest::keyClick(f.List, Qt::Key_Return);
    QCOMPARE(f.Document.CurrentScene(), f.Document.Scenario().GetScene(0));
    QCOMPARE(f.Page(), int(TToolPage::Decors));
    QCOMPARE(f.Document.Selection().DecorsObject()->Code, std::string("Maison-1"));
    QVERIFY(f.Shows({12, 24}));
    QVERIFY(f.Dialogs.AllUsed());
}

void SearchPanelTest::listFollowsEditsAndOpen()
{
    TFixture f;
    f.Type(QStringLiteral("porte"));
    QCOMPARE(f.List->topLevelItemCount(), 1);
    TAction* door = f.Document.Scenario().GetScene(0)->GetAction(0);

    // A result whose item is gone is not listed once the event loop turns; undo brings it back.
    QVERIFY(f.Document.DeleteAction(*door));
    QTRY_COMPARE(f.List->topLevelItemCount(), 0);
    Named<QAction>(f.Window, "MenuAnnuler")->trigger();
    QTRY_COMPARE(f.List->topLevelItemCount(), 1);
    f.Document.EditAction(*door, "ENTREE", "Entrer dans la maison", "", 0);
    QTRY_COMPARE(f.List->topLevelItemCount(), 0);

    // New frees what the results name: the list goes at once.
    f.Type(QStringLiteral("maison"));
    QVERIFY(f.List->topLevelItemCount() > 0);
    f.Dialogs.ConfirmAnswers = {TModalResult::No};
    Named<QAction>(f.Window, "MenuNouveau")->trigger();
    QCOMPARE(f.List->topLevelItemCount(), 0);
    QVERIFY(f.Dialogs.AllUsed());
}

RPG_EDITOR_TEST_MAIN(SearchPanelTest)
#include "SearchPanelTest.moc"
