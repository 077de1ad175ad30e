/*
 * Holds the current scene, its decors library and the selections, and announces their changes
 * through signals. SetCurrentScene is the centre: it saves the drawing order of the scene being
 * left, resets both selections, loads the new library, and raises a load error last. ShowScene and
 * ReloadLibrary put such an error in FDeferredError instead, where RaiseDeferredError or
 * TakeDeferredError picks it up. The item setters compare before they store, so selecting the same
 * items again emits nothing, and cell selections go through PutCellSelection in the same way.
 */
#include "document/TDocumentState.h"

#include <QFile>
#include <QFileInfo>
#include <unordered_set>
#include <utility>

#include "UnitDecors.h"

TDocumentState::TDocumentState(QObject* Parent)
    : QObject(Parent), FScenario(std::make_unique<TObjetScenario>())
{
}

TDocumentState::~TDocumentState() = default;

void TDocumentState::ClearState()
{
    // Listeners hear of this before FScenario->Clear() runs, so they can let go of the scene
    // first. FScene is already null when they are called, and CurrentScene() agrees with the
    // signal.
    if (FScene) {
        FScene = nullptr;
        emit CurrentSceneChanged(nullptr);
    }
    FSelection = {};
    PutCellSelection({});
    // The keys are scene addresses: an entry kept past the clearing could be handed to a later
    // scene that happens to get the same address.
    FOrdersLeft.clear();
    FLibraryFound = false;
    FLibraryError.reset();
    FLibraryFile.clear();
    FLibraryState = {};
    FScenario->Clear();
    FDeferredError = nullptr;
}

void TDocumentState::RaiseDeferredError()
{
    // The exchange empties the slot before the throw, so one error is raised once.
    if (FDeferredError)
        std::rethrow_exception(std::exchange(FDeferredError, nullptr));
}

std::exception_ptr TDocumentState::TakeDeferredError()
{
    return std::exchange(FDeferredError, nullptr);
}

void TDocumentState::Recount(size_t& Counted, size_t Bytes)
{
    // Unsigned arithmetic wraps, which makes a shrinking count work too: with 100 recorded,
    // Counted 40 and Bytes 10, the total becomes 70.
    FRecordedBytes += Bytes - Counted;
    Counted = Bytes;
}

// --- Current scene and selection

void TDocumentState::SetCurrentScene(TObjetScene* Scene)
{
    if (Scene == FScene)
        return;
    // The scene being left is still read here, so it must not be destroyed before the switch.
    if (FScene) {
        FOrdersLeft[FScene] = DecorsOrder(*FScene);
        FScene->FreeDecorsLibrary();
    }
    FScene = Scene;
    FSelection = {};
    emit SelectionChanged();
    // FScene is already the new scene, because PutCellSelection sends it with the signal.
    PutCellSelection(FScene ? TCellSelection(FScene->Width, FScene->Height) : TCellSelection());
    std::exception_ptr error;
    FLibraryFound = false;
    FLibraryError.reset();
    FLibraryFile.clear();
    FLibraryState = {};
    if (FScene) {
        // A load error is held back until the order is restored and CurrentSceneChanged is sent.
        // Scene therefore stays current after a failed load, and listeners know it before the
        // caller sees the exception.
        try {
            LoadCurrentLibrary();
        } catch (...) {
            error = std::current_exception();
        }
        // The first load sorts the objects for the library. The sort is not
        // idempotent: sorting again on every return would reorder a scene
        // that nobody edited, and undo could not put the order back.
        const auto left = FOrdersLeft.find(FScene);
        // A scene shown for the first time has no entry and keeps the order the load gave it. An
        // entry serves once; leaving the scene again records a fresh one.
        if (left != FOrdersLeft.end()) {
            RestoreDecorsOrder(*FScene, left->second);
            FOrdersLeft.erase(left);
        }
    }
    emit CurrentSceneChanged(FScene);
    if (error)
        std::rethrow_exception(error);
}

void TDocumentState::ShowScene(TObjetScene* Scene)
{
    try {
        SetCurrentScene(Scene);
    } catch (...) {
        // The first error of a step is kept, and later ones are dropped while it waits.
        if (!FDeferredError)
            FDeferredError = std::current_exception();
    }
}

void TDocumentState::LoadCurrentLibrary()
{
    FLibraryFound = false;
    FLibraryError.reset();
    const std::string path = FScene->DecorsLibraryPath();
    FLibraryFile = path.empty() ? QString() : QFileInfo(QFile::decodeName(QByteArray::fromStdString(path))).absoluteFilePath();
    // The state before the load; its hash only when the file is the same after it.
    FLibraryState = StatOnDisk(FLibraryFile);
    // The hash is kept only when the file is still the one loaded.
    auto keepHash = [this]() noexcept {
        // This runs inside the catch blocks below, ahead of their throw. A failure has to stay in
        // here, since an exception leaving a noexcept function ends the program.
        try {
            const TDiskState after = ReadDiskState(FLibraryFile);
            if (after.SameStat(FLibraryState))
                FLibraryState.Hash = after.Hash;
        } catch (...) {
            // Without a hash, the next look at the file reads it again.
        }
    };
    try {
        FLibraryFound = FScene->LoadDecorsLibrary();
    } catch (const ERecordError& e) {
        FLibraryError = e.Kind();
        keepHash();
        throw;
    } catch (...) {
        // Whatever is not an ERecordError is filed under this kind, so LibraryError() holds a
        // value after a failed load of either sort.
        FLibraryError = TErrorKind::OutOfMemory;
        keepHash();
        throw;
    }
    keepHash();
}

void TDocumentState::ReloadLibrary()
{
    if (!FScene)
        return;
    // Unlike ReloadLibraryFromDisk, this leaves the objects in the order the load gives them and
    // stores the error instead of raising it. LibraryLoaded follows even after a failure, because
    // the library's state has been replaced by then.
    try {
        LoadCurrentLibrary();
    } catch (...) {
        if (!FDeferredError)
            FDeferredError = std::current_exception();
    }
    emit LibraryLoaded(FScene);
}

void TDocumentState::ReloadLibraryFromDisk()
{
    if (!FScene)
        return;
    // The load sorts the objects for the library; the order they had stays,
    // so that the history's records of it still hold.
    const TDecorsOrder order = DecorsOrder(*FScene);
    std::exception_ptr error;
    try {
        LoadCurrentLibrary();
    } catch (...) {
        error = std::current_exception();
    }
    // The Position signal goes out when the restore reports true, and before LibraryLoaded. The
    // load's error comes after both, so listeners are up to date when the caller gets it.
    if (RestoreDecorsOrder(*FScene, order))
        emit DecorsObjectsChanged(FScene, order, TDecorsChange::Position);
    emit LibraryLoaded(FScene);
    if (error)
        std::rethrow_exception(error);
}

void TDocumentState::Relink(const std::vector<TObjetDecors*>& Objects) const
{
    // The link is looked up again by code, because a pointer from an earlier load may refer to a
    // library since freed. An object of another scene gets nullptr, as it does when the current
    // scene has no library.
    for (TObjetDecors* obj : Objects)
        obj->Decors = obj->Scene == FScene && FScene->DecorsLibrary ? FScene->DecorsLibrary->FindDecors(obj->DecorsCode)
                                                                    : nullptr;
}

namespace {

// The items given, each once, in their order, without null ones.
template <class T>
std::vector<T*> Distinct(std::vector<T*> Items)
{
    std::unordered_set<const T*> seen;
    // insert reports false for an item met before, so {A, null, B, A} becomes {A, B}.
    std::erase_if(Items, [&](T* Item) { return !Item || !seen.insert(Item).second; });
    return Items;
}

// The items given less the leaving ones; false when none of them left.
template <class T>
bool Without(std::vector<T*>& Items, const std::vector<T*>& Leaving)
{
    if (Items.empty() || Leaving.empty())
        return false;
    // Addresses are compared here and the items themselves are not read.
    const std::unordered_set<const T*> leaving(Leaving.begin(), Leaving.end());
    return std::erase_if(Items, [&](T* Item) { return leaving.count(Item) != 0; }) != 0;
}

} // namespace

void TDocumentState::SelectDecorsObject(TObjetDecors* Obj)
{
    SelectDecorsObjects({Obj});
}

void TDocumentState::SelectDecorsObjects(std::vector<TObjetDecors*> Objects)
{
    Objects = Distinct(std::move(Objects));
    // The group test matters when both lists are empty: without it, ClearDecorsSelection would
    // return here and leave a selected group in place.
    if (FSelection.Items.DecorsObjects == Objects && !FSelection.DecorsGroupSelected)
        return;
    FSelection.Items.DecorsObjects = std::move(Objects);
    FSelection.DecorsGroupSelected = false;
    FSelection.DecorsGroup.clear();
    emit SelectionChanged();
}

void TDocumentState::SelectDecorsGroup(const std::string& Group)
{
    if (FSelection.DecorsGroupSelected && FSelection.DecorsGroup == Group)
        return;
    // Objects and a group exclude each other on the decors page; the selected actions and sounds
    // are left alone.
    FSelection.Items.DecorsObjects.clear();
    FSelection.DecorsGroupSelected = true;
    FSelection.DecorsGroup = Group;
    emit SelectionChanged();
}

void TDocumentState::ClearDecorsSelection()
{
    SelectDecorsObjects({});
}

void TDocumentState::SelectAction(TAction* Action)
{
    SelectActions({Action});
}

void TDocumentState::SelectActions(std::vector<TAction*> Actions)
{
    Actions = Distinct(std::move(Actions));
    // The comparison takes order into account: going from {A, B} to {B, A} counts as a change and
    // is announced.
    if (FSelection.Items.Actions == Actions)
        return;
    FSelection.Items.Actions = std::move(Actions);
    emit SelectionChanged();
}

void TDocumentState::SelectSound(TBruitage* Sound)
{
    SelectSounds({Sound});
}

void TDocumentState::SelectSounds(std::vector<TBruitage*> Sounds)
{
    Sounds = Distinct(std::move(Sounds));
    if (FSelection.Items.Bruitages == Sounds)
        return;
    FSelection.Items.Bruitages = std::move(Sounds);
    emit SelectionChanged();
}

void TDocumentState::SelectItems(const TSceneItems& Items)
{
    TDocumentSelection selection;
    selection.Items = {Distinct(Items.DecorsObjects), Distinct(Items.Actions), Distinct(Items.Bruitages)};
    if (selection.Items == FSelection.Items && !FSelection.DecorsGroupSelected)
        return;
    // The fresh selection names no group, so storing it also drops a selected decors group.
    FSelection = std::move(selection);
    emit SelectionChanged();
}

TSceneItems TDocumentState::SelectedItems() const
{
    return FScene ? ItemsInScene(*FScene, FSelection.Items) : TSceneItems();
}

void TDocumentState::SetCellSelection(TCellSelection Selection)
{
    if (!FScene)
        return;
    Selection.Resize(FScene->Width, FScene->Height);
    PutCellSelection(std::move(Selection));
}

void TDocumentState::ClearCellSelection()
{
    if (FScene)
        PutCellSelection(TCellSelection(FScene->Width, FScene->Height));
}

void TDocumentState::FitCellSelection(const TObjetScene& Scene)
{
    if (&Scene != FScene)
        return;
    // The fitting is done on a copy. Resizing FCellSelection in place would make PutCellSelection
    // find both equal and send no signal.
    TCellSelection fitted = FCellSelection;
    fitted.Resize(Scene.Width, Scene.Height);
    PutCellSelection(std::move(fitted));
}

void TDocumentState::PutCellSelection(TCellSelection Selection)
{
    // Callers that change the scene set FScene beforehand, since the signal carries it; with no
    // scene current it carries nullptr.
    if (Selection == FCellSelection)
        return;
    FCellSelection = std::move(Selection);
    emit CellSelectionChanged(FScene);
}

void TDocumentState::Deselect(const std::vector<TObjetDecors*>& Objects)
{
    if (Without(FSelection.Items.DecorsObjects, Objects))
        emit SelectionChanged();
}

void TDocumentState::Deselect(const TAction* Action)
{
    // The cast is there to fit the list's element type; the action is not modified.
    if (Without(FSelection.Items.Actions, {const_cast<TAction*>(Action)}))
        emit SelectionChanged();
}

void TDocumentState::Deselect(const TBruitage* Sound)
{
    if (Without(FSelection.Items.Bruitages, {const_cast<TBruitage*>(Sound)}))
        emit SelectionChanged();
}

void TDocumentState::Deselect(const TSceneItems& Items)
{
    bool changed = Without(FSelection.Items.DecorsObjects, Items.DecorsObjects);
    // Without stands to the left of || so that it runs even when changed is already true. The
    // other way round, removing an object would skip the actions and leave them selected. One
    // signal then covers the three lists.
    changed = Without(FSelection.Items.Actions, Items.Actions) || changed;
    changed = Without(FSelection.Items.Bruitages, Items.Bruitages) || changed;
    if (changed)
        emit SelectionChanged();
}

void TDocumentState::DeselectDecorsGroup(const std::string& Name)
{
    // A different selected group, or a selection of objects, stays as it is.
    if (FSelection.DecorsGroupSelected && FSelection.DecorsGroup == Name)
        ClearDecorsSelection();
}
