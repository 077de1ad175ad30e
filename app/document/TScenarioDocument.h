#pragma once
// The document the editor edits: the scenario with its file name, the
// current scene, the selection and the history of edits. Every edit of the
// model is a command on the history, and every change is announced by a
// signal, so that each view redraws only what changed. What it holds, and
// what the commands change it through, is its TDocumentState; this class
// adds the file, the history and the edit methods that make the commands.
// The document knows no widget: it works without a window.

#include <QString>
#include <QUndoStack>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/DiskState.h"
#include "document/TDocumentState.h"

class TDecors;
class TDocumentCommand;
class TSurfaceBrush;
struct TPastePlace;
struct TSceneFragment;
enum class TFillMatch;

// What a paste left out: the cells whose texture, and the decors objects
// whose decors, the target's library lacks.
struct TPasteResult {
    bool Pasted = false;
    int MissingCells = 0;
    int MissingObjects = 0;
};

// How a cell was painted, which names its command.
enum class TCellPaint { Pencil, Eraser };

class TScenarioDocument : public TDocumentState {
    Q_OBJECT

public:
    static constexpr int HistoryCommandLimit = 500;
    static constexpr size_t HistoryByteLimit = size_t(64) << 20;

    explicit TScenarioDocument(QObject* Parent = nullptr);
    ~TScenarioDocument() override;

    // Full path of the scenario file; empty while untitled.
    const QString& FileName() const { return FFileName; }
    void SetFileName(const QString& FileName);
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
    // Takes back what the gesture in progress recorded, as if it had not been
    // made: its commands leave the history, and what could be redone before
    // a drag began can still be redone.
    void CancelGesture();
    // Bounds of the history: past either one, the oldest commands are dropped.
    // Applies to an empty history only (New and Open empty it).
    void SetHistoryLimits(int Commands, size_t Bytes);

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

signals:
    void FileNameChanged(const QString& FileName);
    // FileState() changed: the file was read or written.
    void FileStateChanged();
    void ModifiedChanged(bool Modified);
    // What Undo and Redo offer changed.
    void HistoryChanged();
    // New or Open replaced the whole scenario.
    void ScenarioReset();

private:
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
    // Empties the document and takes the scenes and texts of Loaded, read
    // from a file, as the scenario named FileName.
    void Adopt(TObjetScenario& Loaded, QString FileName);

    QString FFileName;
    TDiskState FFileState;
    // A drag gesture is in progress, and the commands it recorded so far.
    bool FHolding = false;
    std::vector<std::unique_ptr<TDocumentCommand>> FHeld;
    size_t FByteLimit = HistoryByteLimit;
    bool FModified = false;
    // Last: its commands go first when the document is destroyed.
    QUndoStack FHistory;
};
