#pragma once
// What the document holds and what its commands change it through: the
// scenario, the current scene with its decors library, the selections, a
// signal for every change of them, and the helpers a command calls when it
// is undone or redone (the scene shown again, objects linked back to the
// library, items leaving the selection, the history's byte count).
// TScenarioDocument derives from it and adds the file, the history and the
// edit methods that make the commands; the commands know only this part.
// It knows no widget.

#include <QObject>
#include <QRect>
#include <QString>
#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "RecordErrors.h"
#include "SceneEdits.h"
#include "SceneItems.h"
#include "TCellSelection.h"
#include "UnitScene.h"
#include "document/DiskState.h"

// What the author has selected on the tool pages, each page its own: the
// decors page's objects or one group (by its name), the action page's
// actions, the sound page's sounds. Each list holds an item once.
struct TDocumentSelection {
    TSceneItems Items;
    bool DecorsGroupSelected = false;
    std::string DecorsGroup;

    // The one item of its kind selected; nullptr when none or several are.
    TObjetDecors* DecorsObject() const { return One(Items.DecorsObjects); }
    TAction* Action() const { return One(Items.Actions); }
    TBruitage* Sound() const { return One(Items.Bruitages); }

private:
    template <class T>
    static T* One(const std::vector<T*>& List)
    {
        return List.size() == 1 ? List.front() : nullptr;
    }
};

// What changed in decors objects that are still in their scene.
enum class TDecorsChange { Position, Name, Group, Mirror };

class TDocumentState : public QObject {
    Q_OBJECT

public:
    TObjetScenario& Scenario() { return *FScenario; }
    const TObjetScenario& Scenario() const { return *FScenario; }
    // The scene shown in the map view and the tool pages, or nullptr.
    TObjetScene* CurrentScene() const { return FScene; }
    const TDocumentSelection& Selection() const { return FSelection; }
    // The cells selected in the current scene, a selection of its grid;
    // empty, of no grid, while no scene is current.
    const TCellSelection& CellSelection() const { return FCellSelection; }
    // Whether the current scene's decors library file was found and read at its last load.
    bool LibraryFound() const { return FLibraryFound; }
    // The kind of the error its last load raised, if it raised one.
    std::optional<TErrorKind> LibraryError() const { return FLibraryError; }
    // The library file of the current scene's last load (absolute; empty
    // with no scene or no library named) and its state then.
    const QString& LibraryFile() const { return FLibraryFile; }
    const TDiskState& LibraryState() const { return FLibraryState; }

    // --- Current scene and selection

    // Makes Scene current: the previous one's decors library is freed, Scene's
    // is loaded and its objects linked to it. Raises EReadError for a
    // malformed library, which stays attached as far as it was read.
    void SetCurrentScene(TObjetScene* Scene);
    // Each selects the items given in place of those of their kind (none
    // for a null one); the decors group selection goes with the objects'.
    void SelectDecorsObject(TObjetDecors* Obj);
    void SelectDecorsObjects(std::vector<TObjetDecors*> Objects);
    void SelectDecorsGroup(const std::string& Group);
    void ClearDecorsSelection();
    void SelectAction(TAction* Action);
    void SelectActions(std::vector<TAction*> Actions);
    void SelectSound(TBruitage* Sound);
    void SelectSounds(std::vector<TBruitage*> Sounds);
    // Every kind at once: the items of a paste.
    void SelectItems(const TSceneItems& Items);
    // The selected items that the current scene holds, each list in the
    // scene's order; none without a current scene.
    TSceneItems SelectedItems() const;
    // Selects the cells of Selection in the current scene, fitted to its grid
    // (cells outside it left out); nothing while no scene is current. Like
    // the item selection, not an edit of the history. The selection is
    // cleared when another scene becomes current and by New and Open, and
    // fitted to the grid when the scene's size changes.
    void SetCellSelection(TCellSelection Selection);
    void ClearCellSelection();

    // --- For the commands: the model changes they make, with their signals.

    // The gesture the edits now being made belong to: only the commands of
    // one gesture merge.
    int Gesture() const { return FGesture; }
    // Makes Scene current for a command that is undone or redone; an error
    // loading its library waits until the history step is over.
    void ShowScene(TObjetScene* Scene);
    // Links objects back into the current library after they were out of it.
    void Relink(const std::vector<TObjetDecors*>& Objects) const;
    // Drops the selection of items that leave the scenario.
    void Deselect(const std::vector<TObjetDecors*>& Objects);
    void Deselect(const TAction* Action);
    void Deselect(const TBruitage* Sound);
    void Deselect(const TSceneItems& Items);
    void DeselectDecorsGroup(const std::string& Name);
    // Reloads the library of the current scene (after its file changed).
    void ReloadLibrary();
    // Reloads the current scene's library after another program changed its
    // file: the objects are linked again in the drawing order they had, and
    // the history stays, since it holds nothing of the library. Raises the
    // load's error, the library then attached as far as it was read.
    void ReloadLibraryFromDisk();
    // Fits the cell selection to the grid of Scene after its size changed,
    // when it is the current scene.
    void FitCellSelection(const TObjetScene& Scene);
    // Memory the commands that can still be undone or redone hold, in bytes.
    size_t RecordedBytes() const { return FRecordedBytes; }

signals:
    void ScenarioPropertiesChanged();
    void SceneInserted(int Index, TObjetScene* Scene);
    void SceneRemoved(int Index, TObjetScene* Scene);
    // Properties or size of a scene; SizeChanged when its grid changed size.
    void SceneChanged(TObjetScene* Scene, bool SizeChanged);
    void CurrentSceneChanged(TObjetScene* Scene);
    // The current scene's decors library was loaded again.
    void LibraryLoaded(TObjetScene* Scene);
    // Cells of a scene, a rectangle in cells.
    void CellsChanged(TObjetScene* Scene, const QRect& Cells);
    void DecorsObjectsInserted(TObjetScene* Scene, const TDecorsOrder& Objects);
    void DecorsObjectsRemoved(TObjetScene* Scene, const TDecorsOrder& Objects);
    void DecorsObjectsChanged(TObjetScene* Scene, const TDecorsOrder& Objects, TDecorsChange What);
    void DecorsGroupAdded(TObjetScene* Scene, const std::string& Name);
    void DecorsGroupRemoved(TObjetScene* Scene, const std::string& Name);
    // A group node without sounds shown in the sound tree again, or taken away.
    void SoundGroupAdded(TObjetScene* Scene, const std::string& Name);
    void SoundGroupRemoved(TObjetScene* Scene, const std::string& Name);
    void DecorsGroupRenamed(TObjetScene* Scene, const TDecorsOrder& Objects, const std::string& From,
                            const std::string& To);
    void ActionInserted(TObjetScene* Scene, int Index, TAction* Action);
    void ActionRemoved(TObjetScene* Scene, int Index, TAction* Action);
    void ActionChanged(TObjetScene* Scene, TAction* Action);
    void SoundInserted(TObjetScene* Scene, TBruitage* Sound);
    void SoundRemoved(TObjetScene* Scene, TBruitage* Sound);
    void SoundChanged(TObjetScene* Scene, TBruitage* Sound);
    void SelectionChanged();
    // The cells selected in Scene, the current scene, changed.
    void CellSelectionChanged(TObjetScene* Scene);

protected:
    explicit TDocumentState(QObject* Parent);
    ~TDocumentState() override;

    // Empties the scenario and the current scene (announced), the
    // selections, the library's state and an error kept for later.
    void ClearState();
    // The next gesture begins.
    void NextGesture() { ++FGesture; }
    // Raises the error of a library load that a command's undo or redo kept
    // for the end of the history step, if there is one.
    void RaiseDeferredError();
    // Takes that error away, to raise it later.
    std::exception_ptr TakeDeferredError();
    // The bytes counted for a command move from Counted to Bytes, which
    // Counted keeps.
    void Recount(size_t& Counted, size_t Bytes);

private:
    // A command gone takes what it held out of the count.
    friend class TDocumentCommand;

    // Puts Selection in place of the cell selection, announcing a change.
    void PutCellSelection(TCellSelection Selection);
    // Loads the current scene's library, keeping the file's state; raises the load's error.
    void LoadCurrentLibrary();

    std::unique_ptr<TObjetScenario> FScenario;
    TObjetScene* FScene = nullptr;
    TDocumentSelection FSelection;
    TCellSelection FCellSelection;
    // The drawing order of the scenes that stopped being current, given back
    // when they are current again.
    std::unordered_map<const TObjetScene*, TDecorsOrder> FOrdersLeft;
    bool FLibraryFound = false;
    std::optional<TErrorKind> FLibraryError;
    QString FLibraryFile;
    TDiskState FLibraryState;
    int FGesture = 0;
    // What the commands hold, as last counted; each command takes its part
    // away when it goes.
    size_t FRecordedBytes = 0;
    // An error of a library load while a command was undone or redone.
    std::exception_ptr FDeferredError;
};
