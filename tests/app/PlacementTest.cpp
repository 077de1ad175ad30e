// Placing on the map: library decors dropped on the map, decors objects and
// groups grabbed and dragged, action zones drawn, moved and resized, sound
// effects created through the sound dialog and dragged. Driven through the
// map's mouse events and the window's drop handlers.

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTreeWidget>

#include "AssetEncoders.h"
#include "DecorsFileWriter.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "UnitDecors.h"
#include "UnitFenetreScenario.h"
#include "UnitScene.h"
#include "dialogs/UnitFenetreEditionBruitage.h"
#include "document/TScenarioDocument.h"
#include "map/ActionPlacement.h"
#include "map/DecorsPlacement.h"
#include "map/MapView.h"
#include "map/SoundPlacement.h"
#include "panels/ActionsPanel.h"
#include "panels/DecorsPage.h"
#include "panels/ObjetDecorsTree.h"
#include "panels/ScenePanel.h"
#include "panels/SoundsPanel.h"
#include "panels/ToolPages.h"
#include "widgets/ListControls.h"
#include "widgets/TUpDown.h"
#include "widgets/TZone.h"

namespace {

QString Q(const std::string& Text)
{
    return QString::fromStdString(Text);
}

// A library of four decors: "Dalle" (group Sol, depth mode 0, drawn below
// everything), "Lustre" (no group, mode 1, above everything), "Arbre" (group
// Foret, mode 2, a 24 x 24 blue sprite) and "Rocher" (no group, mode 2), and
// one green 142 x 72 texture "Herbe".
void WritePlacementLibrary(const std::string& FileName)
{
    // Pixel values count the palette's colours from 1: the texture's 1 is the green entry and the
    // sprite's 2 the blue one.
    TPaletteSource palette;
    palette.ColorCount = 2;
    palette.Colors = {{0, 255, 0}, {0, 0, 255}};

    TSpriteSource sprite;
    sprite.Name = "Bleu";
    sprite.Width = 24;
    sprite.Height = 24;
    sprite.Frames = 1;
    // One byte for each pixel, so the size has to be width times height: 576 here, and 142 * 72 =
    // 10224 for the texture.
    sprite.Pixels.assign(24 * 24, 2);
    sprite.Palette = palette;

    TTextureSource texture;
    texture.Name = "Herbe";
    texture.Width = 142;
    texture.Height = 72;
    texture.Frames = 1;
    texture.Pixels.assign(142 * 72, 1);
    texture.Palette = palette;

    auto decors = [](const std::string& Code, const std::string& Group, uint8_t DepthMode) {
        TDecorsSource source;
        source.Code = Code;
        source.Group = Group;
        source.DepthMode = DepthMode;
        return source;
    };
    // The order counts: the atom below is given to Decors[2], which must remain Arbre.
    TDecorsLibrarySource library;
    library.Decors = {decors("Dalle", "Sol", 0), decors("Lustre", "", 1), decors("Arbre", "Foret", 2),
                      decors("Rocher", "", 2)};
    TAtomSource atom;
    // The atom names the sprite by the sprite's own Name, so the two strings have to match. Arbre
    // is the one decors given an atom.
    atom.Code = "Bleu";
    library.Decors[2].Atoms = {atom};
    library.SpriteBlocks = {EncodeSpriteBlock(sprite)};
    library.TextureBlocks = {EncodeTextureBlock(texture)};
    // Thrown rather than checked with QVERIFY, which would only return from this function and let
    // the fixture go on without its library.
    if (!WriteDecorsFile(FileName, library))
        throw std::runtime_error("cannot write " + FileName);
}

// A shown window in a fresh folder, its one 20 x 20 scene painted with Herbe,
// current, on the page asked for; nothing is modified at the start.
struct TFixture {
    // Declaration order is the order of construction: Cwd needs Dir's path, and the pointers and
    // panel references below are looked up in Window. The window is destroyed before the dialogs
    // and the folders.
    TScratchDir Dir;
    TWorkingFolder Cwd{Q(Dir.Path().string())};
    TScriptedDialogs Dialogs;
    TFenetreScenario Window;
    // The window's parts the tests use, found by name.
    TTreeView* ArbreBruitage = Named<TTreeView>(Window, "ArbreBruitage");
    TTreeView* ArbreDecors = Named<TTreeView>(Window, "ArbreDecors");
    TTreeView* ArbreObjetDecors = Named<TTreeView>(Window, "ArbreObjetDecors");
    TListView* ListeAction = Named<TListView>(Window, "ListeAction");
    TListView* ListeScene = Named<TListView>(Window, "ListeScene");
    TZone* Zone = Named<TZone>(Window, "Zone");
    TActionsPanel& ActionsPanel = Only<TActionsPanel>(Window);
    TDecorsPage& DecorsPage = Only<TDecorsPage>(Window);
    TMapView& MapView = Only<TMapView>(Window);
    TObjetScene* Scene = nullptr;

    explicit TFixture(TToolPage Page)
    {
        WritePlacementLibrary(Dir.File("place.dec"));
        Scene = Window.Document().Scenario().AddScene("S", "");
        Scene->SetSize(20, 20);
        Scene->DecorsFile = "place.dec";
        // All 400 cells are painted, so the green ground lies behind whatever a test reads back
        // from the picture.
        for (int r = 0; r < 20; ++r)
            for (int c = 0; c < 20; ++c)
                Scene->SetCell(c, r, 0, 1, true, true);
        Only<TScenePanel>(Window).FillSceneItem(new QTreeWidgetItem(ListeScene), Scene);
        Window.resize(1000, 700);
        Window.show();
        Window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Window));
        // The row is made current first, then the click handler is called by hand, since a change
        // made from code is not a click. This comes before any AddObject, which needs the scene's
        // library.
        ListeScene->setCurrentItem(ListeScene->topLevelItem(0));
        Only<TScenePanel>(Window).ListeSceneClick();
        // The page's enum value serves as the tab index, so the order of TToolPage has to match
        // the order of the tabs.
        Named<QTabWidget>(Window, "Onglet")->setCurrentIndex(int(Page));
        QCoreApplication::processEvents();
        // Adding and painting the scene are edits too; both flags are cleared last so that
        // Modified() speaks for the test's own actions.
        Window.Document().Scenario().Modified = false;
        Scene->Modified = false;
    }

    // A decors object of the library's decors Code on (X, Y), listed in the tree.
    TObjetDecors* AddObject(const std::string& Code, const std::string& Group, int X, int Y)
    {
        // Code has to be in the library. PlaceDecors keeps the scene's objects in drawing order,
        // so an object's index need not follow the order of the calls.
        TObjetDecors* obj = Scene->PlaceDecors(Scene->DecorsLibrary->FindDecors(Code), X, Y);
        obj->Group = Group;
        // The group is set after placing, so the tree is rebuilt to show the node under it. A
        // rebuild also means that nodes should be looked up after the last AddObject.
        DecorsPage.ObjectTree().FillObjectTree();
        Scene->Modified = false;
        return obj;
    }

    QTreeWidgetItem* LibraryNode(const QString& Code) const
    {
        // Group names match as well as decors codes, so Sol finds a group node. Null when nothing
        // has that text.
        const auto found = ArbreDecors->findItems(Code, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }
    QTreeWidgetItem* ObjectTreeNode(const QString& Text) const
    {
        const auto found = ArbreObjetDecors->findItems(Text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }

    // Mouse on the map, in paint-box pixels.
    void Press(Qt::MouseButton Button, int X, int Y) { QTest::mousePress(Zone, Button, {}, QPoint(X, Y)); }
    // Coordinates may be negative, which tests use for a pointer that has left the view while a
    // button is held.
    void Move(int X, int Y) { QTest::mouseMove(Zone, QPoint(X, Y)); }
    void Release(Qt::MouseButton Button, int X, int Y) { QTest::mouseRelease(Zone, Button, {}, QPoint(X, Y)); }

    bool Modified() const { return Window.Document().Scenario().IsModified(); }

    QImage Shot()
    {
        // Repainting at once brings the last changes into the picture, and RGB32 gives the pixel
        // tests one known format.
        Zone->repaint();
        return Zone->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

QPoint At(const TObjetDecors* Obj)
{
    return QPoint(Obj->X, Obj->Y);
}

QRect Zone(const TAction* Action)
{
    // In map steps, not pixels: the first two numbers are the top-left step, the others the size
    // in steps.
    return QRect(Action->X, Action->Y, Action->Width, Action->Height);
}

bool IsBlue(QRgb c)
{
    // The margins leave room for small colour differences. The sprite's pure blue passes and
    // Herbe's green, with no blue at all, does not.
    return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60;
}

bool IsRed(QRgb c)
{
    // Neither colour of the library's palette passes, so a red pixel cannot come from Arbre or
    // Herbe.
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}

} // namespace

// Tests work in pixels and check in steps of 24 x 12 pixels, to which the scroll bars' positions
// are added. Pixel (240, 120) is step (10, 10) in an unscrolled view. Each test has its own
// fixture, so no selection, scroll position or drag carries over.
class PlacementTest : public QObject {
    Q_OBJECT

private slots:
    void dropAcceptance();
    void dropLibraryDecors_data();
    void dropLibraryDecors();
    void dropObjectNode();
    void dropSeveralObjectNodes();
    void dropAtOriginShowsMarkerOnly();
    void pressAndDragObject();
    void pressTakesDrawingOrder();
    void dragGroup();
    void drawNewZone();
    void grabZone_data();
    void grabZone();
    void otherPressesClearActionSelection();
    void createSound();
    void cancelledSoundDialog();
    void dragSound();
};

void PlacementTest::dropAcceptance()
{
    TFixture f(TToolPage::Decors);
    f.AddObject("Arbre", "Foret", 3, 3);
    // Acceptance follows the source tree and what is selected in it. Group nodes and empty
    // selections are refused in both decors trees; the sound tree appears once, with nothing
    // selected.
    const struct {
        QTreeWidget* Source;
        QTreeWidgetItem* Selected;
        bool Accept;
    } cases[] = {
        {f.ArbreDecors, f.LibraryNode("Rocher"), true},
        {f.ArbreDecors, f.LibraryNode("Sol"), false},
        {f.ArbreDecors, nullptr, false},
        {f.ArbreObjetDecors, f.ObjectTreeNode("Arbre"), true},
        {f.ArbreObjetDecors, f.ObjectTreeNode("Foret"), false},
        {f.ArbreObjetDecors, nullptr, false},
        {f.ArbreBruitage, nullptr, false},
    };
    for (const auto& c : cases) {
        // Without this, a selection made by an earlier case would still be there for a case with a
        // null node and would be accepted.
        c.Source->clearSelection();
        if (c.Selected)
            c.Source->setCurrentItem(c.Selected);
        QCOMPARE(f.MapView.ZoneDragOver(c.Source, 50, 50), c.Accept);
    }
    // A foreign widget, even with library decors selected.
    f.ArbreDecors->setCurrentItem(f.LibraryNode("Rocher"));
    QVERIFY(!f.MapView.ZoneDragOver(f.ListeAction, 50, 50));
    QVERIFY(!f.MapView.ZoneDragOver(nullptr, 50, 50));
}

void PlacementTest::dropLibraryDecors_data()
{
    // The node selected in the object tree, not in the library, decides the group of the new
    // object.
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("group");
    QTest::newRow("group node selected: joins it") << "Foret"
                                                   << "Foret";
    QTest::newRow("object node selected: no group") << "Arbre"
                                                    << "";
    QTest::newRow("nothing selected: no group") << ""
                                                << "";
}

void PlacementTest::dropLibraryDecors()
{
    QFETCH(QString, selected);
    QFETCH(QString, group);
    TFixture f(TToolPage::Decors);
    TFenetreScenario& w = f.Window;
    f.AddObject("Arbre", "Foret", 3, 3);
    // Gives the row with nothing selected a known start, whatever the rebuild of the tree left
    // selected.
    f.ArbreObjetDecors->clearSelection();
    if (!selected.isEmpty())
        f.ArbreObjetDecors->setCurrentItem(f.ObjectTreeNode(selected));
    f.ArbreDecors->setCurrentItem(f.LibraryNode("Rocher"));
    Named<QScrollBar>(w, "ScrollHorizontal")->setValue(2);
    Named<QScrollBar>(w, "ScrollVertical")->setValue(5);

    // Paint-box pixel (130, 50) at H = 2, V = 5: step (5 + 2, 4 + 5).
    f.MapView.ZoneDragDrop(f.ArbreDecors, 130, 50);
    QCOMPARE(f.Scene->DecorsObjectCount(), 2);
    TObjetDecors* obj = f.Scene->FindDecorsObjectAt(7, 9);
    QVERIFY(obj);
    QCOMPARE(Q(obj->DecorsCode), QStringLiteral("Rocher"));
    // The object points to the library's own entry, not to a copy of it.
    QCOMPARE(obj->Decors, f.Scene->DecorsLibrary->FindDecors("Rocher"));
    QCOMPARE(Q(obj->Group), group);
    QVERIFY(f.Modified());

    // The drop leaves the new object selected, so its node can be found without knowing its text.
    // A node at the root has no parent, which the next comparison turns into an empty group name.
    QTreeWidgetItem* node = SelectedNode(f.ArbreObjetDecors);
    QCOMPARE(NodeObject<TObjetDecors>(node), obj);
    QCOMPARE(node->parent() ? node->parent()->text(0) : QString(), group);
    QVERIFY(f.ArbreObjetDecors->hasFocus());
}

void PlacementTest::dropObjectNode()
{
    TFixture f(TToolPage::Decors);
    TObjetDecors* obj = f.AddObject("Arbre", "Foret", 3, 3);

    // A group node carries no object: nothing moves.
    f.ArbreObjetDecors->setCurrentItem(f.ObjectTreeNode("Foret"));
    // Pixel (240, 120) is step (10, 10), the same drop as the one that succeeds below, so only the
    // selected node makes the difference.
    f.MapView.ZoneDragDrop(f.ArbreObjetDecors, 240, 120);
    QCOMPARE(At(obj), QPoint(3, 3));
    QVERIFY(!f.Modified());

    f.ArbreObjetDecors->setCurrentItem(f.ObjectTreeNode("Arbre"));
    f.MapView.ZoneDragDrop(f.ArbreObjetDecors, 240, 120);
    QCOMPARE(At(obj), QPoint(10, 10));
    // Still one object: a drop from the object tree moves, where a drop from the library adds.
    QCOMPARE(f.Scene->DecorsObjectCount(), 1);
    QVERIFY(f.Modified());
}

void PlacementTest::dropSeveralObjectNodes()
{
    TFixture f(TToolPage::Decors);
    TScenarioDocument& d = f.Window.Document();
    TObjetDecors* arbre = f.AddObject("Arbre", "Foret", 3, 3);
    TObjetDecors* rocher = f.AddObject("Rocher", "", 5, 4);
    TObjetDecors* dalle = f.AddObject("Dalle", "", 2, 8);
    // The node pressed among those selected leads the drop; a drop that
    // would take one past the left edge moves none.
    const struct {
        const char* Pressed;
        QPoint Drop;
        QPoint Arbre, Rocher;
    } cases[] = {
        {"Rocher", {10, 10}, {8, 9}, {10, 10}},
        {"Arbre", {10, 10}, {10, 10}, {12, 11}},
        {"Rocher", {1, 10}, {3, 3}, {5, 4}},
    };
    for (const auto& c : cases) {
        f.ArbreObjetDecors->clearSelection();
        // The Select flag adds to the selection; the default would replace it and leave one node.
        // The second call also makes Rocher current, so the press below has to change the current
        // node when Arbre leads.
        f.ArbreObjetDecors->setCurrentItem(f.ObjectTreeNode("Arbre"), 0, QItemSelectionModel::Select);
        f.ArbreObjetDecors->setCurrentItem(f.ObjectTreeNode("Rocher"), 0, QItemSelectionModel::Select);
        // A press on a selected node keeps the others selected for the drag.
        QTreeWidgetItem* pressed = f.ObjectTreeNode(c.Pressed);
        QTest::mousePress(f.ArbreObjetDecors->viewport(), Qt::LeftButton, {},
                          f.ArbreObjetDecors->visualItemRect(pressed).center());
        QCOMPARE(f.ArbreObjetDecors->currentItem(), pressed);
        QCOMPARE(d.SelectedItems().DecorsObjects.size(), size_t(2));
        QVERIFY(f.MapView.ZoneDragOver(f.ArbreObjetDecors, 50, 50));

        const int steps = d.History().index();
        // The 5 added pixels put the point inside the step rather than on its corner.
        f.MapView.ZoneDragDrop(f.ArbreObjetDecors, c.Drop.x() * 24 + 5, c.Drop.y() * 12 + 5);
        QCOMPARE(At(arbre), c.Arbre);
        QCOMPARE(At(rocher), c.Rocher);
        QCOMPARE(At(dalle), QPoint(2, 8));
        // An Arbre still at its start marks the refused drop, which must leave no step in the
        // history to undo.
        if (c.Arbre == QPoint(3, 3)) {
            QCOMPARE(d.History().index(), steps);
            continue;
        }
        // One step of the history, which puts both back.
        QCOMPARE(d.History().index(), steps + 1);
        QCOMPARE(d.UndoText(), QStringLiteral("Déplacer"));
        QCOMPARE(d.SelectedItems().DecorsObjects.size(), size_t(2));
        // Undoing also restores the starting positions, on which the next case's figures rest.
        d.Undo();
        QCOMPARE(At(arbre), QPoint(3, 3));
        QCOMPARE(At(rocher), QPoint(5, 4));
    }
}

void PlacementTest::dropAtOriginShowsMarkerOnly()
{
    // An Arbre dropped on (2, 2) shows its blue picture centred on the right
    // edge of its step; dropped on (0, 0), only its red marker.
    TFixture f(TToolPage::Decors);
    f.ArbreDecors->setCurrentItem(f.LibraryNode("Arbre"));
    f.MapView.ZoneDragDrop(f.ArbreDecors, 50, 30);
    QImage shot = f.Shot();
    // Pixel (50, 30) is step (2, 2), whose right edge is at x = 72. The picture, 24 wide and
    // centred there, covers x = 60 to 83, so 75 lies in it.
    QVERIFY(IsBlue(shot.pixel(75, 38)));
    // The marker is read at the step's top-left pixel, 2 * 24 and 2 * 12.
    QVERIFY(IsRed(shot.pixel(48, 24)));

    f.ArbreObjetDecors->setCurrentItem(f.ObjectTreeNode("Arbre"));
    f.MapView.ZoneDragDrop(f.ArbreObjetDecors, 5, 5);
    QCOMPARE(At(f.Scene->GetDecorsObject(0)), QPoint(0, 0));
    shot = f.Shot();
    QVERIFY(IsRed(shot.pixel(0, 0)));
    // The area spans five steps each way, so it takes in the step the object has just left as well
    // as its new one: a picture left behind would be found too.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 120; ++x)
            QVERIFY2(!IsBlue(shot.pixel(x, y)), qPrintable(QStringLiteral("blue at %1, %2").arg(x).arg(y)));
}

void PlacementTest::pressAndDragObject()
{
    TFixture f(TToolPage::Decors);
    TObjetDecors* arbre = f.AddObject("Arbre", "Foret", 3, 4);
    TObjetDecors* rocher = f.AddObject("Rocher", "", 8, 2);
    f.ArbreObjetDecors->setCurrentItem(f.ObjectTreeNode("Rocher"));

    // The picture covers (4, 4), but an object is found by its anchor only.
    f.Press(Qt::LeftButton, 4 * 24 + 5, 4 * 12 + 5);
    QVERIFY(!f.MapView.Dragging());
    QCOMPARE(SelectedNode(f.ArbreObjetDecors), f.ObjectTreeNode("Rocher"));
    f.Release(Qt::LeftButton, 4 * 24 + 5, 4 * 12 + 5);

    // Pressed on its anchor: selected, and it follows the pointer step by step.
    f.ArbreDecors->setFocus();
    f.Press(Qt::LeftButton, 3 * 24 + 20, 4 * 12 + 1);
    QCOMPARE(NodeObject<TObjetDecors>(SelectedNode(f.ArbreObjetDecors)), arbre);
    QVERIFY(f.ArbreObjetDecors->hasFocus());
    QVERIFY(f.MapView.Dragging());
    // Pixel (94, 59) is still in step (3, 4). A move within one step changes nothing and must not
    // mark the scenario.
    f.Move(3 * 24 + 22, 4 * 12 + 11);
    QVERIFY(!f.Modified());
    f.Move(6 * 24 + 1, 9 * 12);
    QCOMPARE(At(arbre), QPoint(6, 9));
    QVERIFY(f.Modified());
    // Left of the view: a negative step is not taken; the row still is not either.
    f.Move(-30, 2 * 12);
    QCOMPARE(At(arbre), QPoint(6, 9));
    // C++ division truncates towards zero: -30 / 24 is -1 and is refused above, but -10 / 24 is 0,
    // so this position still counts as column 0 and the move is taken, row included.
    f.Move(-10, 2 * 12);
    QCOMPARE(At(arbre), QPoint(0, 2));
    f.Release(Qt::LeftButton, -10, 2 * 12);
    // The drag ended with the release, so a later move no longer carries the object.
    f.Move(200, 200);
    QCOMPARE(At(arbre), QPoint(0, 2));
    QCOMPARE(At(rocher), QPoint(8, 2));
}

void PlacementTest::pressTakesDrawingOrder()
{
    // Lustre (above everything) placed before Dalle (below everything) on one
    // step: Dalle comes first in drawing order and is the one a press takes.
    TFixture f(TToolPage::Decors);
    f.AddObject("Lustre", "", 5, 5);
    TObjetDecors* dalle = f.AddObject("Dalle", "", 5, 5);
    // Index 0 although it was placed second: the list follows the depth mode, not the order of the
    // calls.
    QCOMPARE(f.Scene->GetDecorsObject(0), dalle);
    f.Press(Qt::LeftButton, 5 * 24, 5 * 12);
    QCOMPARE(NodeObject<TObjetDecors>(SelectedNode(f.ArbreObjetDecors)), dalle);
}

void PlacementTest::dragGroup()
{
    TFixture f(TToolPage::Decors);
    TObjetDecors* a = f.AddObject("Arbre", "Foret", 2, 6);
    TObjetDecors* b = f.AddObject("Rocher", "Foret", 5, 3);
    // The same decors as b but in no group. It must stay put during the drag and later serves as a
    // mark for the drawing order.
    TObjetDecors* other = f.AddObject("Rocher", "", 9, 9);

    // Right press with an object node selected: no drag.
    f.ArbreObjetDecors->setCurrentItem(f.ObjectTreeNode("Arbre"));
    f.Press(Qt::RightButton, 300, 100);
    QVERIFY(!f.MapView.Dragging());
    f.Release(Qt::RightButton, 300, 100);

    // With the group selected, the right button grabs it anywhere on the map.
    f.ArbreObjetDecors->setCurrentItem(f.ObjectTreeNode("Foret"));
    f.Press(Qt::RightButton, 10 * 24 + 3, 10 * 12 + 3);
    // The anchor is the step under the pointer, not that of an object. Each move shifts the group
    // by the difference from it and then sets it to the new step.
    QCOMPARE(static_cast<TDecorsPlacement*>(f.DecorsPage.Tool())->GroupDragAnchor.Col, 10);
    QCOMPARE(static_cast<TDecorsPlacement*>(f.DecorsPage.Tool())->GroupDragAnchor.Row, 10);
    // One step right of the anchor: both objects gain a column and keep their rows.
    f.Move(11 * 24 + 3, 10 * 12 + 3);
    QCOMPARE(At(a), QPoint(3, 6));
    QCOMPARE(At(b), QPoint(6, 3));
    QVERIFY(f.Modified());
    // Horizontal only: the rows stay.
    f.Move(8 * 24 + 3, 10 * 12 + 3);
    QCOMPARE(At(a), QPoint(0, 6));
    QCOMPARE(At(b), QPoint(3, 3));
    // One more step left would take a to column -1: none of them moves, and
    // the anchor stays where the group last moved.
    f.Move(7 * 24 + 3, 8 * 12 + 3);
    QCOMPARE(At(a), QPoint(0, 6));
    QCOMPARE(At(b), QPoint(3, 3));
    // Measured from the kept anchor (8, 10), step (8, 7) is a shift of (0, -3). Had the anchor
    // followed the refused move to (7, 8), the shift would be (1, -1) and a would land on (1, 5).
    f.Move(8 * 24 + 3, 7 * 12 + 3);
    QCOMPARE(At(a), QPoint(0, 3));
    QCOMPARE(At(b), QPoint(3, 0));
    f.Release(Qt::RightButton, 8 * 24 + 3, 7 * 12 + 3);
    QCOMPARE(At(other), QPoint(9, 9));

    // Eight rows down, a passes below the other object: the drawing order follows.
    QCOMPARE(f.Scene->GetDecorsObject(2), other);
    f.Press(Qt::RightButton, 100, 100);
    // From step row 8 to 16. The rows become 11 for a and 8 for b, with the other object between
    // them at 9, so the scene's list is reordered to b, other, a.
    f.Move(100, 100 + 8 * 12);
    QCOMPARE(At(a), QPoint(0, 11));
    QCOMPARE(At(b), QPoint(3, 8));
    QCOMPARE(f.Scene->GetDecorsObject(0), b);
    QCOMPARE(f.Scene->GetDecorsObject(1), other);
    QCOMPARE(f.Scene->GetDecorsObject(2), a);
}

void PlacementTest::drawNewZone()
{
    TFixture f(TToolPage::Action);
    TFenetreScenario& w = f.Window;
    Named<QScrollBar>(w, "ScrollHorizontal")->setValue(1);
    // Pixel (53, 41) is step (2, 3) of the view, column 3 of the map at H = 1. The press creates a
    // zone of one step there and the same button goes on to size it.
    f.Press(Qt::RightButton, 2 * 24 + 5, 3 * 12 + 5);
    QCOMPARE(f.Scene->ActionCount(), 1);
    TAction* action = f.Scene->GetAction(0);
    QCOMPARE(Zone(action), QRect(3, 3, 1, 1));
    // The new action starts with these placeholder texts, which the list's two columns show as
    // well.
    QCOMPARE(Q(action->Code), QStringLiteral("?"));
    QCOMPARE(Q(action->Caption), QStringLiteral("??"));
    QTreeWidgetItem* row = SelectedNode(f.ListeAction);
    QCOMPARE(NodeObject<TAction>(row), action);
    QCOMPARE(row->text(0), QStringLiteral("?"));
    QCOMPARE(row->text(1), QStringLiteral("??"));
    QVERIFY(f.Modified());

    // The bottom-right step follows the pointer (view at H = 1).
    f.Move(6 * 24, 7 * 12);
    QCOMPARE(Zone(action), QRect(3, 3, 5, 5));
    // Above or left of the top-left step: the last valid size stays.
    f.Move(1 * 24, 9 * 12);
    QCOMPARE(Zone(action), QRect(3, 3, 5, 5));
    f.Move(7 * 24, 2 * 12);
    QCOMPARE(Zone(action), QRect(3, 3, 5, 5));
    f.Move(2 * 24 + 10, 3 * 12 + 1);
    QCOMPARE(Zone(action), QRect(3, 3, 1, 1));
    f.Move(3 * 24, 4 * 12);
    f.Release(Qt::RightButton, 3 * 24, 4 * 12);
    // The zone keeps the 2 x 2 steps it had at the release, whatever the pointer does next.
    f.Move(9 * 24, 9 * 12);
    QCOMPARE(Zone(action), QRect(3, 3, 2, 2));
}

void PlacementTest::grabZone_data()
{
    // The action covers steps 4..6 by 2..4: pixels 96..167 by 24..59. Its
    // resize corner is the last 14 pixels of both its right and bottom edges.
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<QRect>("zone");
    // The first row starts from x = 153, and 168 - 153 = 15 pixels, one too many for the corner.
    // Both offsets of the grip are 2, so releasing one step further each way moves the zone by one
    // step.
    QTest::newRow("15 pixels from the right edge: move")
        << QPoint(153, 50) << QPoint(153 + 24, 50 + 12) << QRect(5, 3, 3, 3);
    // At (154, 46) both distances are 14. The release at (178, 58) is step (7, 4): the width grows
    // to 4, while row 4 was already the last one, so the height stays 3.
    QTest::newRow("14 pixels from both edges: resize")
        << QPoint(154, 46) << QPoint(154 + 24, 46 + 12) << QRect(4, 2, 4, 3);
    QTest::newRow("last pixel: resize") << QPoint(167, 59) << QPoint(167 + 24, 59 + 12) << QRect(4, 2, 4, 4);
    // Only one edge is near enough: 60 - 45 = 15 pixels from the bottom. Both conditions have to
    // hold for a resize.
    QTest::newRow("right edge but 15 pixels from the bottom: move")
        << QPoint(167, 45) << QPoint(167 + 24, 45 + 12) << QRect(5, 3, 3, 3);
    QTest::newRow("grip point stays under the pointer") << QPoint(100, 30) << QPoint(100 + 48, 30) << QRect(6, 2, 3, 3);
    // Gripped two rows below its top, the zone would start at row -2 when released in row 0, so it
    // stays.
    QTest::newRow("no move above the top edge") << QPoint(100, 50) << QPoint(100, 5) << QRect(4, 2, 3, 3);
    // Gripped one step in from its corner each way; step (1, 1) less that offset gives (0, 0), the
    // first valid place.
    QTest::newRow("move to the map's edge") << QPoint(125, 40) << QPoint(30, 12) << QRect(0, 0, 3, 3);
}

void PlacementTest::grabZone()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, release);
    QFETCH(QRect, zone);
    TFixture f(TToolPage::Action);
    TFenetreScenario& w = f.Window;
    // This action keeps its default place and size, one step at (0, 0), and comes first in the
    // list, so the press has to pick by position rather than take the first.
    TAction* other = f.Scene->AddAction();
    TAction* action = f.Scene->AddAction();
    action->X = 4;
    action->Y = 2;
    action->Width = 3;
    action->Height = 3;
    // The action list is filled by hand because the actions were added straight to the scene, and
    // the press is expected to select a row.
    f.ActionsPanel.FillActionList();
    w.Document().Scenario().Modified = false;

    f.Press(Qt::LeftButton, press.x(), press.y());
    QCOMPARE(NodeObject<TAction>(SelectedNode(f.ListeAction)), action);
    // The offset is the gripped step counted from the zone's top-left step. It is recorded on each
    // press, on those that resize too.
    QCOMPARE(static_cast<TActionPlacement*>(f.ActionsPanel.Tool())->FDragOffsetX, press.x() / 24 - 4);
    QCOMPARE(static_cast<TActionPlacement*>(f.ActionsPanel.Tool())->FDragOffsetY, press.y() / 12 - 2);
    f.Move(release.x(), release.y());
    f.Release(Qt::LeftButton, release.x(), release.y());
    QCOMPARE(Zone(action), zone);
    // A refused move ends with the zone unchanged and must leave the scenario unmodified.
    QCOMPARE(f.Modified(), zone != QRect(4, 2, 3, 3));
    QCOMPARE(Zone(other), QRect(0, 0, 1, 1));
}

void PlacementTest::otherPressesClearActionSelection()
{
    TFixture f(TToolPage::Action);
    TFenetreScenario& w = f.Window;
    TAction* action = f.Scene->AddAction();
    action->X = 4;
    // Width and height keep their default of one step, so the action covers pixels 96 to 119 by 24
    // to 35. Pixel (100, 30) is on it and (300, 300) is not.
    action->Y = 2;
    f.ActionsPanel.FillActionList();
    w.Document().Scenario().Modified = false;
    const struct {
        Qt::MouseButton Button;
        QPoint At;
    } presses[] = {
        {Qt::LeftButton, {300, 300}},  // left where there is no action
        {Qt::RightButton, {100, 30}},  // right on an action: no second one
        {Qt::MiddleButton, {100, 30}}, // middle button
        {Qt::MiddleButton, {300, 300}},
    };
    for (const auto& p : presses) {
        // Selected again for each press, since the one before is expected to have cleared it.
        f.ListeAction->setCurrentItem(f.ListeAction->topLevelItem(0));
        f.Press(p.Button, p.At.x(), p.At.y());
        QVERIFY(!SelectedNode(f.ListeAction));
        QVERIFY(!f.MapView.Dragging());
        f.Release(p.Button, p.At.x(), p.At.y());
    }
    QCOMPARE(f.Scene->ActionCount(), 1);
    QVERIFY(!f.Modified());
}

void PlacementTest::createSound()
{
    TFixture f(TToolPage::Sound);
    TFenetreScenario& w = f.Window;
    TFenetreEditionBruitage& dialog = *Named<TFenetreEditionBruitage>(w, "FenetreEditionBruitage");
    // Left over from an earlier use of the dialog.
    dialog.Code->setText(QStringLiteral("ancien"));
    dialog.Automatique->setChecked(false);
    dialog.Rayon->SetPosition(40);

    QStringList presets;
    // The answers run in the order queued, one for each dialog shown. This one records the fields
    // before changing them, so it sees what the panel put there. It captures locals by reference,
    // which must therefore live until the presses below.
    f.Dialogs.DialogAnswers.push_back([&](QDialog&) {
        presets << dialog.Code->text() << dialog.Fichier->text()
                << QString::number(dialog.Automatique->isChecked()) << QString::number(dialog.Repetition->isChecked())
                << QString::number(dialog.Rayon->Position()) << QString::number(dialog.Epaisseur->Position())
                << QString::number(dialog.AttenteMin->Position()) << QString::number(dialog.AttenteMax->Position());
        dialog.Code->setText(QStringLiteral("Cascade"));
        dialog.Fichier->setText(QStringLiteral("eau.wav"));
        dialog.Repetition->setChecked(false);
        // Two clicks up take the radius from its preset 5 to 7, and three down take the thickness
        // from 10 to 7.
        dialog.Rayon->Click(2);
        dialog.Epaisseur->Click(-3);
        dialog.AttenteMin->Click(1);
        dialog.AttenteMax->Click(-1);
        return TModalResult::Ok;
    });
    // The second sound, on the same step, keeps the presets but the file.
    f.Dialogs.DialogAnswers.push_back([&](QDialog&) {
        dialog.Fichier->setText(QStringLiteral("vent.wav"));
        return TModalResult::Ok;
    });
    Named<QScrollBar>(w, "ScrollVertical")->setValue(3);
    // The last pixel of view step (7, 2), which is map step (7, 5) at V = 3. The second press uses
    // the first pixel of the same step, so both ends of a step are covered.
    f.Press(Qt::RightButton, 7 * 24 + 23, 2 * 12 + 11);
    f.Release(Qt::RightButton, 7 * 24 + 23, 2 * 12 + 11);
    // None of the values left in the dialog, ancien, the unchecked box and the 40, is among the
    // presets.
    QCOMPARE(presets, (QStringList{"", "", "1", "1", "5", "10", "10", "10"}));
    // Creating a sound starts no drag, unlike drawing an action zone with the same button.
    QVERIFY(!f.MapView.Dragging());
    f.Press(Qt::RightButton, 7 * 24, 2 * 12);
    f.Release(Qt::RightButton, 7 * 24, 2 * 12);
    // Both answers used means that the second press opened the dialog too, although a sound
    // already stood on that step.
    QVERIFY(f.Dialogs.AllUsed());

    QCOMPARE(f.Scene->BruitageCount(), 2);
    const TBruitage* first = f.Scene->GetBruitage(0);
    QCOMPARE(Q(first->Code), QStringLiteral("Cascade"));
    QCOMPARE(Q(first->FileName), QStringLiteral("eau.wav"));
    QCOMPARE(Q(first->Group), QString());
    QCOMPARE(QPoint(first->X, first->Y), QPoint(7, 5));
    QCOMPARE(first->Automatic, true);
    QCOMPARE(first->Repeating, false);
    QCOMPARE(int(first->Radius), 7);
    QCOMPARE(int(first->Thickness), 7);
    // One click up took the preset 10 to 12, and one click down gives 8 in the next line.
    QCOMPARE(int(first->WaitMin), 12);
    QCOMPARE(int(first->WaitAmplitude), 8);
    const TBruitage* second = f.Scene->GetBruitage(1);
    QCOMPARE(QPoint(second->X, second->Y), QPoint(7, 5));
    // The code typed for the first sound does not carry over, because the fields are preset again
    // each time.
    QCOMPARE(Q(second->Code), QString());
    QVERIFY(f.Modified());

    // Root nodes, by code or else by file name.
    QCOMPARE(f.ArbreBruitage->topLevelItemCount(), 2);
    QCOMPARE(f.ArbreBruitage->topLevelItem(0)->text(0), QStringLiteral("Cascade"));
    QCOMPARE(NodeObject<TBruitage>(f.ArbreBruitage->topLevelItem(0)), first);
    QCOMPARE(f.ArbreBruitage->topLevelItem(1)->text(0), QStringLiteral("vent.wav"));
}

void PlacementTest::cancelledSoundDialog()
{
    TFixture f(TToolPage::Sound);
    // Cancel must stop the creation before anything is added to the scene or the tree, so the
    // scenario stays unmodified.
    f.Dialogs.DialogAnswers.push_back([](QDialog&) { return TModalResult::Cancel; });
    f.Press(Qt::RightButton, 100, 100);
    QVERIFY(f.Dialogs.AllUsed());
    QCOMPARE(f.Scene->BruitageCount(), 0);
    QCOMPARE(f.ArbreBruitage->topLevelItemCount(), 0);
    QVERIFY(!f.Modified());
    // The middle button asks nothing.
    f.Press(Qt::MiddleButton, 100, 100);
    QVERIFY(f.Dialogs.AllUsed());
}

void PlacementTest::dragSound()
{
    TFixture f(TToolPage::Sound);
    TFenetreScenario& w = f.Window;
    TBruitage* sound = f.Scene->AddBruitage();
    sound->X = 4;
    sound->Y = 6;
    sound->Group = "Eau";
    TBruitage* other = f.Scene->AddBruitage();
    other->X = 9;
    other->Y = 9;
    // The sounds were added straight to the scene, so the tree is filled by hand. The first root
    // is then the Eau group holding one sound, the second the other sound, which has no group.
    Only<TSoundsPanel>(w).FillSoundTree();
    w.Document().Scenario().Modified = false;

    // Nothing on the pressed step: nothing is selected, nothing drags.
    f.ArbreBruitage->setCurrentItem(f.ArbreBruitage->topLevelItem(1));
    f.Press(Qt::LeftButton, 5 * 24, 6 * 12);
    QVERIFY(!f.MapView.Dragging());
    f.Release(Qt::LeftButton, 5 * 24, 6 * 12);

    // Focus is placed on another tree, so that finding it on the sound tree after the press shows
    // the press moved it.
    f.ArbreDecors->setFocus();
    f.Press(Qt::LeftButton, 4 * 24 + 23, 6 * 12 + 11);
    QTreeWidgetItem* node = SelectedNode(f.ArbreBruitage);
    QCOMPARE(NodeObject<TBruitage>(node), sound);
    QCOMPARE(node->parent()->text(0), QStringLiteral("Eau"));
    QVERIFY(f.ArbreBruitage->hasFocus());
    // Pixel (98, 74) is still in step (4, 6): the drag has begun, but nothing has changed yet.
    f.Move(4 * 24 + 2, 6 * 12 + 2);
    QVERIFY(!f.Modified());
    f.Move(12 * 24, 1 * 12);
    QCOMPARE(QPoint(sound->X, sound->Y), QPoint(12, 1));
    QVERIFY(f.Modified());
    // -13 / 12 truncates to -1, a row above the map, so the sound keeps its last valid step.
    f.Move(12 * 24, -13);
    QCOMPARE(QPoint(sound->X, sound->Y), QPoint(12, 1));
    f.Release(Qt::LeftButton, 12 * 24, -13);
    QCOMPARE(QPoint(other->X, other->Y), QPoint(9, 9));

    // A group node selected while the sound is dragged: the drag moves nothing.
    f.Press(Qt::LeftButton, 12 * 24 + 1, 1 * 12 + 1);
    QVERIFY(f.MapView.Dragging());
    // The drag moves the sound whose node is selected at each move, not one remembered from the
    // press. A group node carries none, so the move does nothing although a drag is running.
    f.ArbreBruitage->setCurrentItem(node->parent());
    f.Move(2 * 24, 2 * 12);
    QCOMPARE(QPoint(sound->X, sound->Y), QPoint(12, 1));
    f.Release(Qt::LeftButton, 2 * 24, 2 * 12);
}

RPG_EDITOR_TEST_MAIN(PlacementTest)
#include "PlacementTest.moc"
