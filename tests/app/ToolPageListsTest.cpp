// Filling and finding in the decors object tree, the library tree, the
// action list and the sound tree.

#include <QTreeWidget>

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

RPG_EDITOR_TEST_MAIN(ToolPageListsTest)
#include "ToolPageListsTest.moc"
