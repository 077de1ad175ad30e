#pragma once
// The document the editor edits: the scenario with its file name, the
// current scene, the selection and the history of edits. Every edit of the
// model is a command on the history, and every change is announced by a
// signal, so that each view redraws only what changed. The document knows no
// widget: it works without a window.

#include <QObject>
#include <QRect>
#include <QString>
#include <QUndoStack>
#include <cstdint>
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

class TDecors;
class TDocumentCommand;
class TSurfaceBrush;
struct TPastePlace;
struct TSceneFragment;
enum class TFillMatch;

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

// What a paste left out: the cells whose texture, and the decors objects
// whose decors, the target's library lacks.
struct TPasteResult {
    bool Pasted = false;
    int MissingCells = 0;
    int MissingObjects = 0;
};

// What changed in decors objects that are still in their scene.
enum class TDecorsChange { Position, Name, Group, Mirror };

// How a cell was painted, which names its command.
enum class TCellPaint { Pencil, Eraser };

class TScenarioDocument : public QObject {
    Q_OBJECT

public:
    static constexpr int HistoryCommandLimit = 500;
    static constexpr size_t HistoryByteLimit = size_t(64) << 20;

    explicit TScenarioDocument(QObject* Parent = nullptr);
    ~TScenarioDocument() override;

    TObjetScenario& Scenario() { return *FScenario; }
    const TObjetScenario& Scenario() const { return *FScenario; }
    // Full path of the scenario file; empty while untitled.
    const QString& FileName() const { return FFileName; }
    void SetFileName(const QString& FileName);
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
    // The scenario file as the last Open, Reload, Save or Restore left it on
    // disk: what the disk is compared with. Not existing while untitled.
    const TDiskState& FileState() const { return FFileState; }
    // Takes State as the file's: the state of the content the document holds
    // as saved (the watch gives one whose times moved).
    void TakeFileState(const TDiskState& State);

    // --- Files. Each starts an empty history.

    // An empty untitled scenario.
    void New();
    // Reads the scenario file FileName in place of the scenario and takes its
    // name. The file is read whole before anything changes: False, leaving
    // the document as it was (scenario, current scene, history), when the
    // file cannot be opened or is not a scenario; a malformed file raises
    // EReadError and leaves it as it was too.
    bool Open(const QString& FileName);
    // Reads the scenario file again in place of the scenario, the history
    // emptied, no scene current. The scenario is
    // read whole before anything is replaced: a file that cannot be read
    // raises and one that is not a scenario gives false, both leaving the
    // document as it was.
    bool Reload();
    // Reads RecoveryFile, a copy of a scenario that was not saved, in place of
    // the scenario, under the name FileName (empty for an untitled one). The
    // history starts empty and the document counts as modified against the
    // file on disk. False, leaving the document as it was, when RecoveryFile
    // is missing or not a scenario; EReadError when it is damaged.
    bool Restore(const QString& RecoveryFile, const QString& FileName);
    // Writes the scenario under the file name, the file it replaces kept with
    // ".bak" appended; the state written becomes the clean state. Raises
    // EInOutError when the backup or the file cannot be written.
    void Save();

    // The modified state: the history is not at the state last saved (or
    // something changed the model outside the history).
    bool IsModified() const;
    // Takes the present state as the one saved.
    void SetClean();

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

    // --- History

    QUndoStack& History() { return FHistory; }
    bool CanUndo() const;
    bool CanRedo() const;
    // The name of the command that Undo or Redo would take back or do again.
    QString UndoText() const;
    QString RedoText() const;
    void Undo();
    void Redo();
    // Starts a new gesture (a key press, a drop): the edits it makes merge
    // into one command, and none merges with those of another.
    void BeginGesture();
    // Starts a press-and-drag on the map: a gesture whose commands are held
    // out of the history until it ends, so that a cancelled drag leaves the
    // history as it was, what could be redone included. While held they
    // count as the step Undo would take back.
    void BeginDragGesture();
    // The drag is over: what it recorded goes on the history as its last step.
    void EndGesture();
    int Gesture() const { return FGesture; }
    // Takes back what the gesture in progress recorded, as if it had not been
    // made: its commands leave the history, and what could be redone before
    // a drag began can still be redone.
    void CancelGesture();
    // Bounds of the history: past either one, the oldest commands are dropped.
    // Applies to an empty history only (New and Open empty it).
    void SetHistoryLimits(int Commands, size_t Bytes);
    // Memory the commands that can still be undone or redone hold, in bytes.
    size_t RecordedBytes() const;

    // --- Edits. Each is one command; nothing is recorded when nothing changes.

    // Painting the cells of a scene changes only the cells of the cell
    // selection while the scene is current and some are selected: those
    // Limit gives, or nullptr when every cell may change.
    const TCellSelection* PaintLimit(const TObjetScene& Scene) const;
    // Stores Word in the cell (Col, Row); false outside the grid or the
    // limit, or when the cell holds it already. The cells of one gesture
    // make one command.
    bool PaintCell(TObjetScene& Scene, int Col, int Row, uint16_t Word, TCellPaint Kind);
    // The pencil: the cell (Col, Row) painted with Brush, the brush going on
    // to the next cell of the same gesture, whose cells make one command.
    bool PaintPencil(TObjetScene& Scene, int Col, int Row, TSurfaceBrush& Brush);
    // Every cell of Rect painted with Brush; the cells repainted.
    int PaintRectangle(TObjetScene& Scene, const TCellRect& Rect, TSurfaceBrush& Brush);
    // The bucket: the cells repainted.
    int FillArea(TObjetScene& Scene, int Col, int Row, int Group, int Surface);
    int FillArea(TObjetScene& Scene, int Col, int Row, TSurfaceBrush& Brush, TFillMatch Match);
    // The stamp brush: the cells of Stamp painted with its top-left cell at
    // (Col, Row), those the scene's library lacks the texture of left out;
    // the stamps of one gesture make one command. The cells repainted.
    int PaintStamp(TObjetScene& Scene, const TSceneFragment& Stamp, int Col, int Row);

    // A library decors dropped on the step (X, Y), in Group.
    TObjetDecors* PlaceDecors(TObjetScene& Scene, TDecors* Decors, int X, int Y, const std::string& Group);
    // Moves the object to the step (X, Y); false when it stands there already.
    bool MoveDecorsObject(TObjetDecors& Obj, int X, int Y);
    // Moves the objects of Group by (DCol, DRow) steps, or none of them when
    // one would leave the grid on the left or the top.
    bool MoveDecorsGroup(TObjetScene& Scene, const std::string& Group, int DCol, int DRow);
    // New decors code and own code; the object is linked to the decors of
    // that code in the current library.
    bool RenameDecorsObject(TObjetDecors& Obj, const std::string& DecorsCode, const std::string& Code);
    // Gives the objects of a group node the group To in place of From.
    void RenameDecorsGroup(TObjetScene& Scene, const std::vector<TObjetDecors*>& Objects, const std::string& From,
                           const std::string& To);
    void MirrorDecorsObject(TObjetDecors& Obj);
    // Puts the object in Group (empty: no group), recorded even when it was there.
    void SetDecorsGroup(TObjetDecors& Obj, const std::string& Group);
    // A group with no object yet, which only the object tree shows.
    void AddDecorsGroup(TObjetScene& Scene, const std::string& Name);
    // Takes a group node that has no object away from the object tree.
    void DeleteDecorsGroup(TObjetScene& Scene, const std::string& Name);
    bool DeleteDecorsObject(TObjetDecors& Obj);
    // Deletes every object of the scene that no decors of its library has;
    // the objects deleted.
    int PurgeIsolatedObjects(TObjetScene& Scene);

    // A 1 x 1 zone on the step (X, Y) with the default texts; the resizes of
    // the same gesture merge into it.
    TAction* AddAction(TObjetScene& Scene, int X, int Y);
    bool MoveAction(TAction& Action, int X, int Y);
    bool ResizeAction(TAction& Action, int Width, int Height);
    // Stores the texts and directions, recorded even when they were the same.
    void EditAction(TAction& Action, const std::string& Code, const std::string& Caption,
                    const std::string& ObjectCode, uint8_t Directions);
    bool DeleteAction(TAction& Action);

    // A sound with the values of Values, its group empty.
    TBruitage* AddSound(TObjetScene& Scene, const TBruitage& Values);
    bool MoveSound(TBruitage& Sound, int X, int Y);
    bool EditSound(TBruitage& Sound, const TBruitage& Values);
    bool DeleteSound(TBruitage& Sound);
    // Takes a group node left without sounds away from the sound tree.
    void DeleteSoundGroup(TObjetScene& Scene, const std::string& Name);

    // --- Many items and regions at once ("Déplacer", "Miroir", "Supprimer",
    // "Couper", "Coller", "Dupliquer").

    // Moves the items by (DCol, DRow) steps as one piece (one sort of the
    // drawing order), or none of them when one would leave the grid; the
    // moves of one gesture make one command.
    bool MoveItems(TObjetScene& Scene, const TSceneItems& Items, int DCol, int DRow);
    // Turns over the mirror flag of every object given.
    void MirrorDecorsObjects(TObjetScene& Scene, const std::vector<TObjetDecors*>& Objects);
    // Takes the items out of the scene as one command named Text.
    bool DeleteItems(TObjetScene& Scene, const TSceneItems& Items, const QString& Text);
    // Empties the selected cells and takes out the items standing in them,
    // as one command named Text.
    bool DeleteRegion(TObjetScene& Scene, const TCellSelection& Selection, const QString& Text);
    // Pastes the fragment into Scene at Place as one command named Text
    // (PlanPaste: textures mapped by name, what the library lacks left out,
    // codes made unique, all clipped to the scene); the items pasted become
    // the selection. Nothing is recorded when nothing changes.
    TPasteResult PasteFragment(TObjetScene& Scene, const TSceneFragment& Fragment, const TPastePlace& Place,
                               const QString& Text);

    // A scene at the end of the scenario, made current.
    TObjetScene* AddScene(const TSceneProperties& Properties, uint16_t Width, uint16_t Height);
    // New properties and size (a size below 2 x 2 keeps the old one).
    bool EditScene(TObjetScene& Scene, const TSceneProperties& Properties, uint16_t Width, uint16_t Height);
    void DeleteScene(TObjetScene& Scene);
    // The scene's library file, reloaded when the scene is current.
    void AttachDecorsLibrary(TObjetScene& Scene, const std::string& DecorsFile);
    bool SetScenarioProperties(const std::string& Title, const std::string& MainMusic);

    // --- For the commands: the model changes they make, with their signals.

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

signals:
    void FileNameChanged(const QString& FileName);
    // FileState() changed: the file was read or written.
    void FileStateChanged();
    void ModifiedChanged(bool Modified);
    // What Undo and Redo offer changed.
    void HistoryChanged();
    // New or Open replaced the whole scenario.
    void ScenarioReset();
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

private:
    friend class TDocumentCommand;
    // Counts what the command holds now in the history's bytes.
    void Account(TDocumentCommand& Command);
    // Puts a command the document has already carried out on the history,
    // or among the held commands of the drag in progress.
    void Push(TDocumentCommand* Command);
    // Keeps a command of the drag in progress, merged into the last one held
    // when it can be.
    void Hold(TDocumentCommand* Command);
    // Puts the held commands on the history, in their order.
    void PushHeld();
    // Carries out a paint of Scene's cells and records it, unless it changes
    // nothing; merges with the paints of the gesture named alike when
    // Mergeable. The cells changed.
    int PaintPatch(TObjetScene& Scene, TCellPatch Patch, const QString& Text, bool Mergeable, uint64_t Seed = 0);
    // Gives Item the values Values as one command.
    template <class T>
    void ChangeItem(T& Item, const T& Values, const QString& Text, int MergeId);
    // Drops the oldest commands while the history holds more than its bytes.
    void TrimHistory();
    // The first command that can still be undone; the ones below it were dropped.
    int FirstKeptCommand() const;
    TDocumentCommand* CommandAt(int Index) const;
    // Empties the history, the scenario, the current scene and the selection.
    void Reset();
    void HistoryStepDone();
    // The model's own flags follow the history, so that the scenario reports
    // what the document does.
    void SyncModified();
    // Puts Selection in place of the cell selection, announcing a change.
    void PutCellSelection(TCellSelection Selection);
    // Empties the document and takes the scenes and texts of Loaded, read
    // from a file, as the scenario named FileName.
    void Adopt(TObjetScenario& Loaded, QString FileName);
    // Loads the current scene's library, keeping the file's state; raises the load's error.
    void LoadCurrentLibrary();

    std::unique_ptr<TObjetScenario> FScenario;
    QString FFileName;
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
    TDiskState FFileState;
    int FGesture = 0;
    // A drag gesture is in progress, and the commands it recorded so far.
    bool FHolding = false;
    std::vector<std::unique_ptr<TDocumentCommand>> FHeld;
    size_t FByteLimit = HistoryByteLimit;
    // What the commands hold, as last counted; each command takes its part
    // away when it goes.
    size_t FRecordedBytes = 0;
    bool FModified = false;
    // An error of a library load while a command was undone or redone.
    std::exception_ptr FDeferredError;
    // Last: its commands go first when the document is destroyed.
    QUndoStack FHistory;
};
