// Filling and finding in the decors object tree, the library tree, the
// action list and the sound tree; the fill in one go against nodes added one
// by one, and the index of nodes against a walk of the tree.

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <random>

#include "widgets/ListControls.h"
#include "widgets/ListeIcone.h"
#include "ScriptedDialogs.h"
#include "panels/ToolPageLists.h"
#include "UnitDecors.h"
#include "UnitScene.h"

namespace {

TObjetDecors* AddObject(TObjetScene& Scene, const std::string& DecorsCode, const std::string& Group,
                        const std::string& Code = "")
{
    auto* obj = new TObjetDecors(&Scene);
    obj->DecorsCode = DecorsCode;
    obj->Group = Group;
    obj->Code = Code;
    Scene.DecorsObjects.emplace_back(obj);
    return obj;
}

// The tree as text: one line per node, indented by level, "*" for item nodes.
QStringList Outline(const QTreeWidget& Tree)
{
    QStringList lines;
    std::function<void(const QTreeWidgetItem*, int)> visit = [&](const QTreeWidgetItem* node, int level) {
        lines << QString(level * 2, QLatin1Char(' ')) + (NodeData(node) ? "*" : "") + node->text(0);
        for (int i = 0; i < node->childCount(); ++i)
            visit(node->child(i), level + 1);
    };
    for (int i = 0; i < Tree.topLevelItemCount(); ++i)
        visit(Tree.topLevelItem(i), 0);
    return lines;
}

QImage IconImage(const QIcon& Icon, QIcon::Mode Mode)
{
    return Icon.pixmap(16, 16, Mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage ListImage(const TListeIcone& Icons, int Index)
{
    return Icons.Image(Index).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The look-ups by a walk of every node, as the lists answered them before
// they had an index: the first node from the top, each before its children.
QTreeWidgetItem* WalkGroupNode(const QTreeWidget& Tree, const QString& Name)
{
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&Tree)); *it; ++it)
        if (!NodeData(*it) && (*it)->text(0) == Name)
            return *it;
    return nullptr;
}

QTreeWidgetItem* WalkNodeByData(const QTreeWidget& Tree, const void* Data)
{
    for (int i = 0; Data && i < Tree.topLevelItemCount(); ++i) {
        QTreeWidgetItem* root = Tree.topLevelItem(i);
        if (NodeData(root) == Data)
            return root;
        for (int j = 0; j < root->childCount(); ++j)
            if (NodeData(root->child(j)) == Data)
                return root->child(j);
    }
    return nullptr;
}

QTreeWidgetItem* WalkEmptyGroupNode(const QTreeWidget& Tree, const QString& Name)
{
    for (int i = Tree.topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* node = Tree.topLevelItem(i);
        if (!NodeData(node) && node->childCount() == 0 && node->text(0) == Name)
            return node;
    }
    return nullptr;
}

// Adds an item node the way the lists did one node at a time: under the
// group node found first by a walk, made at the end of the root level when
// missing, or at the root level without a group.
void AddOneByOne(QTreeWidget& Tree, const std::string& Group, const QString& Text, void* Data,
                 const TListeIcone& Icons)
{
    QTreeWidgetItem* group = WalkGroupNode(Tree, QString::fromLatin1(Group.c_str()));
    if (!group && !Group.empty()) {
        group = new QTreeWidgetItem(&Tree, QStringList{QString::fromLatin1(Group.c_str())});
        group->setIcon(0, Icons.GroupIcon());
        group->setFlags(group->flags() | Qt::ItemIsEditable);
    }
    auto* node = group ? new QTreeWidgetItem(group, QStringList{Text}) : new QTreeWidgetItem(&Tree, QStringList{Text});
    SetNodeData(node, Data);
    node->setIcon(0, Icons.ItemIcon());
    node->setFlags(node->flags() | Qt::ItemIsEditable);
}

// Compares two trees node by node: place, text, data, flags and both images.
void CompareTrees(const QTreeWidget& Actual, const QTreeWidget& Expected)
{
    QTreeWidgetItemIterator a(const_cast<QTreeWidget*>(&Actual)), e(const_cast<QTreeWidget*>(&Expected));
    int n = 0;
    for (; *a && *e; ++a, ++e, ++n) {
        const QTreeWidgetItem* x = *a;
        const QTreeWidgetItem* y = *e;
        const QString where = QStringLiteral("node %1 (%2)").arg(n).arg(y->text(0));
        QVERIFY2(x->text(0) == y->text(0), qPrintable(where));
        QVERIFY2(NodeData(x) == NodeData(y), qPrintable(where));
        QVERIFY2(x->flags() == y->flags(), qPrintable(where));
        QVERIFY2(x->childCount() == y->childCount(), qPrintable(where));
        QVERIFY2((x->parent() == nullptr) == (y->parent() == nullptr), qPrintable(where));
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Selected})
            QVERIFY2(IconImage(x->icon(0), mode) == IconImage(y->icon(0), mode), qPrintable(where));
    }
    QVERIFY2(!*a && !*e, "the trees differ in length");
}

} // namespace

class ToolPageListsTest : public QObject {
    Q_OBJECT

private slots:
    void objectTreeByGroup();
    void nodeImages();
    void nodeTexts();
    void findingNodes();
    void decorsTreeFromLibrary();
    void actionList();
    void soundTree();
    void batchFillMatchesOneByOne();
    void indexFollowsTheTree();

private:
    TListeIcone FIcons;
};

void ToolPageListsTest::objectTreeByGroup()
{
    TObjetScenario scenario;
    TObjetScene& scene = *scenario.AddScene("S", "");
    TObjetDecors* first = AddObject(scene, "Arbre", "B");
    AddObject(scene, "Rocher", "");
    AddObject(scene, "Puits", "A");
    TObjetDecors* fourth = AddObject(scene, "Sapin", "B", "2");
    // Group names differ by letter case: two groups.
    AddObject(scene, "Banc", "b");
    TTreeView tree(nullptr);
    tree.addTopLevelItem(new QTreeWidgetItem(QStringList{"ancien"}));

    FillObjectTree(&tree, scene, FIcons);
    QCOMPARE(Outline(tree),
             (QStringList{"B", "  *Arbre", "  *Sapin-2", "*Rocher", "A", "  *Puits", "b", "  *Banc"}));
    QCOMPARE(NodeObject<TObjetDecors>(tree.topLevelItem(0)->child(0)), first);
    QCOMPARE(NodeObject<TObjetDecors>(tree.topLevelItem(0)->child(1)), fourth);
    QVERIFY(tree.updatesEnabled());

    // A new object joins the node of its group, or opens a new group at the end.
    AddObjectNode(&tree, AddObject(scene, "Borne", "A"), FIcons);
    AddObjectNode(&tree, AddObject(scene, "Statue", "C"), FIcons);
    QCOMPARE(Outline(tree).mid(4), (QStringList{"A", "  *Puits", "  *Borne", "b", "  *Banc", "C", "  *Statue"}));
}

void ToolPageListsTest::nodeImages()
{
    TObjetScenario scenario;
    TObjetScene& scene = *scenario.AddScene("S", "");
    AddObject(scene, "Arbre", "G");
    TTreeView tree(nullptr);
    FillObjectTree(&tree, scene, FIcons);
    const QTreeWidgetItem* group = tree.topLevelItem(0);
    const QTreeWidgetItem* item = group->child(0);
    QCOMPARE(IconImage(group->icon(0), QIcon::Normal), ListImage(FIcons, 4));
    QCOMPARE(IconImage(group->icon(0), QIcon::Selected), ListImage(FIcons, 4));
    QCOMPARE(IconImage(item->icon(0), QIcon::Normal), ListImage(FIcons, 6));
    QCOMPARE(IconImage(item->icon(0), QIcon::Selected), ListImage(FIcons, 0));
    // The seven images are drawn and all differ.
    for (int i = 0; i < TListeIcone::Count; ++i) {
        QCOMPARE(FIcons.Image(i).size(), QSize(16, 16));
        for (int j = 0; j < i; ++j)
            QVERIFY(ListImage(FIcons, i) != ListImage(FIcons, j));
    }
}

void ToolPageListsTest::nodeTexts()
{
    TObjetDecors obj(nullptr);
    const struct {
        std::string DecorsCode, Code;
        QString Text;
    } objects[] = {
        {"Arbre", "3", "Arbre-3"},
        {"Arbre", "", "Arbre"},
        {"Rocher", "3-b", "Rocher-3-b"},
        {"For\xEAt", "\x80", "Forêt-€"},
    };
    for (const auto& o : objects) {
        obj.DecorsCode = o.DecorsCode;
        obj.Code = o.Code;
        QCOMPARE(ObjectNodeText(obj), o.Text);
    }
    TBruitage sound;
    sound.FileName = "vent.wav";
    QCOMPARE(SoundNodeText(sound), QStringLiteral("vent.wav"));
    sound.Code = "S1";
    QCOMPARE(SoundNodeText(sound), QStringLiteral("S1"));
}

void ToolPageListsTest::findingNodes()
{
    TObjetScenario scenario;
    TObjetScene& scene = *scenario.AddScene("S", "");
    TObjetDecors* root = AddObject(scene, "Rocher", "");
    TObjetDecors* child = AddObject(scene, "Arbre", "Foret");
    // An item whose text is a group's name is no group node.
    AddObject(scene, "Foret", "");
    TObjetDecors absent(&scene);
    TTreeView tree(nullptr);
    FillObjectTree(&tree, scene, FIcons);

    QCOMPARE(FindNodeByData(&tree, root), tree.topLevelItem(0));
    QCOMPARE(FindNodeByData(&tree, child), tree.topLevelItem(1)->child(0));
    QVERIFY(!FindNodeByData(&tree, &absent));
    QVERIFY(!FindNodeByData(&tree, nullptr));
    QCOMPARE(FindGroupNode(&tree, "Foret"), tree.topLevelItem(1));
    QVERIFY(!FindGroupNode(&tree, "foret"));
    QVERIFY(!FindGroupNode(&tree, "Rocher"));
}

void ToolPageListsTest::decorsTreeFromLibrary()
{
    TDecorsContainer library;
    const std::pair<const char*, const char*> entries[] = {
        {"Arbre", "Foret"}, {"Rocher", ""}, {"Sapin", "Foret"}, {"Puits", "Village"}, {"Banc", "village"}};
    for (auto [code, group] : entries) {
        TDecors* decors = library.AddDecors();
        decors->FCode = code;
        decors->FGroup = group;
    }
    TTreeView tree(nullptr);
    FillDecorsTree(&tree, library, FIcons);
    QCOMPARE(Outline(tree), (QStringList{"Foret", "  *Arbre", "  *Sapin", "*Rocher", "Village", "  *Puits",
                                         "village", "  *Banc"}));
    QCOMPARE(NodeObject<TDecors>(tree.topLevelItem(0)->child(1)), library.DecorsByIndex(2));
    QCOMPARE(IconImage(tree.topLevelItem(1)->icon(0), QIcon::Selected), ListImage(FIcons, 0));
}

void ToolPageListsTest::actionList()
{
    TObjetScenario scenario;
    TObjetScene& scene = *scenario.AddScene("S", "");
    TAction* porte = scene.AddAction();
    porte->Code = "P1";
    porte->Caption = "Porte \xE9";
    TAction* coffre = scene.AddAction();
    TListView list(nullptr);
    list.setColumnCount(2);
    list.addTopLevelItem(new QTreeWidgetItem(QStringList{"ancien"}));

    FillActionList(&list, scene);
    QCOMPARE(list.topLevelItemCount(), 2);
    QCOMPARE(list.topLevelItem(0)->text(0), QStringLiteral("P1"));
    QCOMPARE(list.topLevelItem(0)->text(1), QStringLiteral("Porte é"));
    QCOMPARE(list.topLevelItem(1)->text(0), QStringLiteral("?"));
    QCOMPARE(list.topLevelItem(1)->text(1), QStringLiteral("??"));
    QCOMPARE(NodeObject<TAction>(list.topLevelItem(1)), coffre);

    // A row is written again from its action after an edit.
    coffre->Code = "C2";
    coffre->Caption = "Coffre";
    FillActionItem(list.topLevelItem(1), coffre);
    QCOMPARE(list.topLevelItem(1)->text(0), QStringLiteral("C2"));
    QCOMPARE(list.topLevelItem(1)->text(1), QStringLiteral("Coffre"));
}

void ToolPageListsTest::soundTree()
{
    TObjetScenario scenario;
    TObjetScene& scene = *scenario.AddScene("S", "");
    const std::tuple<const char*, const char*, const char*> sounds[] = {
        {"", "vent.wav", "Nature"}, {"CLOCHE", "cloche.wav", ""}, {"OISEAU", "oiseau.wav", "Nature"}};
    for (auto [code, file, group] : sounds) {
        TBruitage* sound = scene.AddBruitage();
        sound->Code = code;
        sound->FileName = file;
        sound->Group = group;
    }
    TTreeView tree(nullptr);
    FillSoundTree(&tree, scene, FIcons);
    QCOMPARE(Outline(tree), (QStringList{"Nature", "  *vent.wav", "  *OISEAU", "*CLOCHE"}));
    QCOMPARE(NodeObject<TBruitage>(tree.topLevelItem(0)->child(1)), scene.GetBruitage(2));
    AddSoundNode(&tree, scene.AddBruitage(), FIcons);
    QCOMPARE(tree.topLevelItemCount(), 3);
}

void ToolPageListsTest::batchFillMatchesOneByOne()
{
    // A crowd in random groups, some differing only in letter case, a tenth
    // without a group, then the cases a tree that already holds nodes meets:
    // a group of its own, a second node of one name, a group node of empty
    // text, which takes the objects without a group, and an item whose text
    // is a group's name.
    TObjetScenario scenario;
    TObjetScene& scene = *scenario.AddScene("S", "");
    std::mt19937 rng(5);
    const char* groups[] = {"", "Foret", "foret", "Village", "Riviere", "Ruines", "A", "B"};
    for (int i = 0; i < 600; ++i)
        AddObject(scene, i % 7 ? "Arbre" : "Rocher", groups[rng() % 8], std::to_string(i));
    const struct {
        const char* Name;
        QStringList Roots; // nodes before the fill, "*" for an item node
    } cases[] = {
        {"empty tree", {}},
        {"tree with nodes", {"Ruines", "*Foret", "B", "B", ""}},
    };
    for (const auto& c : cases) {
        TTreeView batch(nullptr), oneByOne(nullptr);
        TObjetDecors marker(&scene);
        for (QTreeWidget* tree : {static_cast<QTreeWidget*>(&batch), static_cast<QTreeWidget*>(&oneByOne)})
            for (const QString& root : c.Roots) {
                auto* node = new QTreeWidgetItem(tree, QStringList{root.startsWith('*') ? root.mid(1) : root});
                if (root.startsWith('*'))
                    SetNodeData(node, &marker);
            }
        std::vector<TObjetDecors*> objects;
        for (const auto& obj : scene.DecorsObjects) {
            objects.push_back(obj.get());
            AddOneByOne(oneByOne, obj->Group, ObjectNodeText(*obj), obj.get(), FIcons);
        }
        if (c.Roots.isEmpty()) {
            batch.addTopLevelItem(new QTreeWidgetItem(QStringList{"ancien"}));
            FillObjectTree(&batch, scene, FIcons);
            QVERIFY(batch.updatesEnabled());
        } else {
            AddObjectNodes(&batch, objects, FIcons);
        }
        qInfo("%s", c.Name);
        CompareTrees(batch, oneByOne);
        if (QTest::currentTestFailed())
            return;
    }

    // The sound tree and the library's tree are filled the same way.
    TTreeView sounds(nullptr), soundsOneByOne(nullptr);
    for (int i = 0; i < 50; ++i) {
        TBruitage* sound = scene.AddBruitage();
        sound->FileName = std::to_string(i) + ".wav";
        sound->Code = i % 3 ? "" : std::to_string(i * 7);
        sound->Group = groups[rng() % 8];
        AddOneByOne(soundsOneByOne, sound->Group, SoundNodeText(*sound), sound, FIcons);
    }
    FillSoundTree(&sounds, scene, FIcons);
    CompareTrees(sounds, soundsOneByOne);

    TDecorsContainer library;
    TTreeView decors(nullptr), decorsOneByOne(nullptr);
    for (int i = 0; i < 50; ++i) {
        TDecors* d = library.AddDecors();
        d->FCode = std::to_string(i);
        d->FGroup = groups[rng() % 8];
        AddOneByOne(decorsOneByOne, d->FGroup, QString::fromStdString(d->FCode), d, FIcons);
    }
    FillDecorsTree(&decors, library, FIcons);
    CompareTrees(decors, decorsOneByOne);
}

void ToolPageListsTest::indexFollowsTheTree()
{
    TObjetScenario scenario;
    TObjetScene& scene = *scenario.AddScene("S", "");
    std::vector<TObjetDecors*> objects;
    for (const char* group : {"A", "", "B", "A", "", "C"})
        objects.push_back(AddObject(scene, "Arbre", group));
    TObjetDecors stranger(&scene);
    const QStringList names{"A", "B", "C", "D", ""};

    // The look-ups answer as a walk would, after each change made to the
    // tree with Qt's own calls; one tree has its index from the start, the
    // other is filled before it is first asked.
    TTreeView tree(nullptr);
    QTreeWidget plain;
    FillObjectTree(&tree, scene, FIcons);
    for (TObjetDecors* obj : objects)
        AddOneByOne(plain, obj->Group, ObjectNodeText(*obj), obj, FIcons);
    const std::vector<std::pair<const char*, std::function<void(QTreeWidget&)>>> changes{
        {"none", [](QTreeWidget&) {}},
        {"group renamed to a name taken", [](QTreeWidget& t) { t.topLevelItem(2)->setText(0, "A"); }},
        {"group renamed to an empty text", [](QTreeWidget& t) { t.topLevelItem(0)->setText(0, ""); }},
        {"object moved to another group",
         [](QTreeWidget& t) { t.topLevelItem(3)->addChild(t.topLevelItem(0)->takeChild(1)); }},
        {"group taken out with its objects and put back first",
         [](QTreeWidget& t) { t.insertTopLevelItem(0, t.takeTopLevelItem(3)); }},
        {"object given another object", [&](QTreeWidget& t) { SetNodeData(t.topLevelItem(0)->child(0), objects[5]); }},
        {"item node made a group node", [](QTreeWidget& t) { SetNodeData(t.topLevelItem(1), nullptr); }},
        {"new group node of a name taken",
         [](QTreeWidget& t) { t.insertTopLevelItem(0, new QTreeWidgetItem(QStringList{"C"})); }},
        {"group deleted with its objects", [](QTreeWidget& t) { delete t.topLevelItem(1); }},
        {"tree emptied", [](QTreeWidget& t) { t.clear(); }},
        {"tree filled again", [&](QTreeWidget& t) { FillObjectTree(&t, scene, FIcons); }},
    };
    for (const auto& [name, change] : changes) {
        for (QTreeWidget* t : {static_cast<QTreeWidget*>(&tree), &plain}) {
            change(*t);
            const QString where = QString::fromLatin1(name);
            for (const void* data : {static_cast<const void*>(objects[0]), static_cast<const void*>(objects[1]),
                                     static_cast<const void*>(objects[3]), static_cast<const void*>(objects[5]),
                                     static_cast<const void*>(&stranger)})
                QVERIFY2(FindNodeByData(t, data) == WalkNodeByData(*t, data), qPrintable(where));
            for (const QString& group : names) {
                QVERIFY2(FindGroupNode(t, group.toStdString()) == WalkGroupNode(*t, group), qPrintable(where));
                QVERIFY2(EmptyGroupNode(t, group.toStdString()) == WalkEmptyGroupNode(*t, group), qPrintable(where));
            }
        }
    }
}

RPG_EDITOR_TEST_MAIN(ToolPageListsTest)
#include "ToolPageListsTest.moc"
