/*
 * Undoes and redoes the document's edits by writing recorded values, places, orders or whole
 * objects back into the model, then emitting the document's signals so that the views follow.
 * QUndoStack calls redo() and undo() of TDocumentCommand, which handle the first push, forgotten
 * commands and the current scene before passing control to the Redo() and Undo() of the concrete
 * command. Several of those share one Put() given either the state before or the state after; the
 * presence commands instead move ownership between the model and FHeld. Raw pointers to items are
 * kept across commands, so an object taken out must stay at the same address until it is put back.
 * The history has to be replayed strictly in order, since recorded indices and drawing orders fit
 * only the model state they were taken from. RecordedBytes() tells the document roughly what each
 * command costs in memory.
 */
#include "document/EditCommands.h"

#include <algorithm>
#include <unordered_set>

#include "document/TDocumentState.h"
#include "UnitDecors.h"
#include "UnitScene.h"

namespace {

// Counts the capacity rather than the size, as that is what the vector has allocated.
size_t OrderBytes(const TDecorsOrder& Order)
{
    return Order.capacity() * sizeof(TObjetDecors*);
}

// Heap bytes of a string. Up to 15 characters are taken to sit inside the std::string object
// itself, already counted by the sizeof of its owner: a capacity of 15 gives 0, a capacity of 30
// gives 31 with the terminator.
size_t TextBytes(const std::string& Text)
{
    return Text.capacity() > 15 ? Text.capacity() + 1 : 0;
}

// The lists and signals of the two kinds of scene items that commands add,
// change and delete alike.
template <class T>
struct TItemKind;

// Lets the item command templates reach the right list and signals at compile time. A new kind of
// item needs its own specialization with these same members, as the primary template is only
// declared.
template <>
struct TItemKind<TAction> {
    static std::vector<std::unique_ptr<TAction>>& List(TObjetScene& Scene) { return Scene.Actions; }
    static void Inserted(TDocumentState& D, TObjetScene* S, int Index, TAction* Item)
    {
        emit D.ActionInserted(S, Index, Item);
    }
    // Called once the item has left the list but is still alive in the command. The selection
    // drops it before the signal, so that a view reacting to the signal does not find it still
    // selected.
    static void Removed(TDocumentState& D, TObjetScene* S, int Index, TAction* Item)
    {
        D.Deselect(Item);
        emit D.ActionRemoved(S, Index, Item);
    }
    static void Changed(TDocumentState& D, TObjetScene* S, TAction* Item) { emit D.ActionChanged(S, Item); }
    static size_t Bytes(const TAction& A) { return TextBytes(A.Code) + TextBytes(A.Caption) + TextBytes(A.ObjectCode); }
};

template <>
struct TItemKind<TBruitage> {
    static std::vector<std::unique_ptr<TBruitage>>& List(TObjetScene& Scene) { return Scene.Bruitages; }
    // The index is accepted to match the signature for actions and then ignored, because the sound
    // signals carry no row.
    static void Inserted(TDocumentState& D, TObjetScene* S, int, TBruitage* Item)
    {
        emit D.SoundInserted(S, Item);
    }
    static void Removed(TDocumentState& D, TObjetScene* S, int, TBruitage* Item)
    {
        D.Deselect(Item);
        emit D.SoundRemoved(S, Item);
    }
    static void Changed(TDocumentState& D, TObjetScene* S, TBruitage* Item) { emit D.SoundChanged(S, Item); }
    static size_t Bytes(const TBruitage& B) { return TextBytes(B.Code) + TextBytes(B.FileName) + TextBytes(B.Group); }
};

} // namespace

// Right and Bottom are inclusive, hence the + 1: columns 2 to 4 give a width of 3. An empty
// rectangle becomes a null QRect, which callers can test with isEmpty().
QRect CellsOf(const TCellRect& Rect)
{
    return Rect.Empty() ? QRect() : QRect(Rect.Left, Rect.Top, Rect.Right - Rect.Left + 1, Rect.Bottom - Rect.Top + 1);
}

void AnnounceChange(TDocumentState& Document, TObjetScene* Scene, TAction* Action)
{
    TItemKind<TAction>::Changed(Document, Scene, Action);
}

void AnnounceChange(TDocumentState& Document, TObjetScene* Scene, TBruitage* Sound)
{
    TItemKind<TBruitage>::Changed(Document, Scene, Sound);
}

// The decors objects go out together in one signal, while actions and sounds get one signal
// apiece. The items must already stand at their new places.
void AnnounceMoved(TDocumentState& Document, TObjetScene& Scene, const TSceneItems& Items)
{
    if (!Items.DecorsObjects.empty())
        emit Document.DecorsObjectsChanged(&Scene, Items.DecorsObjects, TDecorsChange::Position);
    for (TAction* action : Items.Actions)
        AnnounceChange(Document, &Scene, action);
    for (TBruitage* sound : Items.Bruitages)
        AnnounceChange(Document, &Scene, sound);
}

// --- TDocumentCommand

TDocumentCommand::TDocumentCommand(TDocumentState& Document, TObjetScene* Scene, const QString& Text)
    : QUndoCommand(Text), FDocument(Document), FScene(Scene), FGesture(Document.Gesture())
{
}

// Gives back the bytes the document counted for this command. This goes through a reference, so
// the document must outlive its commands.
TDocumentCommand::~TDocumentCommand()
{
    FDocument.Recount(FAccounted, 0);
}

// QUndoStack::push() calls redo() at once, so this runs for a new command as well as for a true
// redo.
void TDocumentCommand::redo()
{
    // The first redo is the push of an edit the document has made already.
    if (FDone) {
        // Cleared on the skipped call, so that the next redo, after an undo, does reach Redo().
        FDone = false;
        return;
    }
    if (FForgotten)
        return;
    // The scene is shown before the model changes, so that the signals Redo() emits concern the
    // scene the views are showing.
    if (FScene)
        FDocument.ShowScene(FScene);
    Redo();
}

void TDocumentCommand::undo()
{
    if (FForgotten)
        return;
    if (FScene)
        FDocument.ShowScene(FScene);
    Undo();
    // Set only after Undo() has put the model back: QUndoStack deletes an obsolete command as soon
    // as its undo() returns.
    if (FCancelled)
        setObsolete(true);
}

// The base share: the base object and its label, at two bytes per QChar, so a label of 10
// characters adds 20. Derived classes add what they hold on top of this.
size_t TDocumentCommand::RecordedBytes() const
{
    return FForgotten ? sizeof(*this) : sizeof(*this) + size_t(text().size()) * sizeof(QChar);
}

// Meant for the constructors of commands whose edit is still to be made. With FDone false, the
// redo() of the push goes through to Redo() instead of being skipped.
void TDocumentCommand::RunOnPush()
{
    FDone = false;
}

// Once the flag is set, redo() and undo() return at once, so the emptied record is never written
// into the model.
void TDocumentCommand::Forget()
{
    Release();
    FForgotten = true;
}

// The gesture number is taken when a command is built, so two commands compare equal only if no
// new gesture began between them. A command of a foreign class fails the cast and gives false.
bool TDocumentCommand::SameGesture(const QUndoCommand* Other) const
{
    const auto* other = dynamic_cast<const TDocumentCommand*>(Other);
    return other && other->FGesture == FGesture && other->FScene == FScene;
}

// --- TPaintCellsCommand

TPaintCellsCommand::TPaintCellsCommand(TDocumentState& Document, TObjetScene& Scene, const QString& Text,
                                       TCellPatch Patch, bool Mergeable, uint64_t Seed)
    : TDocumentCommand(Document, &Scene, Text), FPatch(std::move(Patch)), FCells(CellsOf(FPatch.Bounds(Scene.Width))),
      FMergeable(Mergeable), FSeed(Seed)
{
}

// QUndoStack tries this only when both ids are equal and not -1. The texts are compared as well,
// because the various paint tools share the id miPaint and must stay separate steps under their
// own labels.
bool TPaintCellsCommand::mergeWith(const QUndoCommand* Other)
{
    const auto* other = dynamic_cast<const TPaintCellsCommand*>(Other);
    if (!FMergeable || !other || !SameGesture(other) || other->text() != text())
        return false;
    // A few cells are looked for in the patch; more, the stamps of a drag,
    // through the positions kept for the gesture.
    if (FPatch.CellCount() + other->FPatch.CellCount() <= 64)
        FPatch.Append(other->FPatch);
    else
        FPatch.Append(other->FPatch, FWhere);
    // The united rectangle also covers cells between the steps: columns 2 to 3 and 6 to 7 give 2
    // to 7. Undo thus announces at least what any merged step changed.
    FCells |= other->FCells;
    return true;
}

size_t TPaintCellsCommand::RecordedBytes() const
{
    return TDocumentCommand::RecordedBytes() + FPatch.Bytes() + FWhere.Bytes();
}

// The positions serve only to find cells while merging, so they can be freed early; the patch
// alone is enough to undo and redo.
void TPaintCellsCommand::GestureEnded()
{
    FWhere = {};
}

void TPaintCellsCommand::Changed()
{
    emit FDocument.CellsChanged(FScene, FCells);
}

void TPaintCellsCommand::Redo()
{
    FPatch.Apply(*FScene);
    Changed();
}

void TPaintCellsCommand::Undo()
{
    // Nothing merges into a command undone.
    FWhere = {};
    FPatch.Revert(*FScene);
    Changed();
}

void TPaintCellsCommand::Release()
{
    FPatch = TCellPatch();
    FWhere = {};
}

// --- TMoveItemsCommand

TMoveItemsCommand::TMoveItemsCommand(TDocumentState& Document, TObjetScene& Scene, const QString& Text,
                                     TItemPlaces Before)
    : TDocumentCommand(Document, &Scene, Text), FBefore(std::move(Before)),
      FAfter(TItemPlaces::Of(Scene, FBefore.Items()))
{
}

// Keeps the first FBefore and takes the newest FAfter, so steps from A to B and B to C become one
// from A to C. If the next step leads back to A, both states are equal and the command is marked
// obsolete, which makes QUndoStack drop it. Lists of different items do not merge.
bool TMoveItemsCommand::mergeWith(const QUndoCommand* Other)
{
    const auto* other = dynamic_cast<const TMoveItemsCommand*>(Other);
    if (!other || !SameGesture(other) || other->FBefore.Items() != FBefore.Items())
        return false;
    FAfter = other->FAfter;
    // A drag that ends where it began, in the same order, changed nothing.
    setObsolete(FAfter == FBefore);
    return true;
}

size_t TMoveItemsCommand::RecordedBytes() const
{
    return TDocumentCommand::RecordedBytes() + FBefore.Bytes() + FAfter.Bytes();
}

// Places and drawing order are restored in full before the first signal, so that no view sees some
// items moved and others not.
void TMoveItemsCommand::Put(const TItemPlaces& Places)
{
    Places.Restore(*FScene);
    AnnounceMoved(FDocument, *FScene, Places.Items());
}

void TMoveItemsCommand::Redo()
{
    Put(FAfter);
}

void TMoveItemsCommand::Undo()
{
    Put(FBefore);
}

void TMoveItemsCommand::Release()
{
    FBefore = {};
    FAfter = {};
}

// --- TRegionEditCommand

namespace {

// Whether the items, which come and go together, are in the scene.
bool ItemsIn(const TObjetScene& Scene, const TSceneItems& Items)
{
    // One item answers for the whole group, the first of the first kind that has any. With no
    // items at all the result is false.
    if (!Items.DecorsObjects.empty())
        return IndexOfItem(Scene.DecorsObjects, Items.DecorsObjects.front()) >= 0;
    if (!Items.Actions.empty())
        return IndexOfItem(Scene.Actions, Items.Actions.front()) >= 0;
    return !Items.Bruitages.empty() && IndexOfItem(Scene.Bruitages, Items.Bruitages.front()) >= 0;
}

// The index of each of the given actions in the scene's list, ascending.
std::vector<std::pair<int, TAction*>> ActionIndices(const TObjetScene& Scene, const std::vector<TAction*>& Actions)
{
    std::vector<std::pair<int, TAction*>> indices;
    if (Actions.empty())
        return indices;
    // A set lets the scene's list be walked once, however many actions are wanted, and that walk
    // is what yields the indices in ascending order.
    const std::unordered_set<const TAction*> wanted(Actions.begin(), Actions.end());
    for (size_t i = 0; i < Scene.Actions.size(); ++i)
        if (wanted.count(Scene.Actions[i].get()))
            indices.emplace_back(int(i), Scene.Actions[i].get());
    return indices;
}

} // namespace

TRegionEditCommand::TRegionEditCommand(TDocumentState& Document, TObjetScene& Scene, const QString& Text,
                                       TRegionEdit Edit)
    : TDocumentCommand(Document, &Scene, Text), FEdit(std::move(Edit)), FCells(CellsOf(FEdit.Cells.Bounds(Scene.Width)))
{
    // Unlike a paint or a move, the edit has not touched the scene yet; the first redo() applies
    // it.
    RunOnPush();
}

size_t TRegionEditCommand::RecordedBytes() const
{
    return TDocumentCommand::RecordedBytes() + FEdit.Bytes();
}

// Whether items come or go does not follow from Forward: a deletion run forward removes them, a
// paste run forward brings them in. The answer is read from the scene instead, so both kinds of
// edit, in both directions, share this code.
void TRegionEditCommand::Run(bool Forward)
{
    TObjetScene& scene = *FScene;
    const TSceneItems& items = FEdit.Items.Items();
    // Must be asked before the edit is applied, since applying it reverses the answer.
    const bool leaving = ItemsIn(scene, items);
    // Rows of the action list go from the highest index down, so that each
    // index still holds when its row goes.
    std::vector<std::pair<int, TAction*>> actions = leaving ? ActionIndices(scene, items.Actions) : decltype(actions)();
    if (Forward)
        FEdit.Apply(scene);
    else
        FEdit.Revert(scene);
    if (!FCells.isEmpty())
        emit FDocument.CellsChanged(FScene, FCells);
    // An edit of cells alone ends here, its cells already announced.
    if (items.Empty())
        return;
    if (leaving) {
        // The items are out of the scene by now, so the selection must let go of them before the
        // views hear of it.
        FDocument.Deselect(items);
        if (!items.DecorsObjects.empty())
            emit FDocument.DecorsObjectsRemoved(FScene, items.DecorsObjects);
        // With rows 2 and 5 leaving, 5 is announced first and then 2. The other way round, the row
        // once at 5 would have moved to 4 in a view that follows row by row.
        for (auto it = actions.rbegin(); it != actions.rend(); ++it)
            emit FDocument.ActionRemoved(FScene, it->first, it->second);
        for (TBruitage* sound : items.Bruitages)
            emit FDocument.SoundRemoved(FScene, sound);
        return;
    }
    if (!items.DecorsObjects.empty())
        emit FDocument.DecorsObjectsInserted(FScene, items.DecorsObjects);
    // The indices are taken after the edit, in the final list, and go upwards: rows 2 and 5 are
    // inserted in that order, so each lands at its final place.
    for (const auto& [index, action] : ActionIndices(scene, items.Actions))
        emit FDocument.ActionInserted(FScene, index, action);
    for (TBruitage* sound : items.Bruitages)
        emit FDocument.SoundInserted(FScene, sound);
}

void TRegionEditCommand::Release()
{
    FEdit = TRegionEdit();
}

// --- TEditDecorsCommand

TEditDecorsCommand::TFields TEditDecorsCommand::FieldsOf(const TObjetDecors& Obj)
{
    return {Obj.DecorsCode, Obj.Code, Obj.Group, Obj.Reversed};
}

// Objects and Before run in parallel: Before[i] belongs to Objects[i], so both must have the same
// length and order. The objects carry their new values already.
TEditDecorsCommand::TEditDecorsCommand(TDocumentState& Document, TObjetScene& Scene, const QString& Text,
                                       std::vector<TObjetDecors*> Objects, std::vector<TFields> Before,
                                       TDecorsChange What)
    : TDocumentCommand(Document, &Scene, Text), FObjects(std::move(Objects)), FBefore(std::move(Before)), FWhat(What)
{
    for (const TObjetDecors* obj : FObjects)
        FAfter.push_back(FieldsOf(*obj));
}

// To be called before the command can be undone. It changes only which signal Put() emits; the
// group names of the objects themselves are in FBefore and FAfter.
void TEditDecorsCommand::SetGroupRename(std::string From, std::string To)
{
    FGroupRename = true;
    FFrom = std::move(From);
    FTo = std::move(To);
}

size_t TEditDecorsCommand::RecordedBytes() const
{
    size_t bytes = TDocumentCommand::RecordedBytes() + FObjects.capacity() * sizeof(TObjetDecors*) +
                   (FBefore.capacity() + FAfter.capacity()) * sizeof(TFields) + TextBytes(FFrom) + TextBytes(FTo);
    for (const auto* fields : {&FBefore, &FAfter})
        for (const TFields& f : *fields)
            bytes += TextBytes(f.DecorsCode) + TextBytes(f.Code) + TextBytes(f.Group);
    return bytes;
}

// Writes the four fields back into the objects in place, so pointers to them stay good. Fields
// must have an entry for each object.
void TEditDecorsCommand::Put(const std::vector<TFields>& Fields, bool Forward)
{
    for (size_t i = 0; i < FObjects.size(); ++i) {
        TObjetDecors& obj = *FObjects[i];
        obj.DecorsCode = Fields[i].DecorsCode;
        obj.Code = Fields[i].Code;
        obj.Group = Fields[i].Group;
        obj.Reversed = Fields[i].Reversed;
    }
    // Only a change of the Name kind needs the objects linked again, and this is done before the
    // views are told.
    if (FWhat == TDecorsChange::Name)
        FDocument.Relink(FObjects);
    // The names are given as old, then new, in the direction taken: a group renamed from "A" to
    // "B" is announced as A, B on redo and as B, A on undo.
    if (FGroupRename)
        emit FDocument.DecorsGroupRenamed(FScene, FObjects, Forward ? FFrom : FTo, Forward ? FTo : FFrom);
    else
        emit FDocument.DecorsObjectsChanged(FScene, FObjects, FWhat);
}

void TEditDecorsCommand::Redo()
{
    Put(FAfter, true);
}

void TEditDecorsCommand::Undo()
{
    Put(FBefore, false);
}

// --- TEmptyGroupCommand

TEmptyGroupCommand::TEmptyGroupCommand(TDocumentState& Document, TObjetScene& Scene, const QString& Text,
                                       TTree Tree, std::string Name, bool Added)
    : TDocumentCommand(Document, &Scene, Text), FTree(Tree), FName(std::move(Name)), FAdded(Added)
{
}

// Works through the selection and signals only; no data of the scene is written, as the group has
// no members to carry its name.
void TEmptyGroupCommand::Show(bool Present)
{
    if (FTree == gtDecors) {
        if (Present) {
            emit FDocument.DecorsGroupAdded(FScene, FName);
        } else {
            FDocument.DeselectDecorsGroup(FName);
            emit FDocument.DecorsGroupRemoved(FScene, FName);
        }
    } else if (Present) {
        emit FDocument.SoundGroupAdded(FScene, FName);
    } else {
        emit FDocument.SoundGroupRemoved(FScene, FName);
    }
}

// --- TDecorsPresenceCommand

TDecorsPresenceCommand::TDecorsPresenceCommand(TDocumentState& Document, TObjetScene& Scene, const QString& Text,
                                               std::vector<TObjetDecors*> Objects, bool Inserted,
                                               TDecorsOrder OrderWithout)
    : TDocumentCommand(Document, &Scene, Text), FObjects(std::move(Objects)), FInserted(Inserted),
      FOrderWith(DecorsOrder(Scene)), FOrderWithout(std::move(OrderWithout))
{
    // For an insertion both orders are already known: the one with the objects was read from the
    // scene just now, the other came from the caller.
    if (FInserted)
        return;
    // The objects leave when the command is pushed; without them the order
    // is the present one less them.
    const std::unordered_set<const TObjetDecors*> leaving(FObjects.begin(), FObjects.end());
    // For a deletion the order is worked out here, and anything the caller passed is discarded.
    // From a, b, c, d with b and d leaving, it becomes a, c.
    FOrderWithout.clear();
    for (TObjetDecors* obj : FOrderWith)
        if (!leaving.count(obj))
            FOrderWithout.push_back(obj);
    RunOnPush();
}

// Objects count only while this command owns them, so the figure differs before and after an undo
// or a redo.
size_t TDecorsPresenceCommand::RecordedBytes() const
{
    size_t bytes = TDocumentCommand::RecordedBytes() + FObjects.capacity() * sizeof(TObjetDecors*) +
                   OrderBytes(FOrderWith) + OrderBytes(FOrderWithout) +
                   FHeld.capacity() * sizeof(std::unique_ptr<TObjetDecors>);
    for (const auto& obj : FHeld)
        bytes += sizeof(TObjetDecors) + TextBytes(obj->Code) + TextBytes(obj->Group) + TextBytes(obj->DecorsCode);
    return bytes;
}

// The objects move to FHeld rather than being destroyed, which keeps the pointers in FObjects
// valid for the calls below and for a later PutBack(). The signal comes last, with the order and
// the selection already settled.
void TDecorsPresenceCommand::TakeOut()
{
    FHeld = TakeItemsOut(FScene->DecorsObjects, FObjects);
    RestoreDecorsOrder(*FScene, FOrderWithout);
    FDocument.Deselect(FObjects);
    emit FDocument.DecorsObjectsRemoved(FScene, FObjects);
}

// The objects are simply appended, and RestoreDecorsOrder then moves each to its recorded place in
// the drawing order.
void TDecorsPresenceCommand::PutBack()
{
    for (auto& obj : FHeld)
        FScene->DecorsObjects.push_back(std::move(obj));
    // The moves left null pointers behind. RecordedBytes() dereferences each entry, so they must
    // not stay in the list.
    FHeld.clear();
    RestoreDecorsOrder(*FScene, FOrderWith);
    FDocument.Relink(FObjects);
    emit FDocument.DecorsObjectsInserted(FScene, FObjects);
}

void TDecorsPresenceCommand::Redo()
{
    if (FInserted)
        PutBack();
    else
        TakeOut();
}

void TDecorsPresenceCommand::Undo()
{
    if (FInserted)
        TakeOut();
    else
        PutBack();
}

// Destroys the objects that are out of the scene. Those still in the scene are owned there and are
// unaffected, as FObjects holds plain pointers.
void TDecorsPresenceCommand::Release()
{
    FHeld.clear();
    FObjects = {};
    FOrderWith = {};
    FOrderWithout = {};
}

// --- TItemPresenceCommand

template <class T>
TItemPresenceCommand<T>::TItemPresenceCommand(TDocumentState& Document, TObjetScene& Scene, const QString& Text,
                                              T* Item, bool Inserted, int MergeId)
    : TDocumentCommand(Document, &Scene, Text), FItem(Item), FInserted(Inserted),
      FIndex(IndexOfItem(TItemKind<T>::List(Scene), Item)), FMergeId(MergeId)
{
    // A deletion is carried out when the command is pushed.
    if (!FInserted)
        RunOnPush();
}

// An insertion absorbs changes to its own item, such as the stretching of a zone being drawn, so
// that one undo removes the finished zone. Commands of its own class are refused, and so is a
// merge into a deletion.
template <class T>
bool TItemPresenceCommand<T>::mergeWith(const QUndoCommand* Other)
{
    const auto* other = dynamic_cast<const TChangeItemCommand<T>*>(Other);
    // The item is kept as it is when taken out, so the change needs no record.
    return FInserted && other && SameGesture(other) && other->Item() == FItem;
}

template <class T>
size_t TItemPresenceCommand<T>::RecordedBytes() const
{
    return TDocumentCommand::RecordedBytes() + (FHeld ? sizeof(T) + TItemKind<T>::Bytes(*FHeld) : 0);
}

// FIndex was read when the command was built. It still fits because undo and redo bring the list
// back to the same state before this runs.
template <class T>
void TItemPresenceCommand<T>::TakeOut()
{
    FHeld = TakeItemAt(TItemKind<T>::List(*FScene), size_t(FIndex));
    TItemKind<T>::Removed(FDocument, FScene, FIndex, FItem);
}

// The same object returns to the same row, so FItem and the pointers in other commands still point
// to it.
template <class T>
void TItemPresenceCommand<T>::PutBack()
{
    InsertItemAt(TItemKind<T>::List(*FScene), size_t(FIndex), std::move(FHeld));
    TItemKind<T>::Inserted(FDocument, FScene, FIndex, FItem);
}

template <class T>
void TItemPresenceCommand<T>::Redo()
{
    if (FInserted)
        PutBack();
    else
        TakeOut();
}

template <class T>
void TItemPresenceCommand<T>::Undo()
{
    if (FInserted)
        TakeOut();
    else
        PutBack();
}

// Frees a deleted item for good. For an item still in the scene FHeld is empty and nothing is
// lost.
template <class T>
void TItemPresenceCommand<T>::Release()
{
    FHeld.reset();
}

// The member bodies are defined in this source file, so other files can link only against the
// types instantiated here.
template class TItemPresenceCommand<TAction>;
template class TItemPresenceCommand<TBruitage>;

// --- TChangeItemCommand

template <class T>
TChangeItemCommand<T>::TChangeItemCommand(TDocumentState& Document, TObjetScene& Scene, const QString& Text,
                                          T& Item, T Before, int MergeId)
    : TDocumentCommand(Document, &Scene, Text), FItem(&Item), FBefore(std::move(Before)), FAfter(Item),
      FMergeId(MergeId)
{
}

// The first FBefore stays and the last FAfter wins: a position going from 10 to 12, then from 12
// to 15, becomes one step from 10 to 15, and undo returns to 10.
template <class T>
bool TChangeItemCommand<T>::mergeWith(const QUndoCommand* Other)
{
    const auto* other = dynamic_cast<const TChangeItemCommand<T>*>(Other);
    if (!other || !SameGesture(other) || other->FItem != FItem)
        return false;
    FAfter = other->FAfter;
    return true;
}

template <class T>
size_t TChangeItemCommand<T>::RecordedBytes() const
{
    return TDocumentCommand::RecordedBytes() + TItemKind<T>::Bytes(FBefore) + TItemKind<T>::Bytes(FAfter);
}

// Assigns into the existing object instead of replacing it, so its address, which views and other
// commands hold, does not change.
template <class T>
void TChangeItemCommand<T>::Put(const T& Values)
{
    *FItem = Values;
    TItemKind<T>::Changed(FDocument, FScene, FItem);
}

template <class T>
void TChangeItemCommand<T>::Redo()
{
    Put(FAfter);
}

template <class T>
void TChangeItemCommand<T>::Undo()
{
    Put(FBefore);
}

template class TChangeItemCommand<TAction>;
template class TChangeItemCommand<TBruitage>;

// --- TScenePresenceCommand

TScenePresenceCommand::TScenePresenceCommand(TDocumentState& Document, TObjetScene& Scene, const QString& Text,
                                             bool Inserted, TObjetScene* CurrentBefore)
    : TDocumentCommand(Document, nullptr, Text), FTarget(&Scene), FInserted(Inserted),
      FIndex(Document.Scenario().IndexOfScene(&Scene)), FCurrentBefore(CurrentBefore),
      FCurrentAfter(Document.CurrentScene())
{
    // The base class was given no scene, because the target may be out of the scenario when undo
    // or redo begins; Redo() and Undo() choose the scene to show themselves.
    if (FInserted)
        return;
    // A deletion is carried out when the command is pushed. The current
    // scene deleted, the scene whose row takes its place becomes current: the
    // next one, or the previous one for the last row, or none.
    FCurrentBefore = Document.CurrentScene();
    // Deleting a scene that is not the current one leaves the current one as it is.
    FCurrentAfter = FCurrentBefore;
    if (FCurrentBefore == &Scene) {
        // The scene is still in the list at this point. With three scenes, deleting index 1 picks
        // index 2, and deleting index 2, the last, picks index 1. A lone scene leads to index -1,
        // the case of no scene.
        const TObjetScenario& scenario = Document.Scenario();
        FCurrentAfter = FIndex + 1 < scenario.SceneCount() ? scenario.GetScene(FIndex + 1)
                                                           : scenario.GetScene(FIndex - 1);
    }
    RunOnPush();
}

// The scene's content counts only while the command owns it. Items are taken at their fixed size
// plus one pointer, without their texts, so this is an estimate.
size_t TScenePresenceCommand::RecordedBytes() const
{
    size_t bytes = TDocumentCommand::RecordedBytes();
    if (FHeld) {
        bytes += sizeof(TObjetScene) + FHeld->Cells.capacity() * sizeof(uint16_t) +
                 FHeld->DecorsObjects.size() * (sizeof(TObjetDecors) + sizeof(void*)) +
                 FHeld->Actions.size() * (sizeof(TAction) + sizeof(void*)) +
                 FHeld->Bruitages.size() * (sizeof(TBruitage) + sizeof(void*));
    }
    return bytes;
}

void TScenePresenceCommand::TakeOut(TObjetScene* ShownInstead)
{
    // Straight to the scene shown next, so that the views do not go through
    // a state with no scene.
    if (FDocument.CurrentScene() == FTarget)
        FDocument.ShowScene(ShownInstead);
    // The library is released before the scene is set aside, so a deleted scene waiting in the
    // history does not keep it loaded.
    FTarget->FreeDecorsLibrary();
    auto& scenes = FDocument.Scenario().Scenes;
    FHeld = TakeItemAt(scenes, size_t(FIndex));
    // The scene has left the list, but the pointer sent is still valid because FHeld owns the
    // scene.
    emit FDocument.SceneRemoved(FIndex, FTarget);
}

// Only inserts and announces; the caller shows a scene afterwards, when the target is in the
// scenario again.
void TScenePresenceCommand::PutBack()
{
    InsertItemAt(FDocument.Scenario().Scenes, size_t(FIndex), std::move(FHeld));
    emit FDocument.SceneInserted(FIndex, FTarget);
}

void TScenePresenceCommand::Redo()
{
    if (FInserted)
        PutBack();
    else
        TakeOut(FCurrentAfter);
    // Needed after an insertion, and after a deletion when another scene was current at the moment
    // of the redo.
    FDocument.ShowScene(FCurrentAfter);
}

void TScenePresenceCommand::Undo()
{
    if (FInserted)
        TakeOut(FCurrentBefore);
    else
        PutBack();
    FDocument.ShowScene(FCurrentBefore);
}

void TScenePresenceCommand::Release()
{
    FHeld.reset();
}

// --- TEditSceneCommand

TEditSceneCommand::TEditSceneCommand(TDocumentState& Document, TObjetScene& Scene, TSceneProperties Before,
                                     std::unique_ptr<TSceneGrid> GridBefore)
    : TDocumentCommand(Document, &Scene, QStringLiteral("Modification d'une scène")), FBefore(std::move(Before)),
      FAfter(PropertiesOf(Scene)), FGridBefore(std::move(GridBefore))
{
    // A missing grid means the size did not change. FGridAfter then stays null too, so Put()
    // leaves the cells alone in both directions.
    if (FGridBefore)
        FGridAfter = std::make_unique<TSceneGrid>(GridOf(Scene));
}

size_t TEditSceneCommand::RecordedBytes() const
{
    size_t bytes = TDocumentCommand::RecordedBytes();
    for (const TSceneProperties* p : {&FBefore, &FAfter})
        bytes += TextBytes(p->Code) + TextBytes(p->Caption) + TextBytes(p->MusicFile) + TextBytes(p->AmbianceFile);
    for (const auto* grid : {FGridBefore.get(), FGridAfter.get()})
        if (grid)
            bytes += sizeof(TSceneGrid) + grid->Cells.capacity() * sizeof(uint16_t);
    return bytes;
}

// The cell selection is fitted after the grid is restored, since it depends on the new size. The
// flag of the signal tells the views whether the grid changed as well.
void TEditSceneCommand::Put(const TSceneProperties& Properties, const TSceneGrid* Grid)
{
    SetProperties(*FScene, Properties);
    if (Grid) {
        RestoreGrid(*FScene, *Grid);
        FDocument.FitCellSelection(*FScene);
    }
    emit FDocument.SceneChanged(FScene, Grid != nullptr);
}

void TEditSceneCommand::Redo()
{
    Put(FAfter, FGridAfter.get());
}

void TEditSceneCommand::Undo()
{
    Put(FBefore, FGridBefore.get());
}

void TEditSceneCommand::Release()
{
    FGridBefore.reset();
    FGridAfter.reset();
}

// --- TAttachLibraryCommand

TAttachLibraryCommand::TAttachLibraryCommand(TDocumentState& Document, TObjetScene& Scene, std::string FileBefore,
                                             std::vector<std::string> NamesBefore, TDecorsOrder OrderBefore)
    : TDocumentCommand(Document, &Scene, QStringLiteral("Choix des décors")), FFileBefore(std::move(FileBefore)),
      FFileAfter(Scene.DecorsFile), FNamesBefore(std::move(NamesBefore)), FNamesAfter(Scene.TextureNames),
      FOrderBefore(std::move(OrderBefore)), FOrderAfter(DecorsOrder(Scene))
{
}

size_t TAttachLibraryCommand::RecordedBytes() const
{
    size_t names = (FNamesBefore.capacity() + FNamesAfter.capacity()) * sizeof(std::string);
    for (const auto* list : {&FNamesBefore, &FNamesAfter})
        for (const std::string& name : *list)
            names += TextBytes(name);
    return TDocumentCommand::RecordedBytes() + TextBytes(FFileBefore) + TextBytes(FFileAfter) + names +
           OrderBytes(FOrderBefore) + OrderBytes(FOrderAfter);
}

// The steps depend on their order: the file name must be set before the reload, and the names and
// drawing order must come after it, or the reload could overwrite them. ReloadLibrary gets no
// scene; TDocumentCommand has made FScene current by then.
void TAttachLibraryCommand::Put(const std::string& File, const std::vector<std::string>& Names,
                                const TDecorsOrder& Order)
{
    FScene->DecorsFile = File;
    emit FDocument.SceneChanged(FScene, false);
    // The reload sorts the objects for the library; the order recorded is the exact one.
    FDocument.ReloadLibrary();
    FScene->TextureNames = Names;
    // The views are told of new positions only when RestoreDecorsOrder returns true.
    if (RestoreDecorsOrder(*FScene, Order))
        emit FDocument.DecorsObjectsChanged(FScene, Order, TDecorsChange::Position);
}

void TAttachLibraryCommand::Redo()
{
    Put(FFileAfter, FNamesAfter, FOrderAfter);
}

void TAttachLibraryCommand::Undo()
{
    Put(FFileBefore, FNamesBefore, FOrderBefore);
}

void TAttachLibraryCommand::Release()
{
    FNamesBefore = {};
    FNamesAfter = {};
    FOrderBefore = {};
    FOrderAfter = {};
}

// --- TScenarioPropertiesCommand

TScenarioPropertiesCommand::TScenarioPropertiesCommand(TDocumentState& Document, std::string TitleBefore,
                                                       std::string MusicBefore)
    : TDocumentCommand(Document, nullptr, QStringLiteral("Propriétés du scénario")),
      FTitleBefore(std::move(TitleBefore)), FMusicBefore(std::move(MusicBefore)),
      FTitleAfter(Document.Scenario().Title), FMusicAfter(Document.Scenario().MainMusic)
{
}

// Both fields are written even if only one was edited, and a single signal follows once the two
// are in place.
void TScenarioPropertiesCommand::Put(const std::string& Title, const std::string& Music)
{
    FDocument.Scenario().Title = Title;
    FDocument.Scenario().MainMusic = Music;
    emit FDocument.ScenarioPropertiesChanged();
}

void TScenarioPropertiesCommand::Redo()
{
    Put(FTitleAfter, FMusicAfter);
}

void TScenarioPropertiesCommand::Undo()
{
    Put(FTitleBefore, FMusicBefore);
}
