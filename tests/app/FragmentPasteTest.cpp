// Scene fragments through the document, without a window: copied, offered
// and read back as the clipboard's text, pasted as one command that undo
// takes back to the bytes the scenario saved before; cut and pasted in
// place; copied from one scene and pasted into another of another library;
// and malformed text refused before anything changes.

#include <QMimeData>
#include <QTest>
#include <algorithm>
#include <functional>

#include "ClipboardCommands.h"
#include "FragmentEdits.h"
#include "ScenarioJson.h"
#include "ScriptedDialogs.h"
#include "TCellSelection.h"
#include "TestFiles.h"
#include "UnitDecors.h"
#include "UnitScene.h"
#include "document/SceneClipboard.h"
#include "document/TScenarioDocument.h"

namespace {

uint16_t Word(int Texture, int Tile, uint16_t Flags = 0xC000)
{
    return uint16_t(Flags | Texture << 8 | Tile);
}

// Two scenes of two libraries in a fresh working folder: the village (6 x 5
// cells of Herbe, Sable and Eau, a cell of a texture index its library
// lacks; Maison-1 on (7, 8), an Arbre without a code on (8, 9), Arbre-1 on
// (14, 10), Puits on (2, 2) and Loin far off; the zone Porte of Maison-1 and
// Sortie, the sounds Vent and Mer) and the beach (5 x 4 cells of sable;
// Bateau, arbre-1, a zone Porte, a sound Vent), whose library names its
// textures sable, Roche, herbe. The village is current.
struct TTwoScenes {
    TScratchDir Dir;
    TWorkingFolder Cwd{QString::fromStdString(Dir.Path().string())};
    TScenarioDocument Document;
    TObjetScene* A = nullptr;
    TObjetScene* B = nullptr;

    TTwoScenes()
    {
        WriteLibrary(Dir.File("village.dec"), {"Herbe", "Sable", "Eau"}, {"MAISON", "ARBRE", "PUITS"});
        WriteLibrary(Dir.File("plage.dec"), {"sable", "Roche", "herbe"}, {"arbre", "BATEAU"});
        TObjetScenario& scenario = Document.Scenario();
        A = scenario.AddScene("VILLAGE", "");
        A->SetSize(6, 5);
        A->DecorsFile = "village.dec";
        for (size_t i = 0; i < A->Cells.size(); ++i)
            A->Cells[i] = Word(int(i % 3), int(1 + i % 3), uint16_t((i % 4) << 14));
        A->Cells[0 + 4 * 6] = 0;
        A->Cells[3 + 4 * 6] = Word(5, 1);
        AddObject(*A, "MAISON", 7, 8, "Maison-1");
        AddObject(*A, "ARBRE", 8, 9, "");
        AddObject(*A, "ARBRE", 14, 10, "Arbre-1");
        AddObject(*A, "PUITS", 2, 2, "Puits");
        AddObject(*A, "ARBRE", 30, 26, "Loin");
        AddAction(*A, "Porte", 7, 11)->ObjectCode = "Maison-1";
        AddAction(*A, "Sortie", 33, 28);
        AddSound(*A, "Vent", 13, 13);
        AddSound(*A, "Mer", 34, 29);

        B = scenario.AddScene("PLAGE", "");
        B->SetSize(5, 4);
        B->DecorsFile = "plage.dec";
        std::fill(B->Cells.begin(), B->Cells.end(), Word(0, 2));
        AddObject(*B, "BATEAU", 3, 3, "Bateau");
        AddObject(*B, "arbre", 10, 10, "arbre-1");
        AddAction(*B, "Porte", 2, 2);
        AddSound(*B, "Vent", 4, 4);
        // Each library's first load sorts its scene's objects.
        Document.SetCurrentScene(B);
        Document.SetCurrentScene(A);
    }

    static void AddObject(TObjetScene& Scene, const char* DecorsCode, int X, int Y, const char* Code)
    {
        auto* obj = new TObjetDecors(&Scene);
        obj->DecorsCode = DecorsCode;
        obj->Code = Code;
        obj->X = uint16_t(X);
        obj->Y = uint16_t(Y);
        Scene.DecorsObjects.emplace_back(obj);
    }
    static TAction* AddAction(TObjetScene& Scene, const char* Code, int X, int Y)
    {
        TAction* action = Scene.AddAction();
        action->Code = Code;
        action->X = uint16_t(X);
        action->Y = uint16_t(Y);
        return action;
    }
    static void AddSound(TObjetScene& Scene, const char* Code, int X, int Y)
    {
        TBruitage* sound = Scene.AddBruitage();
        sound->Code = Code;
        sound->X = uint16_t(X);
        sound->Y = uint16_t(Y);
    }

    TObjetDecors* Object(TObjetScene& Scene, const char* Code) const
    {
        for (const auto& obj : Scene.DecorsObjects)
            if (obj->Code == Code)
                return obj.get();
        qFatal("no object %s", Code);
    }

    std::vector<uint8_t> Saved()
    {
        if (!Document.Scenario().SaveToFile(Dir.File("saved.sco")))
            qFatal("cannot save");
        return ReadFileBytes(Dir.File("saved.sco"));
    }
};

TCellSelection Cells(std::initializer_list<TCellRect> Rects)
{
    TCellSelection selection(6, 5);
    for (const TCellRect& rect : Rects)
        selection.Add(rect);
    return selection;
}

// The fragment as the editor's own copy offers it on the clipboard, read back.
TSceneFragment ThroughClipboard(const TSceneFragment& Fragment)
{
    const std::unique_ptr<QMimeData> data = FragmentMimeData(Fragment);
    if (!data->hasFormat(QStringLiteral("application/x-rpg-scene-fragment")) || !data->hasText())
        qFatal("the fragment is not offered under both types");
    TSceneFragment read;
    QString why;
    if (!ReadFragment(data.get(), read, why))
        qFatal("the editor's own copy is refused: %s", qPrintable(why));
    return read;
}

// The objects' codes, sorted.
std::vector<std::string> CodesOf(const std::vector<TObjetDecors*>& Objects)
{
    std::vector<std::string> codes;
    for (const TObjetDecors* obj : Objects)
        codes.push_back(obj->Code);
    std::sort(codes.begin(), codes.end());
    return codes;
}

// 3 x 3 cells of Herbe with an ARBRE in the middle of the cells on the diagonal.
TSceneFragment Diagonal()
{
    TSceneFragment fragment;
    fragment.TextureNames = {"herbe"};
    fragment.Width = fragment.Height = 3;
    fragment.Cells.assign(9, Word(0, 1));
    for (int step : {3, 9, 15}) {
        TObjetDecors& obj = fragment.DecorsObjects.emplace_back(nullptr);
        obj.DecorsCode = "ARBRE";
        obj.X = obj.Y = uint16_t(step);
    }
    return fragment;
}

} // namespace

class FragmentPasteTest : public QObject {
    Q_OBJECT

private slots:
    void pasteIsOneCommandUndoneToTheBytes();
    void cutAndPasteInPlace();
    void malformedFragmentsChangeNothing();
    void leftOutWording();
};

void FragmentPasteTest::pasteIsOneCommandUndoneToTheBytes()
{
    struct TCase {
        const char* Name;
        bool IntoBeach;
        std::function<TSceneFragment(TTwoScenes&)> Fragment;
        std::function<TPastePlace(const TSceneFragment&)> Place;
        int MissingCells, MissingObjects;
        std::vector<std::string> Codes;
        std::function<void(TTwoScenes&)> Check;
    };
    auto at = [](int Col, int Row) { return [=](const TSceneFragment& F) { return PlaceAtCell(F, Col, Row); }; };
    const TCase cases[] = {
        {"cells only", false, [](TTwoScenes& S) { return CopyFragment(*S.A, Cells({{3, 0, 4, 1}})); }, at(0, 2), 0, 0,
         {},
         [](TTwoScenes& S) {
             QCOMPARE(int(S.A->CellWord(0, 2)), int(S.A->Cells[3]));
             QCOMPARE(int(S.A->CellWord(1, 3)), int(S.A->Cells[4 + 6]));
         }},
        {"items only, their codes numbered on", false,
         [](TTwoScenes& S) {
             return CopyItems(*S.A, {{S.Object(*S.A, "Maison-1"), S.Object(*S.A, "")}, {S.A->GetAction(0)},
                                     {S.A->GetBruitage(0)}});
         },
         [](const TSceneFragment& F) { return PlaceUnder(F, 20, 15); }, 0, 0, {"", "Maison-2"},
         [](TTwoScenes& S) {
             const TSceneItems pasted = S.Document.SelectedItems();
             QCOMPARE(QPoint(pasted.DecorsObjects[0]->X, pasted.DecorsObjects[0]->Y), QPoint(20, 15));
             QCOMPARE(QString::fromStdString(pasted.Actions[0]->Code), QStringLiteral("Porte-2"));
             QCOMPARE(QString::fromStdString(pasted.Actions[0]->ObjectCode), QStringLiteral("Maison-2"));
             QCOMPARE(QString::fromStdString(pasted.Bruitages[0]->Code), QStringLiteral("Vent-2"));
         }},
        {"cells and the items standing in them", false,
         [](TTwoScenes& S) { return CopyFragment(*S.A, Cells({{0, 0, 1, 1}})); }, at(4, 3), 0, 0,
         {"", "Maison-2", "Puits-2"},
         nullptr},
        {"into another library: names mapped, a texture and two decors missing", true,
         [](TTwoScenes& S) { return CopyFragment(*S.A, Cells({{0, 0, 2, 1}})); }, at(0, 0), 2, 2, {"", "Arbre-2"},
         [](TTwoScenes& S) {
             // Herbe is the beach's texture 2, Sable its 0; Eau it lacks.
             QCOMPARE(int(S.B->CellWord(0, 0)), int(Word(2, 1, 0x0000)));
             QCOMPARE(int(S.B->CellWord(1, 0)), int(Word(0, 2, 0x4000)));
             QCOMPARE(int(S.B->CellWord(2, 0)), int(Word(0, 2)));
             for (const TObjetDecors* obj : S.Document.SelectedItems().DecorsObjects)
                 QCOMPARE(obj->Decors, S.B->DecorsLibrary->FindDecors("arbre"));
         }},
        {"codes clashing with the scene's and with each other", false,
         [](TTwoScenes&) {
             TSceneFragment fragment;
             for (const char* code : {"Maison-1", "maison-1", "Arbre-1", ""}) {
                 TObjetDecors& obj = fragment.DecorsObjects.emplace_back(nullptr);
                 obj.Code = code;
                 obj.DecorsCode = "maison";
                 obj.X = obj.Y = 5;
             }
             return fragment;
         },
         PlaceInPlace, 0, 0, {"", "Arbre-2", "Maison-2", "maison-3"}, nullptr},
        {"clipped at the top left", true, [](TTwoScenes&) { return Diagonal(); }, at(-1, -1), 0, 0, {"", ""}, nullptr},
        {"clipped at the top right", true, [](TTwoScenes&) { return Diagonal(); }, at(3, -1), 0, 0, {""}, nullptr},
        {"clipped at the bottom left", true, [](TTwoScenes&) { return Diagonal(); }, at(-1, 2), 0, 0, {""}, nullptr},
        {"clipped at the bottom right", true, [](TTwoScenes&) { return Diagonal(); }, at(3, 2), 0, 0, {"", ""},
         nullptr},
    };
    for (const TCase& c : cases) {
        TTwoScenes s;
        TScenarioDocument& d = s.Document;
        const TSceneFragment fragment = ThroughClipboard(c.Fragment(s));
        TObjetScene& target = c.IntoBeach ? *s.B : *s.A;
        d.SetCurrentScene(&target);
        d.SetClean();
        const std::vector<uint8_t> before = s.Saved();
        const int steps = d.History().count();

        const TPasteResult result = d.PasteFragment(target, fragment, c.Place(fragment), QStringLiteral("Coller"));
        QVERIFY2(result.Pasted, c.Name);
        QCOMPARE(result.MissingCells, c.MissingCells);
        QCOMPARE(result.MissingObjects, c.MissingObjects);
        QCOMPARE(d.History().count(), steps + 1);
        QCOMPARE(d.UndoText(), QStringLiteral("Coller"));
        // The pasted items are the selection.
        const std::vector<std::string> codes = CodesOf(d.SelectedItems().DecorsObjects);
        QVERIFY2(codes == c.Codes, qPrintable(QStringLiteral("%1: %2").arg(c.Name).arg(codes.size())));
        if (c.Check)
            c.Check(s);
        const std::vector<uint8_t> after = s.Saved();
        QVERIFY2(after != before, c.Name);

        d.Undo();
        QVERIFY2(s.Saved() == before, c.Name);
        QVERIFY(d.SelectedItems().Empty());
        QVERIFY(!d.IsModified());
        d.Redo();
        QVERIFY2(s.Saved() == after, c.Name);
    }
}

void FragmentPasteTest::cutAndPasteInPlace()
{
    // What the core gives back (a paste adds at the end of the lists): the
    // cut's items last in their lists, every cell's texture in the library.
    struct TCase {
        const char* Name;
        std::function<TSceneFragment(TTwoScenes&)> Cut;
    };
    const TCase cases[] = {
        {"cells with the items standing in them",
         [](TTwoScenes& S) {
             const TCellSelection cells = Cells({{4, 3, 5, 3}, {5, 4, 5, 4}});
             const TSceneFragment fragment = CopyFragment(*S.A, cells);
             if (!S.Document.DeleteRegion(*S.A, cells, QStringLiteral("Couper")))
                 qFatal("nothing cut");
             return fragment;
         }},
        {"items",
         [](TTwoScenes& S) {
             const TSceneItems items{{S.Object(*S.A, "Loin")}, {S.A->GetAction(1)}, {S.A->GetBruitage(1)}};
             const TSceneFragment fragment = CopyItems(*S.A, items);
             if (!S.Document.DeleteItems(*S.A, items, QStringLiteral("Couper")))
                 qFatal("nothing cut");
             return fragment;
         }},
    };
    for (const TCase& c : cases) {
        TTwoScenes s;
        TScenarioDocument& d = s.Document;
        d.SetClean();
        const std::vector<uint8_t> before = s.Saved();
        const TSceneFragment fragment = ThroughClipboard(c.Cut(s));
        QCOMPARE(d.UndoText(), QStringLiteral("Couper"));
        QVERIFY2(s.Saved() != before, c.Name);
        const TPasteResult result = d.PasteFragment(*s.A, fragment, PlaceInPlace(fragment), QStringLiteral("Coller"));
        QCOMPARE(result.MissingCells + result.MissingObjects, 0);
        QVERIFY2(s.Saved() == before, c.Name);
        // Both steps undone: as before, and nothing to say it changed.
        d.Undo();
        d.Undo();
        QVERIFY2(s.Saved() == before, c.Name);
        QVERIFY(!d.IsModified());
    }
}

void FragmentPasteTest::malformedFragmentsChangeNothing()
{
    const struct {
        const char* Text;
        const char* Where;
    } cases[] = {
        {"{\"Format\": \"rpg-scene-fragment\", \"Version\": 1", "not JSON"},
        {"[1, 2]", "must be"},
        {"{\"Format\": \"rpg-scene\", \"Version\": 1}", "/Format"},
        {"{\"Format\": \"rpg-scene-fragment\", \"Version\": 2}", "/Version"},
        {"{\"Format\": \"rpg-scene-fragment\", \"Version\": 1, \"Width\": 2, \"Height\": 1, \"Cells\": [1]}",
         "/Cells"},
        {"{\"Format\": \"rpg-scene-fragment\", \"Version\": 1, \"Width\": 1, \"Height\": 1, \"Cells\": [65536]}",
         "/Cells/0"},
        {"{\"Format\": \"rpg-scene-fragment\", \"Version\": 1, \"DecorsObject\": []}", "/DecorsObject"},
        {"{\"Format\": \"rpg-scene-fragment\", \"Version\": 1, \"Actions\": [{\"X\": -1}]}", "/Actions/0/X"},
    };
    TTwoScenes s;
    const std::vector<uint8_t> before = s.Saved();
    for (const auto& c : cases) {
        TSceneFragment fragment;
        QString why;
        QVERIFY2(!ReadFragmentText(QByteArray(c.Text), fragment, why), c.Text);
        QVERIFY2(why.startsWith(QStringLiteral("Collage refusé : ")) && why.contains(QLatin1String(c.Where)),
                 qPrintable(why));
    }
    QVERIFY(s.Saved() == before);
    QCOMPARE(s.Document.History().count(), 0);

    // A fragment written by hand, in a text file's words, reads.
    TSceneFragment fragment;
    QString why;
    QVERIFY(ReadFragmentText("\xEF\xBB\xBF {\"Format\": \"rpg-scene-fragment\", \"Version\": 1, "
                             "\"Bruitages\": [{\"Code\": \"Mouette\", \"X\": 3, \"Y\": 4}]}\n",
                             fragment, why));
    QCOMPARE(fragment.Bruitages.size(), size_t(1));
    QCOMPARE(QString::fromStdString(fragment.Bruitages[0].Code), QStringLiteral("Mouette"));
}

void FragmentPasteTest::leftOutWording()
{
    const struct {
        int Cells, Objects;
        const char* Text;
    } cases[] = {
        {0, 0, ""},
        {3, 1, "3 cellules et 1 objet non collés : texture ou décors absents de la bibliothèque"},
        {1, 2, "1 cellule et 2 objets non collés : texture ou décors absents de la bibliothèque"},
        {1, 0, "1 cellule non collée : texture absente de la bibliothèque"},
        {4, 0, "4 cellules non collées : textures absentes de la bibliothèque"},
        {0, 1, "1 objet non collé : décors absent de la bibliothèque"},
        {0, 5, "5 objets non collés : décors absents de la bibliothèque"},
    };
    for (const auto& c : cases)
        QCOMPARE(TClipboardCommands::LeftOutText(c.Cells, c.Objects), QString::fromUtf8(c.Text));
}

RPG_EDITOR_TEST_MAIN(FragmentPasteTest)
#include "FragmentPasteTest.moc"
