#pragma once
// The commands of the document's history, one kind per kind of edit. The
// document carries an edit out, records the state before and after it in a
// command and pushes that; a command then only puts either state back, so
// that undo restores the model exactly, drawing order included. Objects
// taken out of the scene stay alive in the command that took them, so that
// the pointers the views and the other commands hold stay valid.

#include <QRect>
#include <QUndoCommand>
#include <memory>
#include <string>
#include <vector>

#include "FragmentEdits.h"
#include "SceneEdits.h"
#include "SceneItems.h"
#include "document/TDocumentState.h"


// A rectangle of cells as the signals carry it.
QRect CellsOf(const TCellRect& Rect);
// Emits the document's signal that an action or a sound changed.
void AnnounceChange(TDocumentState& Document, TObjetScene* Scene, TAction* Action);
void AnnounceChange(TDocumentState& Document, TObjetScene* Scene, TBruitage* Sound);
// Emits the document's signals that the items moved.
void AnnounceMoved(TDocumentState& Document, TObjetScene& Scene, const TSceneItems& Items);

class TDocumentCommand : public QUndoCommand {
public:
    // Scene is the scene the edit is made in, made current again whenever
    // the command is undone or redone; nullptr for the scenario as a whole.
    TDocumentCommand(TDocumentState& Document, TObjetScene* Scene, const QString& Text);
    ~TDocumentCommand() override;

    void redo() final;
    void undo() final;

    // Memory the command holds to undo and redo, in bytes.
    virtual size_t RecordedBytes() const;
    // Frees what the command holds; the history never undoes it again, and
    // it holds nothing but itself.
    void Forget();
    bool Forgotten() const { return FForgotten; }
    // The gesture the command was recorded in.
    int Gesture() const { return FGesture; }
    // Another gesture began: nothing merges into the command any more.
    virtual void GestureEnded() {}

protected:
    virtual void Redo() = 0;
    virtual void Undo() = 0;
    virtual void Release() {}
    // The edit is carried out by the push (a deletion) rather than by the
    // document before it.
    void RunOnPush();
    // The gesture of a mergeable command: only commands of one gesture merge.
    bool SameGesture(const QUndoCommand* Other) const;

    TDocumentState& FDocument;
    TObjetScene* FScene;
    int FGesture;

private:
    friend class TScenarioDocument;
    // The document has carried the edit out before pushing the command.
    bool FDone = true;
    bool FForgotten = false;
    // Its gesture is cancelled: once undone, the history deletes it.
    bool FCancelled = false;
    // The bytes the document counts for this command.
    size_t FAccounted = 0;
};

// Ids of the commands that merge: the steps of one gesture. A zone drawn with
// the right button shares its id with the resizes that stretch it.
enum TMergeId { miPaint = 1, miChangeAction, miMoveSound, miMoveItems };

// Cell words changed by a paint: the pencil, the right button, the bucket,
// the rectangle, the stamp. Seed is the one the random mode drew its
// surfaces with (0 for one surface), kept with what it painted.
class TPaintCellsCommand : public TDocumentCommand {
public:
    TPaintCellsCommand(TDocumentState& Document, TObjetScene& Scene, const QString& Text, TCellPatch Patch,
                       bool Mergeable, uint64_t Seed = 0);
    int id() const override { return FMergeable ? miPaint : -1; }
    uint64_t Seed() const { return FSeed; }
    bool mergeWith(const QUndoCommand* Other) override;
    size_t RecordedBytes() const override;
    void GestureEnded() override;

protected:
    void Redo() override;
    void Undo() override;
    void Release() override;

private:
    void Changed();

    TCellPatch FPatch;
    // The rectangle of the cells the patch changes.
    QRect FCells;
    bool FMergeable;
    uint64_t FSeed;
    // Where the patch holds each cell, while the steps of its gesture merge.
    TCellPositions FWhere;
};

// Items of a page moved together, any of the three kinds (one decors
// object, a group, a selection): their steps and the drawing order.
class TMoveItemsCommand : public TDocumentCommand {
public:
    // The items stood at Before; they stand where they are now.
    TMoveItemsCommand(TDocumentState& Document, TObjetScene& Scene, const QString& Text, TItemPlaces Before);
    int id() const override { return miMoveItems; }
    // The steps of one drag of the same items.
    bool mergeWith(const QUndoCommand* Other) override;
    size_t RecordedBytes() const override;

protected:
    void Redo() override;
    void Undo() override;
    void Release() override;

private:
    void Put(const TItemPlaces& Places);

    TItemPlaces FBefore, FAfter;
};

// Cells and items of a region edited at once: a deletion or a cut of many
// items or of selected cells with what stands in them, a paste, a
// duplicate. The edit is carried out when the command is pushed.
class TRegionEditCommand : public TDocumentCommand {
public:
    TRegionEditCommand(TDocumentState& Document, TObjetScene& Scene, const QString& Text, TRegionEdit Edit);
    size_t RecordedBytes() const override;

protected:
    void Redo() override { Run(true); }
    void Undo() override { Run(false); }
    void Release() override;

private:
    // Applies the edit, or reverts it, and announces the cells and the
    // items that came in or went.
    void Run(bool Forward);

    TRegionEdit FEdit;
    // The rectangle of the cells the edit changes.
    QRect FCells;
};

// What the object tree edits of decors objects: codes, group, mirror.
class TEditDecorsCommand : public TDocumentCommand {
public:
    struct TFields {
        std::string DecorsCode, Code, Group;
        bool Reversed = false;
    };
    static TFields FieldsOf(const TObjetDecors& Obj);

    // The objects with their fields before; the fields after are theirs now.
    TEditDecorsCommand(TDocumentState& Document, TObjetScene& Scene, const QString& Text,
                       std::vector<TObjetDecors*> Objects, std::vector<TFields> Before, TDecorsChange What);
    // A group renamed: the views rename its node.
    void SetGroupRename(std::string From, std::string To);
    size_t RecordedBytes() const override;

protected:
    void Redo() override;
    void Undo() override;

private:
    void Put(const std::vector<TFields>& Fields, bool Forward);

    std::vector<TObjetDecors*> FObjects;
    std::vector<TFields> FBefore, FAfter;
    TDecorsChange FWhat;
    bool FGroupRename = false;
    std::string FFrom, FTo;
};

// A group node without members, added to a tree or removed from it: a group
// made with "Ajouter un groupe" in the object tree, a group node deleted from
// the object tree or the sound tree.
class TEmptyGroupCommand : public TDocumentCommand {
public:
    enum TTree { gtDecors, gtSounds };
    // Added: the edit showed the node, otherwise it took it away.
    TEmptyGroupCommand(TDocumentState& Document, TObjetScene& Scene, const QString& Text, TTree Tree,
                       std::string Name, bool Added);

protected:
    void Redo() override { Show(FAdded); }
    void Undo() override { Show(!FAdded); }

private:
    void Show(bool Present);

    TTree FTree;
    std::string FName;
    bool FAdded;
};

// Decors objects put into the scene (a decors dropped) or taken out of it (a
// deletion, the purge), with the drawing order on either side.
class TDecorsPresenceCommand : public TDocumentCommand {
public:
    // Objects that are in the scene now: Inserted when the edit put them
    // there, OrderWithout being the order before it; otherwise the push takes
    // them out.
    TDecorsPresenceCommand(TDocumentState& Document, TObjetScene& Scene, const QString& Text,
                           std::vector<TObjetDecors*> Objects, bool Inserted, TDecorsOrder OrderWithout = {});
    size_t RecordedBytes() const override;

protected:
    void Redo() override;
    void Undo() override;
    void Release() override;

private:
    void TakeOut();
    void PutBack();

    std::vector<TObjetDecors*> FObjects;
    bool FInserted;
    // The order with the objects in the scene, and without them.
    TDecorsOrder FOrderWith, FOrderWithout;
    // The objects while they are out of the scene.
    std::vector<std::unique_ptr<TObjetDecors>> FHeld;
};

// An action or a sound put into the scene or taken out of it.
template <class T>
class TItemPresenceCommand : public TDocumentCommand {
public:
    // Item is in the scene now: Inserted when the edit put it there, otherwise
    // the push takes it out.
    TItemPresenceCommand(TDocumentState& Document, TObjetScene& Scene, const QString& Text, T* Item,
                         bool Inserted, int MergeId);
    int id() const override { return FMergeId; }
    // A new zone absorbs the resizes of the gesture that draws it.
    bool mergeWith(const QUndoCommand* Other) override;
    size_t RecordedBytes() const override;

protected:
    void Redo() override;
    void Undo() override;
    void Release() override;

private:
    void TakeOut();
    void PutBack();

    T* FItem;
    bool FInserted;
    int FIndex;
    int FMergeId;
    std::unique_ptr<T> FHeld;
};

// An action or a sound whose values changed: position, size, texts, flags.
template <class T>
class TChangeItemCommand : public TDocumentCommand {
public:
    // Item holds its new values already.
    TChangeItemCommand(TDocumentState& Document, TObjetScene& Scene, const QString& Text, T& Item, T Before,
                       int MergeId);
    int id() const override { return FMergeId; }
    bool mergeWith(const QUndoCommand* Other) override;
    size_t RecordedBytes() const override;
    T* Item() const { return FItem; }

protected:
    void Redo() override;
    void Undo() override;

private:
    void Put(const T& Values);

    T* FItem;
    T FBefore, FAfter;
    int FMergeId;
};

// A scene added or deleted, with the current scene on either side.
class TScenePresenceCommand : public TDocumentCommand {
public:
    // Scene is in the scenario now: Inserted when the edit added it (and made
    // it current; CurrentBefore was current before), otherwise the push
    // deletes it, and the scene of the row taking its place becomes current.
    TScenePresenceCommand(TDocumentState& Document, TObjetScene& Scene, const QString& Text, bool Inserted,
                          TObjetScene* CurrentBefore = nullptr);
    size_t RecordedBytes() const override;

protected:
    void Redo() override;
    void Undo() override;
    void Release() override;

private:
    // Takes the scene out, ShownInstead current in its place if it was.
    void TakeOut(TObjetScene* ShownInstead);
    void PutBack();

    TObjetScene* FTarget;
    bool FInserted;
    int FIndex;
    TObjetScene* FCurrentBefore;
    TObjetScene* FCurrentAfter;
    std::unique_ptr<TObjetScene> FHeld;
};

// A scene's properties and grid from the scene dialog.
class TEditSceneCommand : public TDocumentCommand {
public:
    TEditSceneCommand(TDocumentState& Document, TObjetScene& Scene, TSceneProperties Before,
                      std::unique_ptr<TSceneGrid> GridBefore);
    size_t RecordedBytes() const override;

protected:
    void Redo() override;
    void Undo() override;
    void Release() override;

private:
    void Put(const TSceneProperties& Properties, const TSceneGrid* Grid);

    TSceneProperties FBefore, FAfter;
    // Both grids when the size changed, none otherwise.
    std::unique_ptr<TSceneGrid> FGridBefore, FGridAfter;
};

// The decors library file of a scene, with the drawing order its reload gave.
class TAttachLibraryCommand : public TDocumentCommand {
public:
    TAttachLibraryCommand(TDocumentState& Document, TObjetScene& Scene, std::string FileBefore,
                          std::vector<std::string> NamesBefore, TDecorsOrder OrderBefore);
    size_t RecordedBytes() const override;

protected:
    void Redo() override;
    void Undo() override;
    void Release() override;

private:
    void Put(const std::string& File, const std::vector<std::string>& Names, const TDecorsOrder& Order);

    std::string FFileBefore, FFileAfter;
    // The scene's texture names, which a library that does not load leaves
    // as they were and a save writes.
    std::vector<std::string> FNamesBefore, FNamesAfter;
    TDecorsOrder FOrderBefore, FOrderAfter;
};

// The scenario's title and main music.
class TScenarioPropertiesCommand : public TDocumentCommand {
public:
    TScenarioPropertiesCommand(TDocumentState& Document, std::string TitleBefore, std::string MusicBefore);

protected:
    void Redo() override;
    void Undo() override;

private:
    void Put(const std::string& Title, const std::string& Music);

    std::string FTitleBefore, FMusicBefore, FTitleAfter, FMusicAfter;
};
