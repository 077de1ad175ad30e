// The cell tools of the surface page through the window: selecting cells
// with the mouse and the keys, shown on the map and in the overview.

#include <QAction>
#include <QListWidget>
#include <QTest>

#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "UnitFenetreScenario.h"
#include "UnitScene.h"
#include "document/TScenarioDocument.h"
#include "panels/ToolPages.h"
#include "widgets/TZone.h"

namespace {

// A shown window in a fresh folder with the sample library, its one 12 x 10
// scene of empty cells current on the surface page; nothing is modified.
struct TFixture {
    TScratchDir Dir;
    TWorkingFolder Cwd{QString::fromStdString(Dir.Path().string())};
    TScriptedDialogs Dialogs;
    TFenetreScenario Window;
    TScenarioDocument& Document = Window.Document();
    TZone* Zone = Named<TZone>(Window, "Zone");
    TObjetScene* Scene = nullptr;

    TFixture()
    {
        WriteSampleLibrary(Dir.File("lib.dec"));
        Scene = Document.Scenario().AddScene("S", "");
        Scene->SetSize(12, 10);
        Scene->DecorsFile = "lib.dec";
        ShowSceneOnPage(Window, Scene, TToolPage::Surface);
        Window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Window));
    }

    // A key on the map, which has the focus.
    void Key(int Key, Qt::KeyboardModifiers Shift = {})
    {
        Zone->setFocus();
        QTest::keyClick(Zone, Qt::Key(Key), Shift);
    }

    const TCellSelection& Selection() const { return Document.CellSelection(); }
};

} // namespace

class CellToolsTest : public QObject {
    Q_OBJECT

private slots:
    void selectAllAndDeselect();
};

void CellToolsTest::selectAllAndDeselect()
{
    TFixture f;
    f.Key(Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(f.Selection().CellCount(), size_t(12 * 10));
    f.Key(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(f.Selection().Empty());
    Named<QAction>(f.Window, "MenuToutSelectionner")->trigger();
    QCOMPARE(f.Selection().CellCount(), size_t(12 * 10));
    f.Key(Qt::Key_Escape);
    // The page's lists leave the keys to the menu.
    auto* list = Named<QListWidget>(f.Window, "ListeSurface");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(f.Selection().CellCount(), size_t(12 * 10));
    // Escape over the map with nothing in hand clears it; none of it is an edit.
    f.Key(Qt::Key_Escape);
    QVERIFY(f.Selection().Empty());
    QVERIFY(!f.Document.CanUndo() && !f.Document.IsModified());
}

RPG_EDITOR_TEST_MAIN(CellToolsTest)
#include "CellToolsTest.moc"
