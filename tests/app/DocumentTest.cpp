// The document without a window: random sequences of every kind of edit on
// the sample, cancelled drags and group nodes taken away included, undone and
// redone, against the bytes the scenario saves and the group nodes the trees
// are told of; one drag is one undo step, one bucket fill one; the history's
// names and bounds.

#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <map>
#include <random>
#include <tuple>

#include "FaultInjection.h"
#include "ScriptedDialogs.h"
#include "FragmentEdits.h"
#include "document/EditCommands.h"
#include "document/TScenarioDocument.h"
#include "TerrainPainting.h"
#include "TestFiles.h"
#include "UnitDecors.h"
#include "UnitScene.h"

namespace {

QString Q(const std::string& Text)
{
    return QString::fromStdString(Text);
}

// A copy of the sample in a fresh working folder, opened with its first
// scene current.
struct TSampleFixture {
    TScratchDir Dir;
    TWorkingFolder Cwd{Q(Dir.Path().string())};
    TScenarioDocument Document;

    TSampleFixture()
    {
        CopySample(Dir.Path().string());
        if (!Document.Open(Q(Dir.File("sample.sco"))))
            qFatal("the sample does not open");
        Document.SetCurrentScene(Document.Scenario().GetScene(0));
    }

    TObjetScene& Scene() { return *Document.CurrentScene(); }

    // What the scenario saves now. The many saves of the comparisons are
    // read back at once and need not reach the disk: they are not synced,
    // and none replaces a file, which the file system would write out.
    std::vector<uint8_t> Saved()
    {
        if (!Document.Scenario().SaveToFile(SavedFile))
            qFatal("cannot save");
        std::vector<uint8_t> bytes = ReadFileBytes(SavedFile);
        std::filesystem::remove(SavedFile);
        return bytes;
    }

    const std::string SavedFile = Dir.File("saved.sco");
    TUnsyncedSaves Unsynced;
};

// Random edits through the document, as many kinds as the editor makes.
class TEditor {
public:
    TEditor(TScenarioDocument& Document, uint32_t Seed) : FDocument(Document), FRandom(Seed) {}

    // Makes one random edit, a press of its own; false when the one drawn
    // changed nothing.
    bool Edit()
    {
        FDocument.BeginGesture();
        TObjetScene* scene = FDocument.CurrentScene();
        if (!scene)
            return EditScenario(Pick(3));
        const int kind = Pick(33);
        if (kind < 3)
            return EditScenario(kind);
        if (kind < 12)
            return EditTerrain(*scene, kind - 3);
        if (kind < 23)
            return EditDecors(*scene, kind - 12);
        if (kind < 28)
            return EditActions(*scene, kind - 23);
        return EditSounds(*scene, kind - 28);
    }

private:
    int Pick(int Count) { return Count > 0 ? std::uniform_int_distribution<int>(0, Count - 1)(FRandom) : 0; }
    int Between(int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(FRandom); }
    std::string Name() { return std::string(1, char('A' + Pick(4))); }
    std::string Named(const char* Prefix)
    {
        std::string name(Prefix);
        name += Name();
        return name;
    }

    template <class T>
    T* Any(const std::vector<std::unique_ptr<T>>& List)
    {
        return List.empty() ? nullptr : List[size_t(Pick(int(List.size())))].get();
    }

    // The end of a drag: now and then Escape, which takes back what the drag
    // recorded.
    bool EndDrag(bool Moved)
    {
        if (Pick(4))
            return Moved;
        FDocument.CancelGesture();
        return false;
    }

    // A group some object of the scene has, or a new one.
    std::string Group(const TObjetScene& Scene)
    {
        const TObjetDecors* obj = Any(Scene.DecorsObjects);
        return obj && Pick(3) ? obj->Group : Named("Groupe ");
    }

    bool EditScenario(int Kind)
    {
        TObjetScenario& scenario = FDocument.Scenario();
        TObjetScene* current = FDocument.CurrentScene();
        switch (Kind) {
        case 0: {
            TSceneProperties p;
            p.Code = Named("S");
            p.Caption = "Nouvelle sc\xE8ne";
            FDocument.AddScene(p, uint16_t(Between(5, 12)), uint16_t(Between(5, 12)));
            return true;
        }
        case 1:
            return FDocument.SetScenarioProperties(Named("Titre "), Named("M"));
        default: {
            // Any scene but the current one, or now and then the current one.
            TObjetScene* scene = scenario.SceneCount() ? scenario.GetScene(Pick(scenario.SceneCount())) : nullptr;
            if (!scene || (scene == current && Pick(4)))
                return false;
            FDocument.DeleteScene(*scene);
            return true;
        }
        }
    }

    bool EditTerrain(TObjetScene& Scene, int Kind)
    {
        const int col = Between(-1, Scene.Width);
        const int row = Between(-1, Scene.Height);
        const int group = Pick(4);
        const int surface = Between(1, 3);
        switch (Kind) {
        case 0:
            return FDocument.PaintCell(Scene, col, row, uint16_t((Pick(4) << 14) | (group << 8) | surface),
                                       TCellPaint::Pencil);
        case 1:
            return FDocument.PaintCell(Scene, col, row, 0, TCellPaint::Eraser);
        case 2:
            return FDocument.FillArea(Scene, col, row, group, surface) > 0;
        case 4: {
            // The cells later paints stay in; not an edit.
            TCellSelection selection(Scene.Width, Scene.Height);
            if (Pick(2))
                selection.Add({col, row, col + Between(0, 6), row + Between(0, 6)});
            FDocument.SetCellSelection(selection);
            return false;
        }
        case 5: {
            TSurfaceBrush brush = Brush(group);
            return FDocument.PaintRectangle(Scene, {col, row, col + Between(-4, 8), row + Between(-4, 8)}, brush) > 0;
        }
        case 6: {
            TSurfaceBrush brush = Brush(group);
            return FDocument.FillArea(Scene, col, row, brush, Pick(2) ? TFillMatch::SameTexture : TFillMatch::SameSurface) >
                   0;
        }
        case 8: {
            // Stamps of one gesture, of a fragment taken from the scene, maybe mirrored.
            TCellSelection cells(Scene.Width, Scene.Height);
            cells.Add({col, row, col + Between(0, 3), row + Between(0, 2)});
            cells.Remove({col + 1, row, col + 1, row});
            TSceneFragment stamp = CopyFragment(Scene, cells);
            if (Pick(2))
                FlipFragmentX(stamp);
            if (Pick(2))
                FlipFragmentY(stamp);
            bool painted = false;
            for (int i = Between(1, 4); i > 0; --i)
                painted = FDocument.PaintStamp(Scene, stamp, Between(-2, Scene.Width), Between(-2, Scene.Height)) > 0 ||
                          painted;
            return painted;
        }
        case 7: {
            // A stroke of one gesture.
            TSurfaceBrush brush = Brush(group);
            bool painted = false;
            for (int i = Between(1, 6); i > 0; --i)
                painted = FDocument.PaintPencil(Scene, col + i, row, brush) || painted;
            return painted;
        }
        default: {
            TSceneProperties p = PropertiesOf(Scene);
            p.Caption = Named("Sc\xE8ne ");
            p.StartX = uint16_t(Between(0, 70000));
            p.ActiveAtStart = Pick(2);
            const bool resize = Pick(2);
            return FDocument.EditScene(Scene, p, uint16_t(resize ? Between(5, 16) : Scene.Width),
                                       uint16_t(resize ? Between(5, 16) : Scene.Height));
        }
        }
    }

    // A brush of random surfaces of Group, or of one.
    TSurfaceBrush Brush(int Group)
    {
        if (Pick(3) == 0)
            return TSurfaceBrush(Group, Between(1, 3), Pick(2), Pick(2));
        return TSurfaceBrush({{Group, 1}, {Group, 2}, {Group + 1, 3}}, Pick(2), Pick(2), FRandom());
    }

    bool EditDecors(TObjetScene& Scene, int Kind)
    {
        TObjetDecors* obj = Any(Scene.DecorsObjects);
        const TDecorsContainer* library = Scene.DecorsLibrary.get();
        switch (Kind) {
        case 0: {
            TDecors* decors = library && library->DecorsCount() ? library->DecorsByIndex(Pick(library->DecorsCount()))
                                                                : nullptr;
            if (!decors)
                return false;
            FDocument.PlaceDecors(Scene, decors, Between(0, 80), Between(0, 80), Pick(2) ? Group(Scene) : "");
            return true;
        }
        case 1: {
            // A drag: several steps of one gesture.
            if (!obj)
                return false;
            FDocument.BeginGesture();
            bool moved = false;
            for (int i = Between(1, 4); i > 0; --i)
                moved = FDocument.MoveDecorsObject(*obj, Between(0, 80), Between(0, 80)) || moved;
            return EndDrag(moved);
        }
        case 2: {
            if (!obj)
                return false;
            FDocument.BeginGesture();
            bool moved = false;
            for (int i = Between(1, 4); i > 0; --i)
                moved = FDocument.MoveDecorsGroup(Scene, obj->Group, Between(-3, 3), Between(-3, 3)) || moved;
            return EndDrag(moved);
        }
        case 3: {
            if (!obj)
                return false;
            const char* codes[] = {"ARBRE", "sapin", "Inconnu", "ROCHER"};
            return FDocument.RenameDecorsObject(*obj, codes[Pick(4)], Pick(2) ? Name() : "");
        }
        case 4: {
            if (!obj)
                return false;
            std::vector<TObjetDecors*> members;
            for (const auto& o : Scene.DecorsObjects)
                if (o->Group == obj->Group)
                    members.push_back(o.get());
            FDocument.RenameDecorsGroup(Scene, members, obj->Group, Group(Scene));
            return true;
        }
        case 5:
            if (!obj)
                return false;
            FDocument.MirrorDecorsObject(*obj);
            return true;
        case 6:
            if (!obj)
                return false;
            FDocument.SetDecorsGroup(*obj, Pick(3) ? Group(Scene) : "");
            return true;
        case 7:
            FDocument.AddDecorsGroup(Scene, "Nouveau Groupe");
            return true;
        case 8:
            return obj && FDocument.DeleteDecorsObject(*obj);
        case 9: {
            // A group node without objects, as "Ajouter un groupe" or the
            // objects leaving it leave one, taken away.
            const std::string name = Pick(2) ? std::string("Nouveau Groupe") : Named("Groupe ");
            for (const auto& o : Scene.DecorsObjects)
                if (o->Group == name)
                    return false;
            FDocument.DeleteDecorsGroup(Scene, name);
            return true;
        }
        default:
            if (Pick(2)) {
                FDocument.AttachDecorsLibrary(Scene, Pick(3) ? "sample.dec" : "absent.dec");
                return true;
            }
            return FDocument.PurgeIsolatedObjects(Scene) > 0;
        }
    }

    bool EditActions(TObjetScene& Scene, int Kind)
    {
        TAction* action = Any(Scene.Actions);
        switch (Kind) {
        case 0: {
            // Drawn with the right button: added, then stretched in one gesture.
            FDocument.BeginGesture();
            TAction* added = FDocument.AddAction(Scene, Between(0, 60), Between(0, 60));
            for (int i = Pick(3); i > 0; --i)
                FDocument.ResizeAction(*added, Between(1, 8), Between(1, 8));
            return EndDrag(true);
        }
        case 1: {
            if (!action)
                return false;
            FDocument.BeginGesture();
            bool moved = false;
            for (int i = Between(1, 3); i > 0; --i)
                moved = FDocument.MoveAction(*action, Between(0, 60), Between(0, 60)) || moved;
            return EndDrag(moved);
        }
        case 2:
            return action && FDocument.ResizeAction(*action, Between(1, 9), Between(1, 9));
        case 3:
            if (!action)
                return false;
            FDocument.EditAction(*action, Name(), Named("Libell\xE9 "), Name(), uint8_t(Pick(256)));
            return true;
        default:
            return action && FDocument.DeleteAction(*action);
        }
    }

    bool EditSounds(TObjetScene& Scene, int Kind)
    {
        TBruitage* sound = Any(Scene.Bruitages);
        switch (Kind) {
        case 0: {
            TBruitage values;
            values.Code = Name();
            values.FileName = Named("F");
            values.X = uint16_t(Between(0, 60));
            values.Y = uint16_t(Between(0, 60));
            values.Radius = uint8_t(Pick(51));
            values.Group = Pick(2) ? Named("Bruits ") : "";
            FDocument.AddSound(Scene, values);
            return true;
        }
        case 1: {
            if (!sound)
                return false;
            FDocument.BeginGesture();
            bool moved = false;
            for (int i = Between(1, 3); i > 0; --i)
                moved = FDocument.MoveSound(*sound, Between(0, 60), Between(0, 60)) || moved;
            return EndDrag(moved);
        }
        case 2: {
            if (!sound)
                return false;
            TBruitage values = *sound;
            values.Code = Name();
            values.Repeating = Pick(2);
            values.WaitMin = uint16_t(2 * Pick(51));
            if (!Pick(3))
                values.Group = Pick(2) ? Named("Bruits ") : "";
            return FDocument.EditSound(*sound, values);
        }
        case 3:
            return sound && FDocument.DeleteSound(*sound);
        default: {
            // A group node its last sound left, taken away.
            const std::string name = Named("Bruits ");
            for (const auto& b : Scene.Bruitages)
                if (b->Group == name)
                    return false;
            FDocument.DeleteSoundGroup(Scene, name);
            return true;
        }
        }
    }

    TScenarioDocument& FDocument;
    std::mt19937 FRandom;
};

// The group nodes without items that the document has announced to the
// trees, by scene, tree (decors or sounds) and name: added minus taken away.
class TAnnouncedGroups {
public:
    using TCounts = std::map<std::tuple<const TObjetScene*, bool, std::string>, int>;

    explicit TAnnouncedGroups(TScenarioDocument& Document)
    {
        auto count = [this](bool Sounds, int By) {
            return [this, Sounds, By](TObjetScene* Scene, const std::string& Name) {
                const auto key = std::make_tuple(static_cast<const TObjetScene*>(Scene), Sounds, Name);
                if ((FCounts[key] += By) == 0)
                    FCounts.erase(key);
            };
        };
        QObject::connect(&Document, &TScenarioDocument::DecorsGroupAdded, count(false, 1));
        QObject::connect(&Document, &TScenarioDocument::DecorsGroupRemoved, count(false, -1));
        QObject::connect(&Document, &TScenarioDocument::SoundGroupAdded, count(true, 1));
        QObject::connect(&Document, &TScenarioDocument::SoundGroupRemoved, count(true, -1));
    }
    const TCounts& Counts() const { return FCounts; }

private:
    TCounts FCounts;
};

} // namespace

class DocumentTest : public QObject {
    Q_OBJECT

private slots:
    void randomEditsUndoAndRedoExactly();
    void oneDragIsOneStep();
    void bucketFillIsOneStep();
    void historyNamesTheCommand();
    void undoShowsTheSceneOfTheEdit();
    void deletedObjectsStayValidForUndo();
    void returningToASceneKeepsItsOrder();
    void historyBoundDropsTheOldest();
    void saveAndFileCommandsSetTheCleanState();
    void cellSelectionBelongsToTheCurrentScene();
    void randomPaintIsKeptWithItsSeed();
};

void DocumentTest::randomEditsUndoAndRedoExactly()
{
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        TSampleFixture f;
        TScenarioDocument& d = f.Document;
        QSignalSpy modifiedSignals(&d, &TScenarioDocument::ModifiedChanged);
        // The modified state is the history's distance from the state opened.
        auto modifiedRight = [&] {
            const bool expected = d.History().index() != 0;
            return d.IsModified() == expected &&
                   (modifiedSignals.isEmpty() || modifiedSignals.last().at(0).toBool() == expected);
        };
        auto where = [&](const char* When) {
            return QStringLiteral("seed %1, %2, at step %3").arg(seed).arg(When).arg(d.History().index()).toUtf8();
        };
        // At each step of the history: the bytes saved and the group nodes
        // without items that the trees were told of.
        TAnnouncedGroups groups(d);
        using TState = std::pair<std::vector<uint8_t>, TAnnouncedGroups::TCounts>;
        auto state = [&] { return TState{f.Saved(), groups.Counts()}; };
        std::vector<TState> saved{state()};
        TEditor editor(d, seed);
        const int edits = 5 + int(seed % 26);
        while (d.History().count() < edits) {
            const int before = d.History().count();
            editor.Edit();
            // One edit, a drag of many steps included, is one step at most;
            // one that records nothing (a drag cancelled included) changes
            // nothing and leaves nothing to redo.
            QVERIFY2(d.History().count() <= before + 1, where("edit").constData());
            QVERIFY2(!d.CanRedo(), where("edit").constData());
            if (d.History().count() > before)
                saved.push_back(state());
            else
                QVERIFY2(state() == saved.back(), where("edit recorded nothing").constData());
            QVERIFY2(modifiedRight(), where("edit").constData());
        }
        auto stateRight = [&] { return state() == saved[size_t(d.History().index())]; };
        while (d.CanUndo()) {
            d.Undo();
            QVERIFY2(modifiedRight(), where("undo").constData());
        }
        QCOMPARE(d.History().index(), 0);
        QVERIFY2(stateRight(), where("all undone").constData());
        while (d.CanRedo()) {
            d.Redo();
            QVERIFY2(modifiedRight(), where("redo").constData());
        }
        QVERIFY2(stateRight(), where("all redone").constData());
        // Undo and redo interleaved, the model checked at every step.
        std::mt19937 walk(seed);
        for (int i = 0; i < 3 * edits; ++i) {
            if (walk() % 2 ? d.CanUndo() : !d.CanRedo())
                d.Undo();
            else
                d.Redo();
            QVERIFY2(modifiedRight() && stateRight(), where("walk").constData());
        }
    }
}

void DocumentTest::oneDragIsOneStep()
{
    TSampleFixture f;
    TScenarioDocument& d = f.Document;
    TObjetScene& scene = f.Scene();
    TObjetDecors& obj = *scene.DecorsObjects[3];
    const QPoint start(obj.X, obj.Y);
    const TDecorsOrder order = DecorsOrder(scene);

    d.BeginGesture();
    for (int x = 10; x <= 60; x += 10)
        QVERIFY(d.MoveDecorsObject(obj, x, 70 - x));
    QCOMPARE(d.History().count(), 1);
    QCOMPARE(d.UndoText(), QStringLiteral("Déplacement d'un objet"));
    // A second drag of the same object is a step of its own.
    d.BeginGesture();
    QVERIFY(d.MoveDecorsObject(obj, 2, 2));
    QCOMPARE(d.History().count(), 2);
    d.Undo();
    QCOMPARE(QPoint(obj.X, obj.Y), QPoint(60, 10));
    d.Undo();
    QCOMPARE(QPoint(obj.X, obj.Y), start);
    QVERIFY(DecorsOrder(scene) == order);
    QVERIFY(!d.IsModified());

    // A drag that comes back where it started is a step only when the
    // drawing order did not come back with it. The village as the sample
    // stores it is not an order the sort keeps: there and back, the object
    // sorts it, one step whose undo puts the stored order back.
    auto thereAndBack = [&](TObjetDecors& Dragged) {
        d.BeginGesture();
        QVERIFY(d.MoveDecorsObject(Dragged, Dragged.X + 1, Dragged.Y));
        QVERIFY(d.MoveDecorsObject(Dragged, Dragged.X - 1, Dragged.Y));
    };
    thereAndBack(obj);
    QVERIFY(DecorsOrder(scene) != order);
    QCOMPARE(d.History().count(), 1);
    d.Undo();
    QVERIFY(DecorsOrder(scene) == order);
    QCOMPARE(QPoint(obj.X, obj.Y), start);
    // With the order back too, it leaves nothing: the one object of a scene.
    TObjetScene& single = *d.AddScene(TSceneProperties{}, 8, 8);
    d.AttachDecorsLibrary(single, "sample.dec");
    QVERIFY(single.DecorsLibrary);
    d.PlaceDecors(single, single.DecorsLibrary->DecorsByIndex(0), 3, 3, "");
    const int steps = d.History().count();
    thereAndBack(*single.DecorsObjects[0]);
    QCOMPARE(d.History().count(), steps);
    QCOMPARE(QPoint(single.DecorsObjects[0]->X, single.DecorsObjects[0]->Y), QPoint(3, 3));
    d.SetCurrentScene(&scene);

    // A zone drawn with the right button and stretched is one step too.
    d.BeginGesture();
    TAction* action = d.AddAction(scene, 4, 4);
    QVERIFY(d.ResizeAction(*action, 3, 2));
    QVERIFY(d.ResizeAction(*action, 5, 6));
    const int actions = scene.ActionCount();
    QCOMPARE(d.UndoText(), QStringLiteral("Ajout d'une action"));
    d.Undo();
    QCOMPARE(scene.ActionCount(), actions - 1);
    d.Redo();
    QCOMPARE(scene.GetAction(actions - 1), action);
    QCOMPARE(QRect(action->X, action->Y, action->Width, action->Height), QRect(4, 4, 5, 6));
}

void DocumentTest::bucketFillIsOneStep()
{
    TSampleFixture f;
    TScenarioDocument& d = f.Document;
    TObjetScene& scene = f.Scene();
    const std::vector<uint16_t> before = scene.Cells;
    QSignalSpy cells(&d, &TScenarioDocument::CellsChanged);
    const int painted = d.FillArea(scene, 0, 0, 3, 2);
    QVERIFY(painted > 1);
    QCOMPARE(d.History().count(), 1);
    QCOMPARE(d.UndoText(), QStringLiteral("Remplissage"));
    const std::vector<uint16_t> after = scene.Cells;
    d.Undo();
    QVERIFY(scene.Cells == before);
    d.Redo();
    QVERIFY(scene.Cells == after);
    // Each change names the cells it touched, within the scene.
    QCOMPARE(cells.count(), 3);
    const QRect area = cells.last().at(1).toRect();
    QVERIFY(QRect(0, 0, scene.Width, scene.Height).contains(area));
    QVERIFY(area.contains(0, 0));
    // The same fill again changes nothing and records nothing.
    QCOMPARE(d.FillArea(scene, 0, 0, 3, 2), 0);
    QCOMPARE(d.History().count(), 1);
}

void DocumentTest::historyNamesTheCommand()
{
    TSampleFixture f;
    TScenarioDocument& d = f.Document;
    TObjetScene& scene = f.Scene();
    QVERIFY(!d.CanUndo() && !d.CanRedo());
    QVERIFY(d.UndoText().isEmpty());
    d.PaintCell(scene, 1, 1, 0xC101, TCellPaint::Pencil);
    d.BeginGesture();
    d.PaintCell(scene, 1, 1, 0, TCellPaint::Eraser);
    d.MirrorDecorsObject(*scene.DecorsObjects[0]);
    QCOMPARE(d.UndoText(), QStringLiteral("Miroir"));
    d.Undo();
    QCOMPARE(d.UndoText(), QStringLiteral("Effacement"));
    QCOMPARE(d.RedoText(), QStringLiteral("Miroir"));
    d.Undo();
    QCOMPARE(d.UndoText(), QStringLiteral("Peinture"));
    // A new edit drops what could be redone.
    d.SetScenarioProperties("Autre", "autre.mid");
    QVERIFY(!d.CanRedo());
    QCOMPARE(d.History().count(), 2);
}

void DocumentTest::undoShowsTheSceneOfTheEdit()
{
    TSampleFixture f;
    TScenarioDocument& d = f.Document;
    TObjetScene* village = d.Scenario().GetScene(0);
    TObjetScene* plage = d.Scenario().GetScene(1);
    d.PaintCell(*village, 0, 0, 0, TCellPaint::Eraser);
    d.SetCurrentScene(plage);
    QVERIFY(!village->DecorsLibrary);
    d.Undo();
    // The village comes back into view with its library, and its cell with it.
    QCOMPARE(d.CurrentScene(), village);
    QVERIFY(village->DecorsLibrary && !plage->DecorsLibrary);
    QVERIFY(village->CellWord(0, 0) != 0);

    // Deleting the current scene makes the one taking its place current;
    // undoing it shows it again.
    d.DeleteScene(*village);
    QCOMPARE(d.CurrentScene(), plage);
    QCOMPARE(d.Scenario().GetScene(0), plage);
    QVERIFY(plage->DecorsLibrary && !village->DecorsLibrary);
    d.Undo();
    QCOMPARE(d.Scenario().GetScene(0), village);
    QCOMPARE(d.CurrentScene(), village);
    // An added scene is current; undone, the scene current before is current again.
    d.AddScene(TSceneProperties{}, 8, 8);
    QCOMPARE(d.CurrentScene(), d.Scenario().GetScene(2));
    d.Undo();
    QCOMPARE(d.Scenario().SceneCount(), 2);
    QCOMPARE(d.CurrentScene(), village);
}

void DocumentTest::deletedObjectsStayValidForUndo()
{
    TSampleFixture f;
    TScenarioDocument& d = f.Document;
    TObjetScene& scene = f.Scene();
    TObjetDecors* obj = scene.DecorsObjects[2].get();
    TAction* action = scene.Actions[0].get();
    const TDecorsOrder order = DecorsOrder(scene);
    d.SelectDecorsObject(obj);
    d.SelectAction(action);
    QVERIFY(d.DeleteDecorsObject(*obj));
    QVERIFY(d.DeleteAction(*action));
    QVERIFY(!d.Selection().DecorsObject() && !d.Selection().Action());

    // Away and back: the library is loaded anew, and the object comes back
    // linked to the new one, where it stood in the drawing order.
    d.SetCurrentScene(d.Scenario().GetScene(1));
    d.SetCurrentScene(&scene);
    d.Undo();
    d.Undo();
    QVERIFY(DecorsOrder(scene) == order);
    QCOMPARE(obj->Decors, scene.DecorsLibrary->FindDecors(obj->DecorsCode));
    QCOMPARE(scene.GetAction(0), action);

    // A zone being drawn when its drawing is undone: the drag that goes on
    // edits nothing, and the next edit lets the undone zone go.
    d.BeginGesture();
    TAction* drawn = d.AddAction(scene, 3, 3);
    d.Undo();
    const int steps = d.History().count();
    QVERIFY(!d.ResizeAction(*drawn, 4, 4));
    QVERIFY(!d.MoveAction(*drawn, 5, 5));
    QCOMPARE(d.History().count(), steps);
    d.BeginGesture();
    QVERIFY(d.MoveAction(*action, 1, 1));
    QVERIFY(!d.CanRedo());
}

void DocumentTest::returningToASceneKeepsItsOrder()
{
    // The village's order after its first sort is not one the sort keeps:
    // leaving it and coming back must not sort it again.
    TSampleFixture f;
    TScenarioDocument& d = f.Document;
    TObjetScene& village = f.Scene();
    const TDecorsOrder order = DecorsOrder(village);
    d.SetCurrentScene(d.Scenario().GetScene(1));
    d.SetCurrentScene(&village);
    QVERIFY(DecorsOrder(village) == order);
    QVERIFY(village.DecorsObjects.front()->Decors);
    QVERIFY(!d.IsModified());
}

void DocumentTest::historyBoundDropsTheOldest()
{
    TSampleFixture f;
    TScenarioDocument& d = f.Document;
    TObjetScene& scene = f.Scene();
    // The limits apply to an empty history only.
    d.PaintCell(scene, 0, 0, 0, TCellPaint::Eraser);
    d.SetHistoryLimits(3, 1 << 20);
    QCOMPARE(d.History().undoLimit(), TScenarioDocument::HistoryCommandLimit);
    d.Undo();
    QVERIFY(d.Open(Q(f.Dir.File("sample.sco"))));
    d.SetHistoryLimits(3, 1 << 20);
    d.SetCurrentScene(d.Scenario().GetScene(0));
    TObjetScene& village = f.Scene();

    // By count: the fourth command drops the first.
    for (int c = 0; c < 4; ++c) {
        d.BeginGesture();
        d.PaintCell(village, c, 0, 0, TCellPaint::Eraser);
    }
    QCOMPARE(d.History().count(), 3);
    while (d.CanUndo())
        d.Undo();
    QCOMPARE(village.CellWord(0, 0), uint16_t(0));
    QVERIFY(village.CellWord(1, 0) != 0);
    // The state saved went with the first command: it cannot come back.
    QVERIFY(d.IsModified());

    // By bytes: fills that hold more than the bound drop the oldest ones, the newest stays.
    QVERIFY(d.Open(Q(f.Dir.File("sample.sco"))));
    d.SetHistoryLimits(500, 40000);
    d.SetCurrentScene(d.Scenario().GetScene(0));
    TObjetScene& scene2 = f.Scene();
    d.EditScene(scene2, PropertiesOf(scene2), 120, 120);
    for (int i = 0; i < 6; ++i)
        d.FillArea(scene2, 50, 50, 1, 1 + i % 2);
    QVERIFY(d.RecordedBytes() <= 40000 + 120 * 120 * 8 + 4096);
    int undone = 0;
    while (d.CanUndo()) {
        d.Undo();
        ++undone;
    }
    QVERIFY(undone >= 1 && undone < 7);
    QCOMPARE(d.History().count(), 7);
    QCOMPARE(int(scene2.Width), 120);
    QVERIFY(d.RecordedBytes() <= 40000 + 120 * 120 * 8 + 4096);
}

void DocumentTest::saveAndFileCommandsSetTheCleanState()
{
    TSampleFixture f;
    TScenarioDocument& d = f.Document;
    TObjetScene& scene = f.Scene();
    QSignalSpy modified(&d, &TScenarioDocument::ModifiedChanged);
    d.PaintCell(scene, 0, 0, 0, TCellPaint::Eraser);
    d.BeginGesture();
    d.PaintCell(scene, 1, 0, 0, TCellPaint::Eraser);
    QVERIFY(d.IsModified());
    d.Save();
    QVERIFY(!d.IsModified());
    QVERIFY(std::filesystem::exists(f.Dir.File("sample.sco.bak")));
    // Away from the saved state and back to it.
    d.Undo();
    QVERIFY(d.IsModified());
    d.Redo();
    QVERIFY(!d.IsModified());
    QCOMPARE(modified.count(), 4);

    // Open and New start an empty history.
    QVERIFY(d.Open(Q(f.Dir.File("sample.sco"))));
    QVERIFY(!d.CanUndo() && !d.CanRedo() && !d.IsModified());
    QVERIFY(d.Scenario().GetScene(0)->CellWord(1, 0) == 0);
    d.SetScenarioProperties("T", "M");
    d.New();
    QVERIFY(!d.CanUndo() && !d.IsModified());
    QVERIFY(d.FileName().isEmpty());
    QCOMPARE(d.Scenario().SceneCount(), 0);
    // A file that is not a scenario leaves the document empty and untitled.
    QVERIFY(!d.Open(Q(f.Dir.File("sample.dec"))));
    QVERIFY(d.FileName().isEmpty());
}

void DocumentTest::cellSelectionBelongsToTheCurrentScene()
{
    TSampleFixture f;
    TScenarioDocument& d = f.Document;
    TObjetScene& village = f.Scene();
    QSignalSpy changed(&d, &TScenarioDocument::CellSelectionChanged);
    const int w = village.Width;
    const int h = village.Height;

    // Fitted to the scene's grid, whatever grid it was made for; not an edit.
    TCellSelection wide(w + 10, h + 10);
    wide.Add({w - 2, h - 2, w + 5, h + 5});
    d.SetCellSelection(wide);
    QCOMPARE(d.CellSelection().Width(), w);
    QCOMPARE(d.CellSelection().CellCount(), size_t(4));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.last().at(0).value<TObjetScene*>(), &village);
    QVERIFY(!d.CanUndo() && !d.IsModified());
    d.SetCellSelection(d.CellSelection());
    QCOMPARE(changed.count(), 1);

    // A smaller grid keeps the cells still in it; its undo gives the old
    // grid and keeps the selection as it is.
    d.EditScene(village, PropertiesOf(village), uint16_t(w - 1), uint16_t(h));
    QCOMPARE(d.CellSelection().Width(), w - 1);
    QCOMPARE(d.CellSelection().CellCount(), size_t(2));
    d.Undo();
    QCOMPARE(d.CellSelection().Width(), w);
    QCOMPARE(d.CellSelection().CellCount(), size_t(2));
    // Painting and its undo keep it.
    d.PaintCell(village, 0, 0, 0, TCellPaint::Eraser);
    d.Undo();
    QCOMPARE(d.CellSelection().CellCount(), size_t(2));

    // Another scene, and New and Open, clear it.
    d.SetCurrentScene(d.Scenario().GetScene(1));
    QVERIFY(d.CellSelection().Empty());
    QCOMPARE(d.CellSelection().Width(), int(d.CurrentScene()->Width));
    d.ClearCellSelection();
    QVERIFY(d.CellSelection().Empty());
    TCellSelection some(4, 4);
    some.Add({0, 0, 1, 1});
    d.SetCellSelection(some);
    QVERIFY(d.Open(Q(f.Dir.File("sample.sco"))));
    QVERIFY(d.CellSelection().Empty() && d.CellSelection().Width() == 0);
    // Without a scene there is nothing to select.
    d.SetCellSelection(some);
    QVERIFY(d.CellSelection().Empty());
}

void DocumentTest::randomPaintIsKeptWithItsSeed()
{
    TSampleFixture f;
    TScenarioDocument& d = f.Document;
    TObjetScene& village = f.Scene();
    const std::vector<uint8_t> original = f.Saved();
    const std::vector<TGroupSurface> choices{{0, 1}, {0, 2}, {1, 1}};
    const TCellRect all{0, 0, village.Width - 1, village.Height - 1};
    // Only the selected cells, an L, take the paint.
    TCellSelection l(village.Width, village.Height);
    l.Add({0, 0, 0, village.Height - 1});
    l.Add({0, village.Height - 1, village.Width - 1, village.Height - 1});
    d.SetCellSelection(l);
    const std::vector<uint16_t> before = village.Cells;
    TSurfaceBrush brush(choices, true, false, 1234);
    QVERIFY(d.PaintRectangle(village, all, brush) > 0);
    QCOMPARE(d.UndoText(), QStringLiteral("Rectangle"));
    const auto* command = dynamic_cast<const TPaintCellsCommand*>(d.History().command(0));
    QVERIFY(command && command->Seed() == 1234);
    const std::vector<uint16_t> painted = village.Cells;
    for (int row = 0; row < village.Height; ++row)
        for (int col = 0; col < village.Width; ++col) {
            const size_t i = size_t(col + row * village.Width);
            if (!l.Contains(col, row))
                QCOMPARE(painted[i], before[i]);
            else
                QVERIFY((painted[i] & 0xC000) == 0x8000);
        }
    d.Undo();
    QVERIFY(f.Saved() == original);
    d.Redo();
    QVERIFY(village.Cells == painted);
    // The seed kept paints the same cells again.
    d.Undo();
    TSurfaceBrush again(choices, true, false, command->Seed());
    d.PaintRectangle(village, all, again);
    QVERIFY(village.Cells == painted);

    // The selection of the current scene does not hold for another one.
    TObjetScene& plage = *d.Scenario().GetScene(1);
    TSurfaceBrush one(0, 1, true, true);
    d.PaintRectangle(plage, {0, 0, 1, 1}, one);
    for (int col = 0; col < 2; ++col)
        QCOMPARE(plage.CellWord(col, 1), uint16_t(0xC001));
}

QTEST_GUILESS_MAIN(DocumentTest)
#include "DocumentTest.moc"
