#pragma once
// Selecting many of a page's items on the map and moving them together: a
// rubber band drawn from empty map selects the items standing in it (Shift
// adds them to the selection, Ctrl takes them from it), Ctrl+click adds or
// removes one item, and a drag or an arrow key moves every selected item as
// one piece. Each placement tool keeps one for the kind of item it places;
// the selection itself is the document's.

#include <QPoint>
#include <Qt>
#include <unordered_set>

#include "SceneItems.h"
#include "map/TMapTool.h"

class QPainter;
class TMapViewport;
class TScenarioDocument;

// The kind of item a page places and selects.
enum class TItemKind { DecorsObject, Action, Sound };

class TItemSelection {
public:
    TItemSelection(TScenarioDocument& Document, TItemKind Kind);

    // The selected items of the kind that the current scene holds, in the
    // scene's order (the other two lists empty).
    TSceneItems Selected() const;
    // Whether Item is one of them.
    bool Holds(const void* Item) const;
    // The selected items of the kind, for lookups while drawing.
    std::unordered_set<const void*> SelectedSet() const;

    // Ctrl+click: Item joins the selection, or leaves it when it was in it.
    void Toggle(void* Item);
    // Shift+click: Item joins the selection.
    void Add(void* Item);
    // Ctrl+A: every item of the kind in the current scene.
    void SelectAll();
    void Clear();

    // A left press on empty map at Step starts a band; it takes effect once
    // the pointer reaches another step, so that a click leaves the selection
    // to the page. With Shift it adds, with Ctrl it removes.
    void StartBand(QPoint Step, Qt::KeyboardModifiers Modifiers);
    bool Banding() const { return FBanding; }
    // Whether the band has reached another step than its first.
    bool BandShown() const { return FBanding && FBandShown; }
    // The band reaches from its first step to Step, both included.
    void MoveBand(QPoint Step);
    // The button is released: the band's selection stays.
    void EndBand() { FBanding = false; }
    // Escape: the selection as it was before the band.
    void CancelBand();
    // The band, dashed over a light tint, once it has taken effect.
    void DrawBand(QPainter& Canvas, const TMapViewport& Viewport) const;

    // A press at Step on Item, one of several selected, starts moving them all.
    void StartMove(QPoint Step, void* Item);
    // Moves the selection by the steps from where it was last moved or
    // grabbed to Step, none of it when one item would leave the grid.
    void MoveTo(QPoint Step);
    // The button is released: an item clicked without a move is then
    // selected alone, as a click on it selects it.
    void EndMove();
    // Moves the selection by Delta kept within the map whose last step is
    // Last (NudgeWithin); false when nothing of the kind is selected.
    bool Nudge(QPoint Delta, QPoint Last);

private:
    // Items with only the list of the kind kept.
    TSceneItems OfKind(const TSceneItems& Items) const;
    // The item given as scene items of the kind.
    TSceneItems One(void* Item) const;
    // Makes Items the selection of the kind.
    void Select(const TSceneItems& Items);

    TScenarioDocument& FDocument;
    TItemKind FKind;
    bool FBanding = false;
    bool FBandShown = false;
    Qt::KeyboardModifiers FBandModifiers;
    QPoint FBandStart, FBandEnd;
    // The selection when the band started.
    TSceneItems FBandBase;
    QPoint FAnchor;
    void* FGrabbed = nullptr;
    bool FMoved = false;
};

// What the three placement tools share: the selection of many items of
// their kind, the rubber band (a drag once it has left its first step;
// Escape drops it), and the drag of every selected item from one of them.
class TItemTool : public TMapTool {
public:
    TItemTool(TScenarioDocument& Document, TItemKind Kind) : FSelection(Document, Kind) {}

    void Deactivate() override;
    // The pointer, its left button held since a press on empty map, draws the band.
    void MouseHovered(const TMapMouseEvent& Event) override;
    // The band's selection stays; a click on one of several selected items,
    // without a move, selects it alone.
    void MouseReleased(const TMapMouseEvent& Event) override;
    // The selection as it was before the band.
    void DragCancelled() override;
    // Escape before the band has moved drops it.
    bool Cancel() override;

    // The items selected on the map.
    TItemSelection& Selection() { return FSelection; }

protected:
    // A left press on Item with Ctrl (it joins or leaves the selection) or
    // with Shift (it joins it); false without either key.
    bool ClickWithKeys(const TMapMouseEvent& Event, void* Item);
    // A press at Step on Item, one of several selected: the drag moves them all.
    void StartMovingMany(QPoint Step, void* Item);
    // Whether the press at Step on Item starts moving several selected items.
    bool GrabsMany(void* Item) const { return FSelection.Holds(Item) && FSelection.Selected().Count() > 1; }
    // A move of the pointer for the rubber band or the drag of many items;
    // false when neither goes on.
    bool FollowSelection(const TMapMouseEvent& Event);

    TItemSelection FSelection;

private:
    void Stop();

    bool FMovingMany = false;
};
