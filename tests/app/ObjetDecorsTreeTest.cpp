// The decors object tree: renaming objects and groups in place, new groups,
// drops inside the tree, the Delete key, mirroring by double click and the
// purge of isolated objects.

#include <QAction>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>

#include "GroupNodeDeletion.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "UnitDecors.h"
#include "UnitFenetreScenario.h"
#include "UnitScene.h"
#include "document/TScenarioDocument.h"
#include "panels/DecorsPage.h"
#include "panels/ObjetDecorsTree.h"
#include "panels/ScenePanel.h"
#include "widgets/ListControls.h"
#include "widgets/ListeIcone.h"

namespace {

// Document texts are std::string and Qt's are QString; converting first gives QCOMPARE two
// operands of one type.
QString Q(const std::string& Text)
{
    return QString::fromStdString(Text);
}

// The tree as text: one line per node, indented by level, "*" for object nodes.
QStringList Outline(const QTreeWidget& Tree)
{
    // Two levels are walked, roots and their children. A node nested deeper would not show up in a
    // comparison.
    QStringList lines;
    for (int i = 0; i < Tree.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* root = Tree.topLevelItem(i);
        lines << (NodeData(root) ? "*" : "") + root->text(0);
        for (int j = 0; j < root->childCount(); ++j)
            lines << "  " + QString(NodeData(root->child(j)) ? "*" : "") + root->child(j)->text(0);
    }
    return lines;
}

// Labels join decors code and code with a dash, as in Arbre-3, or show the decors code alone when
// the code is empty, as in Sapin. Each group stands where its first object comes. Tests compare
// against this list to show that nothing moved.
const QStringList StartOutline{"Foret", "  *Arbre-3", "  *Sapin", "*Rocher", "Village", "  *Puits", "*Inconnu"};

// A shown window on the decors page, its one scene current with the objects
// Arbre-3 and Sapin (group Foret), Rocher, Puits (group Village) and Inconnu,
// whose decors no library holds; nothing is modified at the start.
struct TFixture {
    // Member order matters. Cwd takes Dir's path, so Dir has to exist first, and the pointers
    // below are looked up in Window, so they follow it. Destruction runs the other way: the window
    // goes before the dialogs and the folders it ran with.
    TScratchDir Dir;
    TWorkingFolder Cwd{Q(Dir.Path().string())};
    TScriptedDialogs Dialogs;
    TFenetreScenario Window;
    // The window's parts the tests use, found by name.
    QPushButton* BoutonAjouterGroupeObjetDecors = Named<QPushButton>(Window, "BoutonAjouterGroupeObjetDecors");
    TListView* ListeScene = Named<TListView>(Window, "ListeScene");
    TDecorsPage& DecorsPage = Only<TDecorsPage>(Window);
    TObjetScene* Scene = nullptr;
    QTreeWidget* Tree = Named<TTreeView>(Window, "ArbreObjetDecors");

    // LibraryFile is only the name given to the scene. The library itself is written as lib.dec in
    // every case, so a test that passes another name, such as absent.dec, gets a scene whose
    // library file does not exist.
    explicit TFixture(const std::string& LibraryFile = "lib.dec")
    {
        WriteSampleLibrary(Dir.File("lib.dec"));
        Scene = Window.Document().Scenario().AddScene("S", "");
        Scene->SetSize(10, 10);
        Scene->DecorsFile = LibraryFile;
        AddObject("Arbre", "3", "Foret", 1);
        AddObject("Sapin", "", "Foret", 2);
        AddObject("Rocher", "", "", 3);
        AddObject("Puits", "", "Village", 4);
        AddObject("Inconnu", "", "", 5);
        // The scene was added straight to the document, so its row is made by hand. An item
        // constructed with the list as parent is appended to that list and owned by it.
        Only<TScenePanel>(Window).FillSceneItem(new QTreeWidgetItem(ListeScene), Scene);
        Window.resize(1000, 900);
        Window.show();
        Window.activateWindow();
        // Keyboard focus belongs to the active window, so the set-up waits for it. A failing
        // QVERIFY returns from the constructor alone, not from the test.
        QVERIFY(QTest::qWaitForWindowActive(&Window));
        ListeScene->setCurrentItem(ListeScene->topLevelItem(0));
        // Setting the current row from code is not a click, so the handler is called explicitly,
        // once the row is current.
        Only<TScenePanel>(Window).ListeSceneClick();
        Named<QTabWidget>(Window, "Onglet")->setCurrentIndex(1);
        // The object tree's rows are as high as their pictures: it takes
        // the page, with room left below its nodes.
        Named<QSplitter>(Window, "Splitter1")->setSizes({10000, 1});
        // An item inside a collapsed group has an empty visual rectangle, and Centre would give no
        // usable point for it.
        Tree->expandAll();
        QCoreApplication::processEvents();
        // The set-up itself edits the scenario. Clearing the scenario's and the scene's flags last
        // makes Modified() answer for the test's own actions.
        Window.Document().Scenario().Modified = false;
        Scene->Modified = false;
    }

    void AddObject(const std::string& DecorsCode, const std::string& Code, const std::string& Group, int Y)
    {
        // The object goes straight to the end of the scene's list, with no sorting, and Decors is
        // not assigned here. The constructor passes rows 1 to 5 in call order, before the scene is
        // selected.
        auto* obj = new TObjetDecors(Scene);
        obj->DecorsCode = DecorsCode;
        obj->Code = Code;
        obj->Group = Group;
        obj->X = 2;
        obj->Y = uint16_t(Y);
        Scene->DecorsObjects.emplace_back(obj);
    }

    QTreeWidgetItem* Node(const QString& Text) const
    {
        // Searches both levels and takes the first match, so with two nodes of one name, as
        // renameGroup produces, the upper one is found.
        const auto found = Tree->findItems(Text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }
    TObjetDecors* Object(const QString& Text) const { return NodeObject<TObjetDecors>(Node(Text)); }
    // In viewport coordinates, as itemAt and the mouse events sent to the viewport expect. The
    // node must exist and be visible.
    QPoint Centre(const QString& Text) const { return Tree->visualItemRect(Node(Text)).center(); }
    // Qt makes an in-place editor a child of the viewport. One that has just closed can still be
    // found until its deferred deletion, which is why callers test visibility as well as null.
    QLineEdit* Editor() const { return Tree->viewport()->findChild<QLineEdit*>(); }

    // Types Text into the open in-place editor and accepts it.
    void Type(const QString& Text)
    {
        QLineEdit* editor = Editor();
        QVERIFY(editor && editor->isVisible());
        // Emptying the field first lets an empty Text give an empty name: keyClicks alone would
        // send nothing and leave the old one.
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, Text);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!Editor() || !Editor()->isVisible());
    }
    // Renames Node in place as the user does: F2, the text, Enter.
    void Rename(QTreeWidgetItem* Node, const QString& Text)
    {
        // F2 edits the current item, so the node has to be current before the key is sent.
        Tree->setCurrentItem(Node);
        Tree->setFocus();
        QTest::keyClick(Tree, Qt::Key_F2);
        Type(Text);
    }

    bool Modified() const { return Window.Document().Scenario().IsModified(); }
};

} // namespace

// Qt Test runs the private slots in the order declared and calls a slot once for each row its
// _data partner adds. Each test builds its own window and folder, so none depends on what another
// left behind.
class ObjetDecorsTreeTest : public QObject {
    Q_OBJECT

private slots:
    void renameObject_data();
    void renameObject();
    void renameGroup();
    void addGroup();
    void drops_data();
    void drops();
    void foreignDrops();
    void deleteKey();
    void deleteGroupNode();
    void mirror();
    void purge_data();
    void purge();
    void purgeWithoutScene();
};

void ObjetDecorsTreeTest::renameObject_data()
{
    // The typed text is split into decorsCode and code; linked is the code of the library decors
    // the object ends up with, empty for none.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("decorsCode");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("linked");
    QTest::addColumn<bool>("modified");
    QTest::newRow("split at the first dash") << "Rocher-3-b"
                                             << "Rocher"
                                             << "3-b"
                                             << "Rocher" << true;
    QTest::newRow("no dash: empty code") << "Rocher"
                                         << "Rocher"
                                         << ""
                                         << "Rocher" << true;
    QTest::newRow("same text") << "Arbre-3"
                               << "Arbre"
                               << "3"
                               << "Arbre" << false;
    // The object keeps arbre as typed while the link still finds the library's Arbre, so the
    // lookup ignores case. The new spelling alone counts as a modification.
    QTest::newRow("other letter case, same decors") << "arbre-3"
                                                    << "arbre"
                                                    << "3"
                                                    << "Arbre" << true;
    QTest::newRow("unknown decors: isolated") << "Inconnu-1"
                                              << "Inconnu"
                                              << "1"
                                              << "" << true;
    // The dash comes first, so the decors code is empty and links to nothing.
    QTest::newRow("leading dash") << "-x"
                                  << ""
                                  << "x"
                                  << "" << true;
}

void ObjetDecorsTreeTest::renameObject()
{
    QFETCH(QString, text);
    QFETCH(QString, decorsCode);
    QFETCH(QString, code);
    QFETCH(QString, linked);
    QFETCH(bool, modified);
    TFixture f;
    // Fetched before the rename, because Object searches by the text that is about to change.
    TObjetDecors* obj = f.Object("Arbre-3");
    f.Rename(f.Node("Arbre-3"), text);
    QCOMPARE(Q(obj->DecorsCode), decorsCode);
    QCOMPARE(Q(obj->Code), code);
    QCOMPARE(obj->Decors ? Q(obj->Decors->FCode) : QString(), linked);
    QCOMPARE(Q(obj->Group), QStringLiteral("Foret"));
    QCOMPARE(f.Modified(), modified);
    // Still the first child of Foret with the same object: a rename edits the node in place and
    // neither moves nor rebuilds it.
    QCOMPARE(NodeObject<TObjetDecors>(f.Tree->topLevelItem(0)->child(0)), obj);
    QCOMPARE(f.Tree->topLevelItem(0)->child(0)->text(0), text);
}

void ObjetDecorsTreeTest::renameGroup()
{
    TFixture f;
    // The same text: nothing changes.
    f.Rename(f.Node("Foret"), QStringLiteral("Foret"));
    QVERIFY(!f.Modified());

    // Another group's name: two nodes of that name until the tree is rebuilt.
    f.Rename(f.Node("Foret"), QStringLiteral("Village"));
    // A group is a name held by each object, so renaming its node has to write the new name to
    // both of Foret's objects. Puits had it already.
    QCOMPARE(Q(f.Object("Arbre-3")->Group), QStringLiteral("Village"));
    QCOMPARE(Q(f.Object("Sapin")->Group), QStringLiteral("Village"));
    QCOMPARE(Q(f.Object("Puits")->Group), QStringLiteral("Village"));
    QVERIFY(f.Modified());
    QCOMPARE(Outline(*f.Tree),
             (QStringList{"Village", "  *Arbre-3", "  *Sapin", "*Rocher", "Village", "  *Puits", "*Inconnu"}));
    // The rebuild groups objects by name: the two Village nodes become one, at the place of
    // Arbre-3, the first object naming it, and Puits moves up as its last child.
    f.DecorsPage.ObjectTree().FillObjectTree();
    QCOMPARE(Outline(*f.Tree), (QStringList{"Village", "  *Arbre-3", "  *Sapin", "  *Puits", "*Rocher", "*Inconnu"}));

    // An empty name: the objects stand at the root after the next rebuild.
    f.Tree->expandAll();
    f.Rename(f.Node("Village"), QString());
    f.DecorsPage.ObjectTree().FillObjectTree();
    QCOMPARE(Outline(*f.Tree), (QStringList{"*Arbre-3", "*Sapin", "*Rocher", "*Puits", "*Inconnu"}));
}

void ObjetDecorsTreeTest::addGroup()
{
    TFixture f;
    QTest::mouseClick(f.BoutonAjouterGroupeObjetDecors, Qt::LeftButton);
    QTreeWidgetItem* group = f.Tree->topLevelItem(f.Tree->topLevelItemCount() - 1);
    QCOMPARE(group->text(0), QStringLiteral("Nouveau Groupe"));
    QVERIFY(!NodeData(group));
    QCOMPARE(SelectedNode(f.Tree), group);
    // QIcon has no equality operator, so both icons are rendered at 16 x 16 and compared as
    // images.
    QCOMPARE(group->icon(0).pixmap(16, 16).toImage(), TListeIcone().GroupIcon().pixmap(16, 16).toImage());
    QVERIFY(f.Editor() && f.Editor()->isVisible());
    QCOMPARE(f.Editor()->text(), QStringLiteral("Nouveau Groupe"));
    QCOMPARE(Outline(*f.Tree).mid(0, StartOutline.size()), StartOutline);

    f.Type(QStringLiteral("Maison"));
    QCOMPARE(group->text(0), QStringLiteral("Maison"));
    // Objects dropped on it join it.
    f.Tree->setCurrentItem(f.Node("Rocher"));
    // The drop handler is called directly, with the tree as its own source, because a real drag
    // would run its own event loop. The node it moves is the current one, set just before.
    f.DecorsPage.ObjectTree().ArbreObjetDecorsDragDrop(f.Tree, f.Centre("Maison").x(), f.Centre("Maison").y());
    QCOMPARE(Q(f.Object("Rocher")->Group), QStringLiteral("Maison"));
    // With Rocher gone from the root, the first five lines are Foret, its two objects, Village and
    // Puits, so mid(5) starts at Inconnu.
    QCOMPARE(Outline(*f.Tree).mid(5), (QStringList{"*Inconnu", "Maison", "  *Rocher"}));
    // Left empty, the group is gone at the next rebuild.
    QTest::mouseClick(f.BoutonAjouterGroupeObjetDecors, Qt::LeftButton);
    f.Type(QStringLiteral("Vide"));
    // Group nodes are rebuilt from the objects' Group. Nothing names Vide, while Rocher keeps
    // Maison alive.
    f.DecorsPage.ObjectTree().FillObjectTree();
    QVERIFY(!f.Node("Vide"));
    QVERIFY(f.Node("Maison"));
}

void ObjetDecorsTreeTest::drops_data()
{
    QTest::addColumn<QString>("dragged");
    QTest::addColumn<QString>("target"); // empty: the empty space below the nodes
    QTest::addColumn<QStringList>("outline");
    QTest::addColumn<QString>("group");
    QTest::addColumn<bool>("modified");
    QTest::newRow("object on empty space")
        << "Arbre-3"
        << "" << QStringList{"Foret", "  *Sapin", "*Rocher", "Village", "  *Puits", "*Inconnu", "*Arbre-3"} << ""
        << true;
    QTest::newRow("object on an object at the root")
        << "Arbre-3"
        << "Rocher" << QStringList{"Foret", "  *Sapin", "*Rocher", "Village", "  *Puits", "*Inconnu", "*Arbre-3"}
        << "" << true;
    // Rocher only moves to the end of the root. Its group was empty and stays empty, so the
    // scenario is not modified.
    QTest::newRow("root object on empty space")
        << "Rocher"
        << "" << QStringList{"Foret", "  *Arbre-3", "  *Sapin", "Village", "  *Puits", "*Inconnu", "*Rocher"} << ""
        << false;
    QTest::newRow("object on an object inside a group") << "Arbre-3"
                                                        << "Puits" << StartOutline << "Foret" << false;
    QTest::newRow("object on a group")
        << "Rocher"
        << "Village" << QStringList{"Foret", "  *Arbre-3", "  *Sapin", "Village", "  *Puits", "  *Rocher", "*Inconnu"}
        << "Village" << true;
    // The object goes to the end of its group. The name stays the same, yet this counts as a
    // modification, unlike a root object dropped on empty space.
    QTest::newRow("object on its own group")
        << "Arbre-3"
        << "Foret" << QStringList{"Foret", "  *Sapin", "  *Arbre-3", "*Rocher", "Village", "  *Puits", "*Inconnu"}
        << "Foret" << true;
    // A group's node has no object, so drops() does not look at the group column here.
    QTest::newRow("group on a group") << "Foret"
                                      << "Village" << StartOutline << "" << false;
    QTest::newRow("group on empty space") << "Foret"
                                          << "" << StartOutline << "" << false;
}

void ObjetDecorsTreeTest::drops()
{
    QFETCH(QString, dragged);
    QFETCH(QString, target);
    QFETCH(QStringList, outline);
    QFETCH(QString, group);
    QFETCH(bool, modified);
    TFixture f;
    TObjetDecorsTree& tree = f.DecorsPage.ObjectTree();
    QTreeWidgetItem* node = f.Node(dragged);
    f.Tree->setCurrentItem(node);
    const QPoint at = target.isEmpty() ? QPoint(5, f.Tree->viewport()->height() - 5) : f.Centre(target);
    // Checks the premise of the row: no item lies under the point exactly when empty space is
    // wanted. Nodes filling the viewport would otherwise catch the drop.
    QVERIFY(!f.Tree->itemAt(at) == target.isEmpty());

    // Only the tree's own nodes are taken.
    QVERIFY(!tree.ArbreObjetDecorsDragOver(Named<TTreeView>(f.Window, "ArbreDecors")));
    tree.ArbreObjetDecorsDragDrop(Named<TTreeView>(f.Window, "ArbreDecors"), at.x(), at.y());
    QCOMPARE(Outline(*f.Tree), StartOutline);

    QVERIFY(tree.ArbreObjetDecorsDragOver(f.Tree));
    tree.ArbreObjetDecorsDragDrop(f.Tree, at.x(), at.y());
    QCOMPARE(Outline(*f.Tree), outline);
    if (TObjetDecors* obj = NodeObject<TObjetDecors>(node))
        QCOMPARE(Q(obj->Group), group);
    // The pointer taken before the drop is still the selected node, so the item itself was moved,
    // not replaced by a new one.
    QCOMPARE(SelectedNode(f.Tree), node);
    QCOMPARE(f.Modified(), modified);
    QCOMPARE(f.Scene->DecorsObjectCount(), 5);
}

void ObjetDecorsTreeTest::foreignDrops()
{
    // A drop that does not come from the tree itself, even one carrying the
    // tree's own nodes, is refused and never copied into the tree.
    TFixture f;
    f.Tree->setCurrentItem(f.Node("Rocher"));
    // mimeData hands its result to the caller, hence the delete at the end.
    QMimeData* data = f.Tree->model()->mimeData(f.Tree->selectionModel()->selectedIndexes());
    QVERIFY(data);
    const QPoint at = f.Centre("Village");
    // An event built by hand belongs to no running drag, so it has no source widget. It goes to
    // the viewport, where item views receive drags.
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(f.Tree->viewport(), &enter);
    QVERIFY(!enter.isAccepted());
    QDragMoveEvent over(at, Qt::CopyAction, data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(f.Tree->viewport(), &over);
    QVERIFY(!over.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(f.Tree->viewport(), &drop);
    QCOMPARE(Outline(*f.Tree), StartOutline);
    QVERIFY(!f.Modified());
    delete data;
}

void ObjetDecorsTreeTest::deleteKey()
{
    TFixture f;
    f.Tree->setFocus();
    // Keys other than Delete, a group node, or nothing selected: nothing changes.
    f.Tree->setCurrentItem(f.Node("Rocher"));
    QTest::keyClick(f.Tree, Qt::Key_Backspace);
    f.Tree->setCurrentItem(f.Node("Foret"));
    QTest::keyClick(f.Tree, Qt::Key_Delete);
    // This unselects Foret but leaves it the current item.
    f.Tree->clearSelection();
    QTest::keyClick(f.Tree, Qt::Key_Delete);
    QCOMPARE(Outline(*f.Tree), StartOutline);
    QCOMPARE(f.Scene->DecorsObjectCount(), 5);
    QVERIFY(!f.Modified());

    // Kept to compare addresses only: the object may be gone after the key, so the pointer must
    // not be dereferenced then.
    TObjetDecors* sapin = f.Object("Sapin");
    f.Tree->setCurrentItem(f.Node("Sapin"));
    QTest::keyClick(f.Tree, Qt::Key_Delete);
    QCOMPARE(Outline(*f.Tree), (QStringList{"Foret", "  *Arbre-3", "*Rocher", "Village", "  *Puits", "*Inconnu"}));
    QCOMPARE(f.Scene->DecorsObjectCount(), 4);
    for (int i = 0; i < f.Scene->DecorsObjectCount(); ++i)
        QVERIFY(f.Scene->GetDecorsObject(i) != sapin);
    QVERIFY(f.Modified());
}

void ObjetDecorsTreeTest::deleteGroupNode()
{
    TFixture f;
    TFenetreScenario& w = f.Window;
    // A group node selected selects its group.
    f.Tree->setCurrentItem(f.Node("Village"));
    QCOMPARE(w.Document().Selection().DecorsGroup, std::string("Village"));

    CheckGroupNodeDeletion(w, {f.Tree, "Foret", {"Arbre-3", "Sapin"},
                               QStringLiteral("Le groupe \"Foret\" n'est pas supprimé : il contient 2 objets "
                                              "(supprimez-les ou déplacez-les d'abord)."),
                               [&] { return f.Scene->DecorsObjectCount(); },
                               [&] {
                                   // Foret stands last here, with Sapin before Arbre-3, whereas
                                   // StartOutline has it first with Arbre-3 leading.
                                   QCOMPARE(Outline(*f.Tree), (QStringList{"*Rocher", "Village", "  *Puits", "*Inconnu",
                                                                           "Foret", "  *Sapin", "  *Arbre-3"}));
                               }});
    // A check that fails inside the helper returns from the helper alone, so the caller has to ask
    // and stop by itself.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(Outline(*f.Tree), (QStringList{"*Rocher", "Village", "  *Puits", "*Inconnu"}));

    // A group made with "Ajouter un groupe" and left empty goes the same way.
    f.BoutonAjouterGroupeObjetDecors->click();
    f.Type(QStringLiteral("Vide"));
    QCOMPARE(Outline(*f.Tree).last(), QStringLiteral("Vide"));
    f.Tree->setCurrentItem(f.Node("Vide"));
    QTest::keyClick(f.Tree, Qt::Key_Delete);
    QVERIFY(!f.Node("Vide"));
    QVERIFY(f.Dialogs.AllUsed());
}

void ObjetDecorsTreeTest::mirror()
{
    TFixture f;
    TObjetDecors* rocher = f.Object("Rocher");
    QTest::mouseClick(f.Tree->viewport(), Qt::LeftButton, {}, f.Centre("Rocher"));
    QTest::mouseDClick(f.Tree->viewport(), Qt::LeftButton, {}, f.Centre("Rocher"));
    QVERIFY(rocher->Reversed);
    QVERIFY(f.Modified());
    // A double click is not a rename.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QVERIFY(!f.Editor() || !f.Editor()->isVisible());
    QTest::mouseDClick(f.Tree->viewport(), Qt::LeftButton, {}, f.Centre("Rocher"));
    QVERIFY(!rocher->Reversed);

    // On a group node nothing is mirrored.
    f.Window.Document().Scenario().Modified = false;
    QTest::mouseDClick(f.Tree->viewport(), Qt::LeftButton, {}, f.Centre("Foret"));
    QCOMPARE(SelectedNode(f.Tree), f.Node("Foret"));
    for (int i = 0; i < f.Scene->DecorsObjectCount(); ++i)
        QVERIFY(!f.Scene->GetDecorsObject(i)->Reversed);
    QVERIFY(!f.Modified());
}

void ObjetDecorsTreeTest::purge_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("outline");
    QTest::newRow("readable library: the unknown decors goes")
        << "lib.dec" << int(TModalResult::Yes)
        << QStringList{"Foret", "  *Arbre-3", "  *Sapin", "*Rocher", "Village", "  *Puits"};
    QTest::newRow("unreadable library: every object goes") << "absent.dec" << int(TModalResult::Yes) << QStringList{};
    // Both refusals use the absent library, where Yes removes every object, so an unchanged tree
    // shows that the answer was obeyed.
    QTest::newRow("No") << "absent.dec" << int(TModalResult::No) << StartOutline;
    QTest::newRow("Cancel") << "absent.dec" << int(TModalResult::Cancel) << StartOutline;
}

void ObjetDecorsTreeTest::purge()
{
    QFETCH(QString, library);
    QFETCH(int, answer);
    QFETCH(QStringList, outline);
    TFixture f(library.toStdString());
    // Queued before the trigger, which runs the menu's handler before it returns. The table
    // carries the answer as an int, cast back here.
    f.Dialogs.ConfirmAnswers.push_back(TModalResult(answer));
    Named<QAction>(f.Window, "MenuSpprimerObjetDecorsIsoles")->trigger();
    QCOMPARE(f.Dialogs.Questions,
             QStringList{QStringLiteral("Supprimer tout les objets décors non reliés à un décors ?")});
    QVERIFY(f.Dialogs.AllUsed());
    f.Tree->expandAll();
    QCOMPARE(Outline(*f.Tree), outline);
    // Object lines carry a star and group lines do not, so the starred lines give the expected
    // count: 4 with the readable library, 0 when all go, 5 after a refusal.
    QCOMPARE(f.Scene->DecorsObjectCount(), int(outline.filter(QStringLiteral("*")).size()));
    QCOMPARE(f.Modified(), outline != StartOutline);
}

void ObjetDecorsTreeTest::purgeWithoutScene()
{
    TScratchDir dir;
    TWorkingFolder cwd(Q(dir.Path().string()));
    TScriptedDialogs dialogs;
    TFenetreScenario window;
    // The scenario has a scene, but no row of the list is selected, so none is current. TFixture
    // would select its scene, hence the set-up by hand.
    window.Document().Scenario().AddScene("S", "");
    Named<QAction>(window, "MenuSpprimerObjetDecorsIsoles")->trigger();
    QVERIFY(dialogs.Questions.isEmpty());
    QCOMPARE(window.Document().Scenario().GetScene(0)->DecorsObjectCount(), 0);
}

RPG_EDITOR_TEST_MAIN(ObjetDecorsTreeTest)
#include "ObjetDecorsTreeTest.moc"
