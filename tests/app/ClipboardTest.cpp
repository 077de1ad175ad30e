// The clipboard in the window: Copier offers the page's selection as a scene
// fragment under both MIME types, and a fragment on the clipboard pastes
// from either, written by hand too; malformed text is refused with a word
// in the status bar. Coller floats the fragment under the pointer until a
// click; Dupliquer, Couper and Supprimer, on the item pages and on the
// surface page's selected cells. The keys work over the map as soon as
// --scene has made a scene current, and from the page's lists.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>

#include "EditorCommandLine.h"
#include "ScenarioJson.h"
#include "SampleWindow.h"
#include "ScriptedDialogs.h"
#include "TCellSelection.h"
#include "TestFiles.h"
#include "UnitFenetreScenario.h"
#include "UnitScene.h"
#include "document/SceneClipboard.h"
#include "document/TScenarioDocument.h"
#include "map/MapView.h"
#include "map/PastePreview.h"
#include "panels/SurfacePage.h"
#include "panels/ToolPageLists.h"
#include "panels/ToolPages.h"
#include "widgets/ListControls.h"
#include "widgets/TZone.h"

namespace {

// A shown window in a fresh folder with the sample library, its 20 x 20
// scene of Herbe current on the page asked for: Arbre-1 of the group Foret
// on (3, 4), Sapin on (5, 6), the zone Porte on (6, 2), the sound Vent on
// (10, 14). Nothing is modified and the clipboard is empty.
struct TFixture : TSceneWindow {
    TZone* Zone = Named<TZone>(Window, "Zone");

    explicit TFixture(TToolPage Page) : TSceneWindow(20, 20)
    {
        QGuiApplication::clipboard()->clear();
        for (int r = 0; r < 20; ++r)
            for (int c = 0; c < 20; ++c)
                Scene->SetCell(c, r, 0, 1, true, true);
        TObjetDecors* arbre = AddObject("Arbre", 3, 4);
        arbre->Code = "Arbre-1";
        arbre->Group = "Foret";
        AddObject("Sapin", 5, 6);
        TAction* zone = Scene->AddAction();
        zone->Code = "Porte";
        zone->X = 6;
        zone->Y = 2;
        TBruitage* sound = Scene->AddBruitage();
        sound->Code = "Vent";
        sound->X = 10;
        sound->Y = 14;
        Show(Page);
    }

    TObjetDecors* Object(const char* Code) const
    {
        for (const auto& obj : Scene->DecorsObjects)
            if (obj->Code == Code)
                return obj.get();
        return nullptr;
    }

    QAction* Item(const char* Name) const { return Named<QAction>(Window, Name); }
    void Run(const char* Name)
    {
        QVERIFY2(Item(Name)->isEnabled(), Name);
        Item(Name)->trigger();
    }
    // A key where the focus is, as the user presses it (not always the map).
    void Key(int Key, Qt::KeyboardModifiers Keys = {})
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(Key), Keys);
    }
    QString Status() const { return Named<QStatusBar>(Window, "StatusBar")->currentMessage(); }
    int Steps() const { return Document.History().count(); }

    // The fragment the clipboard holds under the fragment's type, and as text.
    void ClipboardFragments(TSceneFragment& Own, TSceneFragment& Text) const
    {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QString why;
        QVERIFY(data->hasFormat(QStringLiteral("application/x-rpg-scene-fragment")));
        QVERIFY2(ReadFragmentText(data->data(QStringLiteral("application/x-rpg-scene-fragment")), Own, why),
                 qPrintable(why));
        QVERIFY2(ReadFragmentText(data->text().toUtf8(), Text, why), qPrintable(why));
    }
};

QString Q(const std::string& Text)
{
    return QString::fromStdString(Text);
}

} // namespace

class ClipboardTest : public QObject {
    Q_OBJECT

private slots:
    void copyOffersBothTypes();
    void clipboardText_data();
    void clipboardText();
    void floatingPaste();
    void duplicateCutAndPasteInPlace();
    void surfacePageCellsWithTheirItems();
    void keysAfterTheSceneOption();
};

void ClipboardTest::copyOffersBothTypes()
{
    TFixture f(TToolPage::Decors);
    QVERIFY(!f.Item("MenuCopier")->isEnabled());
    QVERIFY(!f.Item("MenuColler")->isEnabled());
    f.Document.SelectDecorsObjects({f.Object("Arbre-1"), f.Object("")});
    f.Run("MenuCopier");
    TSceneFragment own, text;
    f.ClipboardFragments(own, text);
    QCOMPARE(Q(SceneFragmentToJson(own)), Q(SceneFragmentToJson(text)));
    QCOMPARE(own.DecorsObjects.size(), size_t(2));
    QVERIFY(!own.HasCells() && own.Actions.empty() && own.Bruitages.empty());
    QCOMPARE(Q(own.DecorsFile), QStringLiteral("lib.dec"));
    QCOMPARE(own.TextureNames.size(), size_t(2));
    QCOMPARE(f.Status(), QStringLiteral("Copié : 2 objets"));
    // Copier changes nothing; the paste is offered now.
    QCOMPARE(f.Steps(), 0);
    QVERIFY(f.Item("MenuColler")->isEnabled() && f.Item("MenuCollerSurPlace")->isEnabled());

    // A group node stands for its objects.
    f.Document.SelectDecorsGroup("Foret");
    QVERIFY(f.Item("MenuCopier")->isEnabled());
    f.Document.ClearDecorsSelection();
    QVERIFY(!f.Item("MenuCopier")->isEnabled() && !f.Item("MenuDupliquer")->isEnabled());
}

void ClipboardTest::clipboardText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("sounds");
    QTest::newRow("written by hand") << QStringLiteral(
        "\n  {\"Format\": \"rpg-scene-fragment\", \"Version\": 1,\n"
        "   \"Bruitages\": [{\"Code\": \"Vent\", \"X\": 2, \"Y\": 3}, {\"Code\": \"Mouette\", \"X\": 4, \"Y\": 3}]}\n")
                                     << true << QString() << 3;
    QTest::newRow("malformed") << QStringLiteral("{\"Format\": \"rpg-scene-fragment\", \"Version\": 1, \"Bruit\": []}")
                               << true
                               << QStringLiteral("Collage refusé : le presse-papiers ne contient pas de fragment de "
                                                 "scène valide (/Bruit: ")
                               << 1;
    QTest::newRow("not JSON") << QStringLiteral("{ Vent }") << true << QStringLiteral("Collage refusé : ") << 1;
    QTest::newRow("prose") << QStringLiteral("Le vent se lève") << false << QString() << 1;
}

void ClipboardTest::clipboardText()
{
    QFETCH(QString, text);
    QFETCH(bool, offered);
    QFETCH(QString, status);
    QFETCH(int, sounds);
    TFixture f(TToolPage::Sound);
    const std::vector<uint8_t> before = f.Saved();
    // As another program offers it: text only.
    QGuiApplication::clipboard()->setText(text);
    QCOMPARE(f.Item("MenuColler")->isEnabled(), offered);
    QCOMPARE(f.Item("MenuCollerSurPlace")->isEnabled(), offered);
    if (!offered)
        return;
    f.Run("MenuCollerSurPlace");
    QCOMPARE(f.Scene->BruitageCount(), sounds);
    if (!status.isEmpty()) {
        QVERIFY2(f.Status().startsWith(status), qPrintable(f.Status()));
        QCOMPARE(f.Steps(), 0);
        QVERIFY(f.Saved() == before);
        return;
    }
    // Pasted where it says, its code numbered on, and selected.
    QCOMPARE(Q(f.Scene->GetBruitage(1)->Code), QStringLiteral("Vent-2"));
    QCOMPARE(QPoint(f.Scene->GetBruitage(2)->X, f.Scene->GetBruitage(2)->Y), QPoint(4, 3));
    QCOMPARE(f.Document.SelectedItems().Bruitages.size(), size_t(2));
    QCOMPARE(Named<TTreeView>(f.Window, "ArbreBruitage")->selectedItems().size(), 2);
    QCOMPARE(f.Document.UndoText(), QStringLiteral("Coller"));
    f.Document.Undo();
    QVERIFY(f.Saved() == before);
}

void ClipboardTest::floatingPaste()
{
    TFixture f(TToolPage::Decors);
    TMapView& view = Only<TMapView>(f.Window);
    f.Document.SelectDecorsObject(f.Object("Arbre-1"));
    f.Run("MenuCopier");
    TMapTool* pageTool = view.Tool();

    // Taken up with the pointer away from the map: nothing shows yet.
    f.Run("MenuColler");
    auto* preview = dynamic_cast<TPastePreview*>(view.Tool());
    QVERIFY(preview && preview->Holding() && !preview->Shown());
    // It follows the pointer; the right button drops it.
    QTest::mouseMove(f.Zone, QPoint(8 * 24 + 5, 9 * 12 + 5));
    QVERIFY(preview->Shown());
    QCOMPARE(preview->Place(), (TPastePlace{0, 0, 5, 5}));
    QTest::mouseClick(f.Zone, Qt::RightButton, {}, QPoint(8 * 24 + 5, 9 * 12 + 5));
    QCOMPARE(view.Tool(), pageTool);
    // Escape drops it too.
    f.Run("MenuColler");
    QVERIFY(view.Tool() != pageTool);
    f.Zone->setFocus();
    f.Key(Qt::Key_Escape);
    QCOMPARE(view.Tool(), pageTool);
    QCOMPARE(f.Steps(), 0);

    // A left click places it under the pointer, one command, the copy selected.
    f.Run("MenuColler");
    QTest::mouseMove(f.Zone, QPoint(9 * 24 + 5, 7 * 12 + 5));
    QTest::mouseClick(f.Zone, Qt::LeftButton, {}, QPoint(9 * 24 + 5, 7 * 12 + 5));
    QCOMPARE(view.Tool(), pageTool);
    QCOMPARE(f.Scene->DecorsObjectCount(), 3);
    TObjetDecors* copy = f.Object("Arbre-2");
    QVERIFY(copy);
    QCOMPARE(QPoint(copy->X, copy->Y), QPoint(9, 7));
    QCOMPARE(f.Document.Selection().DecorsObject(), copy);
    QCOMPARE(f.Steps(), 1);
    QCOMPARE(Named<QAction>(f.Window, "MenuAnnuler")->text(), QStringLiteral("Annuler Coller"));
    // Another page drops a paste in hand.
    f.Run("MenuColler");
    Named<QTabWidget>(f.Window, "Onglet")->setCurrentIndex(int(TToolPage::Action));
    QVERIFY(!preview->Holding());
    QVERIFY(f.Dialogs.AllUsed());
}

void ClipboardTest::duplicateCutAndPasteInPlace()
{
    TFixture f(TToolPage::Action);
    TAction* zone = f.Scene->GetAction(0);
    f.Document.SelectAction(zone);
    const std::vector<uint8_t> before = f.Saved();

    // Dupliquer: one step further, the copy selected, the clipboard left alone.
    f.Run("MenuDupliquer");
    QCOMPARE(f.Scene->ActionCount(), 2);
    TAction* copy = f.Scene->GetAction(1);
    QCOMPARE(QPoint(copy->X, copy->Y), QPoint(7, 3));
    QCOMPARE(Q(copy->Code), QStringLiteral("Porte-2"));
    QCOMPARE(f.Document.Selection().Action(), copy);
    QCOMPARE(f.Document.UndoText(), QStringLiteral("Dupliquer"));
    QVERIFY(!f.Item("MenuColler")->isEnabled());
    // Again by its key: the list selects the new copy alone, Ctrl held or not.
    Named<TListView>(f.Window, "ListeAction")->setFocus();
    f.Key(Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(f.Scene->ActionCount(), 3);
    QCOMPARE(Named<TListView>(f.Window, "ListeAction")->selectedItems().size(), 1);
    QCOMPARE(NodeObject<TAction>(SelectedNode(Named<TListView>(f.Window, "ListeAction"))), f.Scene->GetAction(2));
    f.Document.Undo();

    // Couper both: one step; the clipboard holds them; Coller sur place gives them back.
    f.Document.SelectActions({zone, copy});
    f.Run("MenuCouper");
    QCOMPARE(f.Scene->ActionCount(), 0);
    QCOMPARE(f.Document.UndoText(), QStringLiteral("Couper"));
    QVERIFY(f.Document.SelectedItems().Empty());
    f.Run("MenuCollerSurPlace");
    QCOMPARE(f.Scene->ActionCount(), 2);
    QCOMPARE(Q(f.Scene->GetAction(1)->Code), QStringLiteral("Porte-2"));
    QCOMPARE(f.Document.SelectedItems().Actions.size(), size_t(2));
    for (int i = 0; i < 3; ++i)
        f.Document.Undo();
    QVERIFY(f.Saved() == before);
}

void ClipboardTest::surfacePageCellsWithTheirItems()
{
    TFixture f(TToolPage::Surface);
    const std::vector<uint8_t> before = f.Saved();
    QVERIFY(!f.Item("MenuCopier")->isEnabled() && !f.Item("MenuSupprimer")->isEnabled());
    // Two cells of the first row and the second of the next one: Arbre-1
    // (3, 4) stands in cell (0, 0), the zone's top-left step (6, 2) in (1, 0).
    TCellSelection cells(20, 20);
    cells.Add({0, 0, 1, 0});
    cells.Add({1, 1, 1, 1});
    f.Document.SetCellSelection(cells);
    f.Run("MenuCopier");
    TSceneFragment own, text;
    f.ClipboardFragments(own, text);
    QCOMPARE(QRect(own.Column, own.Row, own.Width, own.Height), QRect(0, 0, 2, 2));
    QCOMPARE(own.Mask, (std::vector<uint8_t>{1, 1, 0, 1}));
    QCOMPARE(own.DecorsObjects.size(), size_t(1));
    QCOMPARE(f.Status(), QStringLiteral("Copié : 3 cellules, 1 objet et 1 action"));
    // The pencil's stamp is what was copied.
    const TSceneFragment* stamp = Only<TSurfacePage>(f.Window).Choice().Stamp();
    QVERIFY(stamp && stamp->Width == 2 && stamp->Height == 2 && stamp->Mask == own.Mask);

    // Dupliquer: one cell further, the new cells selected.
    f.Run("MenuDupliquer");
    QCOMPARE(f.Scene->DecorsObjectCount(), 3);
    QCOMPARE(f.Scene->ActionCount(), 2);
    QCOMPARE(f.Document.CellSelection().Bounds(), (TCellRect{1, 1, 2, 2}));
    QCOMPARE(f.Document.CellSelection().CellCount(), size_t(3));
    f.Document.Undo();

    // Supprimer: the cells emptied and what stands in them gone, one step.
    f.Document.SetCellSelection(cells);
    f.Run("MenuSupprimer");
    QCOMPARE(int(f.Scene->CellWord(1, 0)), 0);
    QCOMPARE(int(f.Scene->CellWord(1, 1)), 0);
    QVERIFY(f.Scene->CellWord(0, 1) != 0);
    QVERIFY(!f.Object("Arbre-1") && f.Object(""));
    QCOMPARE(f.Scene->ActionCount(), 0);
    QCOMPARE(f.Document.UndoText(), QStringLiteral("Supprimer"));
    f.Document.Undo();
    QVERIFY(f.Saved() == before);
}

void ClipboardTest::keysAfterTheSceneOption()
{
    QGuiApplication::clipboard()->clear();
    TScratchDir dir;
    TWorkingFolder cwd{Q(dir.Path().string())};
    TScriptedDialogs dialogs;
    TFenetreScenario window;
    CopySample(dir.Path().string());
    window.resize(1100, 760);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    OpenFromCommandLine(window, ParseEditorCommandLine({Q(dir.File("sample.sco")), QStringLiteral("--scene=0")}));
    QCoreApplication::processEvents();
    TScenarioDocument& d = window.Document();
    TObjetScene& village = *d.CurrentScene();
    // The map has the keys, whatever page is shown.
    QCOMPARE(QApplication::focusWidget(), Named<QWidget>(window, "Zone"));
    Named<QTabWidget>(window, "Onglet")->setCurrentIndex(int(TToolPage::Decors));
    auto key = [](int Key, Qt::KeyboardModifiers Keys = Qt::ControlModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(Key), Keys);
    };
    const int objects = village.DecorsObjectCount();

    key(Qt::Key_A);
    QCOMPARE(d.SelectedItems().DecorsObjects.size(), size_t(objects));
    key(Qt::Key_C);
    TSceneFragment fragment;
    QString why;
    QVERIFY(ReadFragment(QGuiApplication::clipboard()->mimeData(), fragment, why));
    QCOMPARE(fragment.DecorsObjects.size(), size_t(objects));
    key(Qt::Key_Delete, {});
    QCOMPARE(village.DecorsObjectCount(), 0);
    key(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(village.DecorsObjectCount(), objects);
    key(Qt::Key_D);
    QCOMPARE(village.DecorsObjectCount(), 2 * objects);
    key(Qt::Key_X);
    QCOMPARE(village.DecorsObjectCount(), objects);
    QCOMPARE(d.UndoText(), QStringLiteral("Couper"));

    // From the object tree, used for its own selection, the keys still reach the edits.
    TTreeView* tree = Named<TTreeView>(window, "ArbreObjetDecors");
    QTreeWidgetItem* node = FindNodeByData(tree, village.DecorsObjects.front().get());
    tree->scrollToItem(node);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(tree));
    key(Qt::Key_D);
    QCOMPARE(village.DecorsObjectCount(), objects + 1);
    QCOMPARE(d.UndoText(), QStringLiteral("Dupliquer"));

    // A text field being edited keeps its own: Ctrl+A and Ctrl+C select and copy its text.
    const int steps = d.History().count();
    tree->editItem(node, 0);
    QLineEdit* editor = tree->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->setFocus();
    key(Qt::Key_A);
    key(Qt::Key_C);
    QCOMPARE(QGuiApplication::clipboard()->text(), node->text(0));
    key(Qt::Key_Escape, {});
    QCOMPARE(d.History().count(), steps);
    QVERIFY(dialogs.AllUsed());
}

RPG_EDITOR_TEST_MAIN(ClipboardTest)
#include "ClipboardTest.moc"
