/*
 * Carries out the edits of a scenario, records them for undo, and opens, restores and saves the
 * file. An edit takes one of two paths: painting, moves and renames change the model, emit a
 * signal and push a command with the former values, while deletions and pastes push a command that
 * makes the change as it is pushed. During a drag, commands already carried out wait in FHeld,
 * outside the history, until the gesture ends, is cancelled, or another operation needs the
 * history complete. HistoryStepDone keeps the modified flags in line with both, and TrimHistory
 * empties old commands when their bytes pass the limit.
 */
#include "document/TScenarioDocument.h"

#include <QFile>
#include <algorithm>

#include "DecorsGroupMove.h"
#include "FragmentEdits.h"
#include "TCellSelection.h"
#include "document/EditCommands.h"
#include "RecordErrors.h"
#include "TerrainPainting.h"
#include "UnitDecors.h"
#include "UnitScene.h"

namespace {

// The name the model opens a file by.
std::string NativePath(const QString& FileName)
{
    return QFile::encodeName(FileName).toStdString();
}

std::vector<TObjetDecors*> GroupObjects(const TObjetScene& Scene, const std::string& Group)
{
    std::vector<TObjetDecors*> objects;
    for (const auto& obj : Scene.DecorsObjects)
        if (obj->Group == Group)
            objects.push_back(obj.get());
    return objects;
}

// An edit reaches only what stands in the model: an object a command holds
// after its deletion, which a drag in progress may still point at, is left alone.
bool InScene(const TObjetDecors& Obj)
{
    return Obj.Scene && IndexOfItem(Obj.Scene->DecorsObjects, &Obj) >= 0;
}

// The scenario in the file FileName, with the file's state as read; nullptr
// when there is no such file or it is not a scenario. Raises the read's error.
std::unique_ptr<TObjetScenario> ReadScenarioFile(const QString& FileName, TDiskState& State)
{
    std::vector<uint8_t> bytes;
    if (!ReadWithState(FileName, bytes, State))
        return nullptr;
    auto scenario = std::make_unique<TObjetScenario>();
    if (!scenario->LoadFromBytes(std::move(bytes), NativePath(FileName)))
        return nullptr;
    return scenario;
}

template <class T>
bool InList(const std::vector<std::unique_ptr<T>>& List, const T& Item)
{
    // Compared by address: a copy with equal values does not count as being in the list.
    return IndexOfItem(List, &Item) >= 0;
}

} // namespace

TScenarioDocument::TScenarioDocument(QObject* Parent)
    : TDocumentState(Parent)
{
    FHistory.setUndoLimit(HistoryCommandLimit);
    connect(&FHistory, &QUndoStack::indexChanged, this, &TScenarioDocument::HistoryStepDone);
    connect(&FHistory, &QUndoStack::cleanChanged, this, &TScenarioDocument::HistoryStepDone);
}

TScenarioDocument::~TScenarioDocument()
{
    // The commands hold pointers into the scenario: they go first.
    FHeld.clear();
    // Clearing the history emits its signals, which must not call back into a document being
    // destroyed.
    FHistory.disconnect(this);
    FHistory.clear();
}

void TScenarioDocument::SetFileName(const QString& FileName)
{
    // The same name keeps the known file state; a new one drops it below.
    if (FileName == FFileName)
        return;
    FFileName = FileName;
    emit FileNameChanged(FFileName);
    // Nothing is known yet of the file under the new name.
    TakeFileState({});
}

// --- Files

void TScenarioDocument::Reset()
{
    // Held commands are dropped without being undone, since the model they changed is emptied too.
    // They and the history go before ClearState because they point into the scenario.
    FHolding = false;
    FHeld.clear();
    FHistory.clear();
    ClearState();
    SetFileName(QString());
    emit ScenarioReset();
    emit SelectionChanged();
    HistoryStepDone();
}

void TScenarioDocument::New()
{
    Reset();
}

// Moves the loaded content into the document's own scenario object, which stays the same one for
// those who refer to it. FileName is taken by value because Reload passes FFileName itself, which
// Reset empties. Listeners get ScenarioReset twice: for the emptied document, then for the filled
// one.
void TScenarioDocument::Adopt(TObjetScenario& Loaded, QString FileName)
{
    Reset();
    TObjetScenario& scenario = Scenario();
    scenario.Scenes = std::move(Loaded.Scenes);
    // The scenes change owner: the scenario they were read into is destroyed when Open, Reload or
    // Restore returns.
    for (const auto& scene : scenario.Scenes)
        scene->Scenario = &scenario;
    scenario.Title = std::move(Loaded.Title);
    scenario.MainMusic = std::move(Loaded.MainMusic);
    scenario.FileName = NativePath(FileName);
    scenario.Modified = false;
    SetFileName(FileName);
    emit ScenarioReset();
    HistoryStepDone();
}

// Listeners are told even when the state is equal to the former one; TFileWatch relies on the
// signal to forget what it has told and to renew its watches.
void TScenarioDocument::TakeFileState(const TDiskState& State)
{
    FFileState = State;
    emit FileStateChanged();
}

bool TScenarioDocument::Open(const QString& FileName)
{
    const QString name = FileName; // Reset empties the document's own name
    // Read whole before anything changes: a file that fails leaves the
    // document as it was.
    TDiskState state;
    const std::unique_ptr<TObjetScenario> loaded = ReadScenarioFile(name, state);
    if (!loaded)
        return false;
    Adopt(*loaded, name);
    // After Adopt, not before: the change of name inside it sets the file state back to empty.
    TakeFileState(state);
    return true;
}

// Goes through Adopt like Open, so a successful reload also drops the undo history and the
// selection, while a failed read leaves both.
bool TScenarioDocument::Reload()
{
    TDiskState state;
    const std::unique_ptr<TObjetScenario> loaded = ReadScenarioFile(FFileName, state);
    if (!loaded)
        return false;
    Adopt(*loaded, FFileName);
    TakeFileState(state);
    return true;
}

// The content comes from RecoveryFile, the name and disk state from FileName, so that a later Save
// writes to the original place. The state read along with the recovery file is not used. With an
// empty FileName the document has no file and an empty state.
bool TScenarioDocument::Restore(const QString& RecoveryFile, const QString& FileName)
{
    TDiskState state;
    const std::unique_ptr<TObjetScenario> loaded = ReadScenarioFile(RecoveryFile, state);
    if (!loaded)
        return false;
    Adopt(*loaded, FileName);
    TakeFileState(FileName.isEmpty() ? TDiskState() : ReadDiskState(FileName));
    // Nothing to undo, and yet not the file on disk.
    FHistory.resetClean();
    HistoryStepDone();
    return true;
}

void TScenarioDocument::Save()
{
    // One backup generation: the file as it was before this save. The new
    // file is complete on disk before either file is touched, so a failed
    // save leaves the file and its ".bak" as they were.
    PushHeld();
    // Held edits are in the history by now, so the clean mark set after the save stands for
    // exactly the model that was written.
    const std::string path = NativePath(FFileName);
    if (!Scenario().SaveWithBackup(path))
        throw EInOutError("Cannot save \"" + path + "\": a record file is already open", TErrorKind::InputOutput, path);
    SetClean();
    // Read back from the disk after the write, so that TFileWatch finds the document's own save
    // unchanged. A save that fails throws before this and leaves the document modified.
    TakeFileState(ReadDiskState(FFileName));
}

bool TScenarioDocument::IsModified() const
{
    // Held commands count by themselves: they have changed the model, but the history does not
    // know of them yet.
    return !FHeld.empty() || !FHistory.isClean() || Scenario().IsModified();
}

void TScenarioDocument::SetClean()
{
    // Held commands must be below the clean mark. Pushed after it, they would make a document just
    // saved look modified.
    PushHeld();
    FHistory.setClean();
    SyncModified();
    HistoryStepDone();
}

// The model's flags follow the history, not the reverse: undoing back to the saved point clears
// the scenario's flag and that of each scene. Away from that point the scenario's flag alone is
// set here.
void TScenarioDocument::SyncModified()
{
    if (FHistory.isClean() && FHeld.empty()) {
        Scenario().Modified = false;
        for (const auto& scene : Scenario().Scenes)
            scene->Modified = false;
    } else {
        Scenario().Modified = true;
    }
}

void TScenarioDocument::HistoryStepDone()
{
    // Before IsModified, which also reads the scenario's flag: a flag left from an earlier edit
    // would keep the document modified after an undo to the saved point.
    SyncModified();
    const bool modified = IsModified();
    if (modified != FModified) {
        FModified = modified;
        emit ModifiedChanged(modified);
    }
    emit HistoryChanged();
}

// --- History

TDocumentCommand* TScenarioDocument::CommandAt(int Index) const
{
    // The history hands its commands out read-only; the document made each one.
    return const_cast<TDocumentCommand*>(static_cast<const TDocumentCommand*>(FHistory.command(Index)));
}

// The floor for undo. TrimHistory empties commands from the oldest up but leaves them in the
// stack, so they form a run at its bottom: with five commands, the first two forgotten, the result
// is 2. It equals count() when none is kept, and 0 for an empty history.
int TScenarioDocument::FirstKeptCommand() const
{
    int first = 0;
    while (first < FHistory.count() && CommandAt(first)->Forgotten())
        ++first;
    return first;
}

bool TScenarioDocument::CanUndo() const
{
    // The stack's own canUndo would still offer forgotten commands. With two forgotten and index
    // 2, there is nothing left to undo here.
    return !FHeld.empty() || FHistory.index() > FirstKeptCommand();
}

bool TScenarioDocument::CanRedo() const
{
    // Once the drag is recorded, nothing is left to redo.
    return FHeld.empty() && FHistory.canRedo();
}

QString TScenarioDocument::UndoText() const
{
    // Undo first pushes the held commands and then takes back the newest, so the text is that of
    // the last one held.
    if (!FHeld.empty())
        return FHeld.back()->text();
    return CanUndo() ? FHistory.undoText() : QString();
}

QString TScenarioDocument::RedoText() const
{
    return CanRedo() ? FHistory.redoText() : QString();
}

void TScenarioDocument::Undo()
{
    // A drag in progress becomes part of the history first, and is then what gets undone.
    PushHeld();
    if (!CanUndo())
        return;
    // The index now stands at the command just undone: from 3 it falls to 2, and command 2 is the
    // one to count again. After a redo the command is one below the index.
    FHistory.undo();
    // What it holds changes with the side it stands on (a deletion undone gives its objects back).
    Account(*CommandAt(FHistory.index()));
    RaiseDeferredError();
}

void TScenarioDocument::Redo()
{
    PushHeld();
    if (!CanRedo())
        return;
    FHistory.redo();
    Account(*CommandAt(FHistory.index() - 1));
    // Raised last, when the history and the byte count already agree with the model.
    RaiseDeferredError();
}

// Starts a new gesture number, by which Push decides what may be held and CancelGesture what to
// take back. What the former gesture still holds is pushed first, under its own number.
void TScenarioDocument::BeginGesture()
{
    EndGesture();
    NextGesture();
    // The newest command's merges are over: what it kept for them goes.
    if (FHistory.index() > FirstKeptCommand()) {
        TDocumentCommand* newest = CommandAt(FHistory.index() - 1);
        newest->GestureEnded();
        Account(*newest);
    }
}

void TScenarioDocument::BeginDragGesture()
{
    BeginGesture();
    // Set after BeginGesture, which ends the former gesture and so clears this flag.
    FHolding = true;
}

void TScenarioDocument::EndGesture()
{
    FHolding = false;
    PushHeld();
}

void TScenarioDocument::CancelGesture()
{
    FHolding = false;
    if (!FHeld.empty()) {
        // Held out of the history: taken back and gone, the history untouched.
        while (!FHeld.empty()) {
            // Newest first, each command finding the model as it left it.
            FHeld.back()->undo();
            FHeld.pop_back();
        }
        HistoryStepDone();
    }
    // Commands of the gesture that went on the history are the newest ones,
    // with nothing above them to redo.
    while (FHistory.index() == FHistory.count() && FHistory.index() > FirstKeptCommand()) {
        // Covers commands that Push did not hold, such as those carried out by their push. The
        // loop ends at the first command of another gesture, or when something stands above the
        // index, so earlier work is not undone.
        TDocumentCommand* newest = CommandAt(FHistory.index() - 1);
        if (newest->Gesture() != Gesture())
            break;
        // Set before the undo, so that the command knows it is being cancelled. QUndoStack deletes
        // a command that is obsolete after its undo, and index and count then fall together; if it
        // stayed, the index would fall below the count and the loop would end.
        newest->FCancelled = true;
        FHistory.undo();
    }
    RaiseDeferredError();
}

void TScenarioDocument::SetHistoryLimits(int Commands, size_t Bytes)
{
    // QUndoStack accepts a new limit only while it is empty. Both limits are refused together, so
    // that they don't come to disagree.
    if (FHistory.count() > 0)
        return;
    FHistory.setUndoLimit(Commands);
    FByteLimit = Bytes;
}

// To be called again whenever a command's size may have changed: after a push or merge, an undo or
// redo, the end of its gesture, or its forgetting. FAccounted is the size last counted for it.
void TScenarioDocument::Account(TDocumentCommand& Command)
{
    Recount(Command.FAccounted, Command.RecordedBytes());
}

// Takes ownership of Command. FDone tells the two kinds of edit apart: a command whose change is
// already in the model can wait in FHeld during a drag, while one that makes its change when
// pushed cannot, as nothing would happen until the gesture ended.
void TScenarioDocument::Push(TDocumentCommand* Command)
{
    // An edit carried out by its push is never held: it is made at once.
    if (FHolding && Command->Gesture() == Gesture() && Command->FDone) {
        Hold(Command);
        return;
    }
    // The held edits were made earlier, so they must lie below this one for undo to run in the
    // right order.
    PushHeld();
    // QUndoStack calls the command's redo here and may merge and delete it, so Command is not used
    // afterwards. If a merge leaves the older command obsolete, that one goes too and the stack
    // can be empty, hence the test of the index.
    FHistory.push(Command);
    // The command pushed, or the one it merged into, has its size now.
    if (FHistory.index() > 0)
        Account(*CommandAt(FHistory.index() - 1));
    TrimHistory();
    RaiseDeferredError();
}

// Keeps one step of a drag out of the history and takes ownership of it. The redo commands of the
// history survive, so a cancelled drag loses nothing; a push would have deleted them.
void TScenarioDocument::Hold(TDocumentCommand* Command)
{
    std::unique_ptr<TDocumentCommand> command(Command);
    // Merged as the history would merge it once pushed.
    if (!FHeld.empty()) {
        TDocumentCommand& last = *FHeld.back();
        // The rule of QUndoStack: an id of -1 does not merge, equal ids are offered to mergeWith,
        // and a true result means the older command has absorbed the newer. A drag of thirty steps
        // that all merge thus holds a single command.
        if (command->id() != -1 && command->id() == last.id() && last.mergeWith(command.get())) {
            command.reset();
            // A drag back where it began holds nothing.
            if (last.isObsolete())
                FHeld.pop_back();
        }
    }
    if (command)
        FHeld.push_back(std::move(command));
    // The history has not moved and so emits nothing: listeners learn of the held edit from this
    // call.
    HistoryStepDone();
    RaiseDeferredError();
}

void TScenarioDocument::PushHeld()
{
    if (FHeld.empty())
        return;
    // FHeld is emptied before the first push, because each push emits signals whose listeners ask
    // for the modified state and the undo text, and these look at FHeld first.
    std::vector<std::unique_ptr<TDocumentCommand>> held = std::move(FHeld);
    FHeld.clear();
    for (auto& command : held) {
        // Ownership passes to the history. Commands go in the order they were made, and each had
        // its change in the model when it was held.
        FHistory.push(command.release());
        if (FHistory.index() > 0)
            Account(*CommandAt(FHistory.index() - 1));
    }
    TrimHistory();
}

// Forgets the oldest commands until the recorded bytes fit the limit. They keep their place in the
// stack, so no index shifts and FirstKeptCommand finds them. With index 5 and none forgotten,
// commands 0 to 3 may go and command 4 stays; commands waiting for redo, above the index, are not
// touched.
void TScenarioDocument::TrimHistory()
{
    // The newest command always stays, whatever it holds.
    int first = FirstKeptCommand();
    bool dropped = false;
    while (RecordedBytes() > FByteLimit && first < FHistory.index() - 1) {
        TDocumentCommand* oldest = CommandAt(first);
        oldest->Forget();
        Account(*oldest);
        ++first;
        dropped = true;
    }
    if (dropped)
        HistoryStepDone();
}

// --- Terrain

const TCellSelection* TScenarioDocument::PaintLimit(const TObjetScene& Scene) const
{
    // A null pointer means no limit: an empty selection restricts nothing, and a selection belongs
    // to the current scene, so painting in another scene ignores it.
    return &Scene == CurrentScene() && !CellSelection().Empty() ? &CellSelection() : nullptr;
}

// The common end of the painting tools. An empty patch records nothing and returns 0, which the
// callers turn into false. Mergeable is true for the tools that paint along a stroke, the pencil,
// the single cell and the stamp, and false for rectangles and fills, which stay steps of their
// own.
int TScenarioDocument::PaintPatch(TObjetScene& Scene, TCellPatch Patch, const QString& Text, bool Mergeable,
                                  uint64_t Seed)
{
    if (Patch.Empty())
        return 0;
    // Counted now, and the bounds taken below, before the patch is moved into the command.
    const int cells = int(Patch.CellCount());
    Patch.Apply(Scene);
    emit CellsChanged(&Scene, CellsOf(Patch.Bounds(Scene.Width)));
    Push(new TPaintCellsCommand(*this, Scene, Text, std::move(Patch), Mergeable, Seed));
    return cells;
}

bool TScenarioDocument::PaintCell(TObjetScene& Scene, int Col, int Row, uint16_t Word, TCellPaint Kind)
{
    if (Col < 0 || Row < 0 || Col >= Scene.Width || Row >= Scene.Height)
        return false;
    const TCellSelection* limit = PaintLimit(Scene);
    const uint16_t before = Scene.CellWord(Col, Row);
    // A cell that already has this word makes no undo step, so passing over it again in a stroke
    // costs nothing.
    if (before == Word || (limit && !limit->Contains(Col, Row)))
        return false;
    TCellPatch patch;
    // Cells are numbered row by row: in a scene 40 wide, column 3 of row 2 is 3 + 2 * 40 = 83.
    patch.RecordNew(uint32_t(size_t(Col) + size_t(Row) * Scene.Width), before, Word);
    const QString text = Kind == TCellPaint::Pencil ? QStringLiteral("Peinture") : QStringLiteral("Effacement");
    return PaintPatch(Scene, std::move(patch), text, true) > 0;
}

bool TScenarioDocument::PaintPencil(TObjetScene& Scene, int Col, int Row, TSurfaceBrush& Brush)
{
    return PaintPatch(Scene, PlanPencil(Scene, Col, Row, Brush, PaintLimit(Scene)), QStringLiteral("Peinture"), true,
                      Brush.Seed()) > 0;
}

int TScenarioDocument::PaintRectangle(TObjetScene& Scene, const TCellRect& Rect, TSurfaceBrush& Brush)
{
    return PaintPatch(Scene, PlanRectangle(Scene, Rect, Brush, PaintLimit(Scene)), QStringLiteral("Rectangle"), false,
                      Brush.Seed());
}

int TScenarioDocument::FillArea(TObjetScene& Scene, int Col, int Row, int Group, int Surface)
{
    TSurfaceBrush brush(Group, Surface, false, false);
    return FillArea(Scene, Col, Row, brush, TFillMatch::SameSurface);
}

int TScenarioDocument::FillArea(TObjetScene& Scene, int Col, int Row, TSurfaceBrush& Brush, TFillMatch Match)
{
    return PaintPatch(Scene, PlanFill(Scene, Col, Row, Brush, Match, PaintLimit(Scene)), QStringLiteral("Remplissage"),
                      false, Brush.Seed());
}

int TScenarioDocument::PaintStamp(TObjetScene& Scene, const TSceneFragment& Stamp, int Col, int Row)
{
    return PaintPatch(Scene, PlanStamp(Scene, Stamp, Col, Row, PaintLimit(Scene)), QStringLiteral("Tampon"), true);
}

// --- Decors objects

TObjetDecors* TScenarioDocument::PlaceDecors(TObjetScene& Scene, TDecors* Decors, int X, int Y,
                                             const std::string& Group)
{
    // Taken before the insertion, which changes the order of the objects; the command needs the
    // former one to undo.
    TDecorsOrder before = DecorsOrder(Scene);
    TObjetDecors* obj = Scene.PlaceDecors(Decors, X, Y);
    // Set before the signal, so that listeners find the new object already in its group.
    obj->Group = Group;
    emit DecorsObjectsInserted(&Scene, {obj});
    Push(new TDecorsPresenceCommand(*this, Scene, QStringLiteral("Pose d'un décors"), {obj}, true, std::move(before)));
    return obj;
}

bool TScenarioDocument::MoveDecorsObject(TObjetDecors& Obj, int X, int Y)
{
    if (!InScene(Obj))
        return false;
    TObjetScene& scene = *Obj.Scene;
    // The places are noted before the move, and dropped with no trace in the history if the move
    // is refused.
    TItemPlaces before = TItemPlaces::Of(scene, {{&Obj}, {}, {}});
    if (!scene.MoveDecorsObject(&Obj, X, Y))
        return false;
    emit DecorsObjectsChanged(&scene, {&Obj}, TDecorsChange::Position);
    Push(new TMoveItemsCommand(*this, scene, QStringLiteral("Déplacement d'un objet"), std::move(before)));
    return true;
}

bool TScenarioDocument::MoveDecorsGroup(TObjetScene& Scene, const std::string& Group, int DCol, int DRow)
{
    const std::vector<TObjetDecors*> objects = GroupObjects(Scene, Group);
    TItemPlaces before = TItemPlaces::Of(Scene, {objects, {}, {}});
    // The leading :: calls the free function; without it the name would find this method instead.
    if (!::MoveDecorsGroup(Scene, objects, DCol, DRow))
        return false;
    emit DecorsObjectsChanged(&Scene, objects, TDecorsChange::Position);
    Push(new TMoveItemsCommand(*this, Scene, QStringLiteral("Déplacement d'un groupe"), std::move(before)));
    return true;
}

bool TScenarioDocument::RenameDecorsObject(TObjetDecors& Obj, const std::string& DecorsCode, const std::string& Code)
{
    if (!InScene(Obj) || (Obj.DecorsCode == DecorsCode && Obj.Code == Code))
        return false;
    // The former fields are copied before the change, since the command is given nothing else to
    // restore them from.
    std::vector<TEditDecorsCommand::TFields> before{TEditDecorsCommand::FieldsOf(Obj)};
    Obj.DecorsCode = DecorsCode;
    Obj.Code = Code;
    // Follows the change of codes and precedes the signal, so that listeners don't see the new
    // names with the old link.
    Relink({&Obj});
    emit DecorsObjectsChanged(Obj.Scene, {&Obj}, TDecorsChange::Name);
    Push(new TEditDecorsCommand(*this, *Obj.Scene, QStringLiteral("Renommage d'un objet"), {&Obj}, std::move(before),
                                TDecorsChange::Name));
    return true;
}

// Objects may be empty: the group's names travel in the signal and in the command, so a group
// without objects can be renamed and undone as well.
void TScenarioDocument::RenameDecorsGroup(TObjetScene& Scene, const std::vector<TObjetDecors*>& Objects,
                                          const std::string& From, const std::string& To)
{
    std::vector<TEditDecorsCommand::TFields> before;
    for (TObjetDecors* obj : Objects) {
        before.push_back(TEditDecorsCommand::FieldsOf(*obj));
        obj->Group = To;
    }
    emit DecorsGroupRenamed(&Scene, Objects, From, To);
    auto* command = new TEditDecorsCommand(*this, Scene, QStringLiteral("Renommage d'un groupe"), Objects,
                                           std::move(before), TDecorsChange::Group);
    command->SetGroupRename(From, To);
    Push(command);
}

void TScenarioDocument::MirrorDecorsObject(TObjetDecors& Obj)
{
    if (!InScene(Obj))
        return;
    std::vector<TEditDecorsCommand::TFields> before{TEditDecorsCommand::FieldsOf(Obj)};
    Obj.Reversed = !Obj.Reversed;
    emit DecorsObjectsChanged(Obj.Scene, {&Obj}, TDecorsChange::Mirror);
    Push(new TEditDecorsCommand(*this, *Obj.Scene, QStringLiteral("Miroir"), {&Obj}, std::move(before),
                                TDecorsChange::Mirror));
}

void TScenarioDocument::SetDecorsGroup(TObjetDecors& Obj, const std::string& Group)
{
    if (!InScene(Obj))
        return;
    std::vector<TEditDecorsCommand::TFields> before{TEditDecorsCommand::FieldsOf(Obj)};
    Obj.Group = Group;
    emit DecorsObjectsChanged(Obj.Scene, {&Obj}, TDecorsChange::Group);
    Push(new TEditDecorsCommand(*this, *Obj.Scene, QStringLiteral("Changement de groupe"), {&Obj},
                                std::move(before), TDecorsChange::Group));
}

// A group exists in the model only as the Group text of its objects, so a group with none changes
// nothing there. It lives in the signal, for those who list groups, and in the command, which can
// then undo it.
void TScenarioDocument::AddDecorsGroup(TObjetScene& Scene, const std::string& Name)
{
    emit DecorsGroupAdded(&Scene, Name);
    Push(new TEmptyGroupCommand(*this, Scene, QStringLiteral("Ajout d'un groupe"), TEmptyGroupCommand::gtDecors,
                                Name, true));
}

void TScenarioDocument::DeleteDecorsGroup(TObjetScene& Scene, const std::string& Name)
{
    // Deselected while the group is still known to the listeners. The objects' own Group texts are
    // not changed here.
    DeselectDecorsGroup(Name);
    emit DecorsGroupRemoved(&Scene, Name);
    Push(new TEmptyGroupCommand(*this, Scene, QStringLiteral("Suppression d'un groupe"),
                                TEmptyGroupCommand::gtDecors, Name, false));
}

bool TScenarioDocument::DeleteDecorsObject(TObjetDecors& Obj)
{
    if (!InScene(Obj))
        return false;
    // No change and no signal here: the command takes the object out as it is pushed and holds it
    // from then on, which keeps pointers to it valid while the command lives.
    Push(new TDecorsPresenceCommand(*this, *Obj.Scene, QStringLiteral("Suppression d'un objet"), {&Obj}, false));
    return true;
}

int TScenarioDocument::PurgeIsolatedObjects(TObjetScene& Scene)
{
    // Collected first, because the push takes objects out of the very list being read. One command
    // for all of them makes the purge a single undo step.
    std::vector<TObjetDecors*> isolated;
    for (const auto& obj : Scene.DecorsObjects)
        if (!obj->Decors)
            isolated.push_back(obj.get());
    if (isolated.empty())
        return 0;
    Push(new TDecorsPresenceCommand(*this, Scene, QStringLiteral("Suppression des objets isolés"), isolated,
                                    false));
    return int(isolated.size());
}

// --- Actions

TAction* TScenarioDocument::AddAction(TObjetScene& Scene, int X, int Y)
{
    TAction* action = Scene.AddAction();
    action->X = uint16_t(X);
    action->Y = uint16_t(Y);
    action->Width = 1;
    action->Height = 1;
    emit ActionInserted(&Scene, Scene.ActionCount() - 1, action);
    // The merge id is the one MoveAction and ResizeAction use, so that drawing out a new action in
    // the same gesture can join its creation in one undo step.
    Push(new TItemPresenceCommand<TAction>(*this, Scene, QStringLiteral("Ajout d'une action"), action, true,
                                           miChangeAction));
    return action;
}

// The common path for actions and sounds: the callers pass a full copy with some fields altered,
// and the old copy goes to the command. The current scene must exist and contain Item, which the
// callers check. A MergeId of -1 keeps the edit a step of its own.
template <class T>
void TScenarioDocument::ChangeItem(T& Item, const T& Values, const QString& Text, int MergeId)
{
    T before = Item;
    Item = Values;
    AnnounceChange(*this, CurrentScene(), &Item);
    Push(new TChangeItemCommand<T>(*this, *CurrentScene(), Text, Item, std::move(before), MergeId));
}

bool TScenarioDocument::MoveAction(TAction& Action, int X, int Y)
{
    // Refused without an undo step: an action that is not in the current scene, a negative
    // position, or the place it already has.
    if (!CurrentScene() || !InList(CurrentScene()->Actions, Action) || X < 0 || Y < 0 || (X == Action.X && Y == Action.Y))
        return false;
    TAction moved = Action;
    moved.X = uint16_t(X);
    moved.Y = uint16_t(Y);
    ChangeItem(Action, moved, QStringLiteral("Déplacement d'une action"), miChangeAction);
    return true;
}

bool TScenarioDocument::ResizeAction(TAction& Action, int Width, int Height)
{
    if (!CurrentScene() || !InList(CurrentScene()->Actions, Action) || Width <= 0 || Height <= 0 ||
        (Width == Action.Width && Height == Action.Height))
        return false;
    TAction resized = Action;
    resized.Width = uint16_t(Width);
    resized.Height = uint16_t(Height);
    ChangeItem(Action, resized, QStringLiteral("Redimensionnement d'une action"), miChangeAction);
    return true;
}

void TScenarioDocument::EditAction(TAction& Action, const std::string& Code, const std::string& Caption,
                                   const std::string& ObjectCode, uint8_t Directions)
{
    if (!CurrentScene() || !InList(CurrentScene()->Actions, Action))
        return;
    TAction edited = Action;
    edited.Code = Code;
    edited.Caption = Caption;
    edited.ObjectCode = ObjectCode;
    edited.Directions = Directions;
    ChangeItem(Action, edited, QStringLiteral("Modification d'une action"), -1);
}

bool TScenarioDocument::DeleteAction(TAction& Action)
{
    if (!CurrentScene() || !InList(CurrentScene()->Actions, Action))
        return false;
    Push(new TItemPresenceCommand<TAction>(*this, *CurrentScene(), QStringLiteral("Suppression d'une action"), &Action,
                                           false, -1));
    return true;
}

// --- Sounds

TBruitage* TScenarioDocument::AddSound(TObjetScene& Scene, const TBruitage& Values)
{
    TBruitage* sound = Scene.AddBruitage();
    *sound = Values;
    // The copied values may name a group; a new sound starts without one, and does so before
    // listeners see it.
    sound->Group.clear();
    emit SoundInserted(&Scene, sound);
    Push(new TItemPresenceCommand<TBruitage>(*this, Scene, QStringLiteral("Ajout d'un bruitage"), sound, true, -1));
    return sound;
}

bool TScenarioDocument::MoveSound(TBruitage& Sound, int X, int Y)
{
    if (!CurrentScene() || !InList(CurrentScene()->Bruitages, Sound) || X < 0 || Y < 0 || (X == Sound.X && Y == Sound.Y))
        return false;
    TBruitage moved = Sound;
    moved.X = uint16_t(X);
    moved.Y = uint16_t(Y);
    ChangeItem(Sound, moved, QStringLiteral("Déplacement d'un bruitage"), miMoveSound);
    return true;
}

bool TScenarioDocument::EditSound(TBruitage& Sound, const TBruitage& Values)
{
    const TBruitage& v = Values;
    const TBruitage& s = Sound;
    // Field by field, so that confirming unchanged values adds no undo step. A field added to
    // TBruitage must be added here too, or an edit of that field alone would be refused.
    if (!CurrentScene() || !InList(CurrentScene()->Bruitages, Sound) || (v.Code == s.Code && v.FileName == s.FileName && v.Group == s.Group && v.X == s.X && v.Y == s.Y &&
                    v.Radius == s.Radius && v.Thickness == s.Thickness && v.Automatic == s.Automatic &&
                    v.Repeating == s.Repeating && v.WaitMin == s.WaitMin && v.WaitAmplitude == s.WaitAmplitude))
        return false;
    ChangeItem(Sound, Values, QStringLiteral("Modification d'un bruitage"), -1);
    return true;
}

bool TScenarioDocument::DeleteSound(TBruitage& Sound)
{
    if (!CurrentScene() || !InList(CurrentScene()->Bruitages, Sound))
        return false;
    Push(new TItemPresenceCommand<TBruitage>(*this, *CurrentScene(), QStringLiteral("Suppression d'un bruitage"), &Sound,
                                             false, -1));
    return true;
}

void TScenarioDocument::DeleteSoundGroup(TObjetScene& Scene, const std::string& Name)
{
    emit SoundGroupRemoved(&Scene, Name);
    Push(new TEmptyGroupCommand(*this, Scene, QStringLiteral("Suppression d'un groupe"),
                                TEmptyGroupCommand::gtSounds, Name, false));
}

// --- Many items and regions at once

bool TScenarioDocument::MoveItems(TObjetScene& Scene, const TSceneItems& Items, int DCol, int DRow)
{
    // Filtered first, because a selection may still name items that were deleted. The same
    // filtered list serves the noted places, the move and the signal.
    const TSceneItems items = ItemsInScene(Scene, Items);
    TItemPlaces before = TItemPlaces::Of(Scene, items);
    if (!MoveSceneItems(Scene, items, DCol, DRow))
        return false;
    AnnounceMoved(*this, Scene, items);
    Push(new TMoveItemsCommand(*this, Scene, QStringLiteral("Déplacer"), std::move(before)));
    return true;
}

void TScenarioDocument::MirrorDecorsObjects(TObjetScene& Scene, const std::vector<TObjetDecors*>& Objects)
{
    const std::vector<TObjetDecors*> objects = ItemsInScene(Scene, {Objects, {}, {}}).DecorsObjects;
    if (objects.empty())
        return;
    // One entry for each object, in the order of objects, since the command receives the two lists
    // side by side.
    std::vector<TEditDecorsCommand::TFields> before;
    for (const TObjetDecors* obj : objects)
        before.push_back(TEditDecorsCommand::FieldsOf(*obj));
    ::MirrorDecorsObjects(objects);
    emit DecorsObjectsChanged(&Scene, objects, TDecorsChange::Mirror);
    Push(new TEditDecorsCommand(*this, Scene, QStringLiteral("Miroir"), objects, std::move(before),
                                TDecorsChange::Mirror));
}

bool TScenarioDocument::DeleteItems(TObjetScene& Scene, const TSceneItems& Items, const QString& Text)
{
    TRegionEdit edit;
    edit.Items = TItemsPresence::Leaving(Scene, Items);
    // With nothing to remove, no command is made. Otherwise the plan is carried out by the push,
    // as in DeleteRegion, and the scene is unchanged until then.
    if (edit.Empty())
        return false;
    Push(new TRegionEditCommand(*this, Scene, Text, std::move(edit)));
    return true;
}

bool TScenarioDocument::DeleteRegion(TObjetScene& Scene, const TCellSelection& Selection, const QString& Text)
{
    TRegionEdit edit = PlanCut(Scene, Selection);
    if (edit.Empty())
        return false;
    Push(new TRegionEditCommand(*this, Scene, Text, std::move(edit)));
    return true;
}

TPasteResult TScenarioDocument::PasteFragment(TObjetScene& Scene, const TSceneFragment& Fragment,
                                              const TPastePlace& Place, const QString& Text)
{
    TPastePlan plan = PlanPaste(Scene, Fragment, Place);
    // Read from the plan before its edit is moved into the command. The counts of missing cells
    // and objects reach the caller even when nothing could be pasted.
    TPasteResult result{!plan.Edit.Empty(), plan.MissingCells, plan.MissingObjects};
    if (!result.Pasted)
        return result;
    const TSceneItems pasted = plan.Edit.Items.Items();
    Push(new TRegionEditCommand(*this, Scene, Text, std::move(plan.Edit)));
    // After the push, which is what puts the pasted items into the scene; their list was taken
    // beforehand, while the plan still held it.
    SelectItems(pasted);
    return result;
}

// --- Scenes and scenario

TObjetScene* TScenarioDocument::AddScene(const TSceneProperties& Properties, uint16_t Width, uint16_t Height)
{
    // Kept for the command, as ShowScene below replaces the current scene.
    TObjetScene* before = CurrentScene();
    TObjetScene* scene = Scenario().AddScene(Properties.Code, Properties.Caption);
    SetProperties(*scene, Properties);
    scene->SetSize(Width, Height);
    // Announced with its properties and size already set, and before it is shown, so that
    // listeners know the scene by the time it becomes current.
    emit SceneInserted(Scenario().SceneCount() - 1, scene);
    ShowScene(scene);
    Push(new TScenePresenceCommand(*this, *scene, QStringLiteral("Ajout d'une scène"), true, before));
    return scene;
}

bool TScenarioDocument::EditScene(TObjetScene& Scene, const TSceneProperties& Properties, uint16_t Width,
                                  uint16_t Height)
{
    const TSceneProperties before = PropertiesOf(Scene);
    // A size under 2 in either direction counts as no resize: asking 1 by 50 of a 40 by 40 scene
    // still applies the properties and leaves the grid alone.
    const bool resized = Width >= 2 && Height >= 2 && (Width != Scene.Width || Height != Scene.Height);
    if (before == Properties && !resized)
        return false;
    // Stays null unless the size changes. The whole grid is copied before SetSize, because
    // shrinking loses the cells cut off and undo must bring them back.
    std::unique_ptr<TSceneGrid> grid;
    if (resized)
        grid = std::make_unique<TSceneGrid>(GridOf(Scene));
    SetProperties(Scene, Properties);
    if (resized) {
        Scene.SetSize(Width, Height);
        // The selection is fitted to the new size before listeners hear of the change.
        FitCellSelection(Scene);
    }
    emit SceneChanged(&Scene, resized);
    Push(new TEditSceneCommand(*this, Scene, before, std::move(grid)));
    return true;
}

void TScenarioDocument::DeleteScene(TObjetScene& Scene)
{
    if (Scenario().IndexOfScene(&Scene) < 0)
        return;
    Push(new TScenePresenceCommand(*this, Scene, QStringLiteral("Suppression d'une scène"), false));
}

void TScenarioDocument::AttachDecorsLibrary(TObjetScene& Scene, const std::string& DecorsFile)
{
    // File, texture names and object order are saved before ReloadLibrary runs, so that the
    // command has the scene as it was.
    std::string before = Scene.DecorsFile;
    std::vector<std::string> names = Scene.TextureNames;
    TDecorsOrder order = DecorsOrder(Scene);
    Scene.DecorsFile = DecorsFile;
    emit SceneChanged(&Scene, false);
    // Only the current scene has its library loaded.
    std::exception_ptr error;
    if (&Scene == CurrentScene()) {
        ReloadLibrary();
        // Taken out and rethrown after the push: the scene already names the new library, so a
        // library that fails to load must still leave a step that can be undone.
        error = TakeDeferredError();
    }
    Push(new TAttachLibraryCommand(*this, Scene, std::move(before), std::move(names), std::move(order)));
    if (error)
        std::rethrow_exception(error);
}

bool TScenarioDocument::SetScenarioProperties(const std::string& Title, const std::string& MainMusic)
{
    if (Title == Scenario().Title && MainMusic == Scenario().MainMusic)
        return false;
    // The former texts are copied before being overwritten and then moved into the command. Equal
    // values have returned above without a step.
    std::string title = Scenario().Title;
    std::string music = Scenario().MainMusic;
    Scenario().Title = Title;
    Scenario().MainMusic = MainMusic;
    emit ScenarioPropertiesChanged();
    Push(new TScenarioPropertiesCommand(*this, std::move(title), std::move(music)));
    return true;
}
