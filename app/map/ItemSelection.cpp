#include "map/ItemSelection.h"

#include <QPainter>
#include <algorithm>

#include "UnitScene.h"
#include "document/TScenarioDocument.h"
#include "map/MapMarks.h"
#include "map/TMapTool.h"
#include "map/TMapViewport.h"

namespace {

// The list of Kind in Items, to read or to change.
template <class TItems, class F>
void OnList(TItemKind Kind, TItems& Items, F Do)
{
    switch (Kind) {
    case TItemKind::DecorsObject:
        Do(Items.DecorsObjects);
        break;
    case TItemKind::Action:
        Do(Items.Actions);
        break;
    case TItemKind::Sound:
        Do(Items.Bruitages);
        break;
    }
}

// A's items, then B's.
TSceneItems Joined(TSceneItems A, const TSceneItems& B)
{
    A.DecorsObjects.insert(A.DecorsObjects.end(), B.DecorsObjects.begin(), B.DecorsObjects.end());
    A.Actions.insert(A.Actions.end(), B.Actions.begin(), B.Actions.end());
    A.Bruitages.insert(A.Bruitages.end(), B.Bruitages.begin(), B.Bruitages.end());
    return A;
}

// A's items that B does not hold.
TSceneItems Less(TSceneItems A, const TSceneItems& B)
{
    auto less = [](auto& List, const auto& Out) {
        const std::unordered_set<const void*> out(Out.begin(), Out.end());
        std::erase_if(List, [&](const auto* Item) { return out.count(Item) != 0; });
    };
    less(A.DecorsObjects, B.DecorsObjects);
    less(A.Actions, B.Actions);
    less(A.Bruitages, B.Bruitages);
    return A;
}

// Every item of the scene.
TSceneItems AllItems(const TObjetScene& Scene)
{
    TSceneItems items;
    for (const auto& obj : Scene.DecorsObjects)
        items.DecorsObjects.push_back(obj.get());
    for (const auto& action : Scene.Actions)
        items.Actions.push_back(action.get());
    for (const auto& sound : Scene.Bruitages)
        items.Bruitages.push_back(sound.get());
    return items;
}

} // namespace

TItemSelection::TItemSelection(TScenarioDocument& Document, TItemKind Kind) : FDocument(Document), FKind(Kind) {}

TSceneItems TItemSelection::OfKind(const TSceneItems& Items) const
{
    TSceneItems kept;
    switch (FKind) {
    case TItemKind::DecorsObject:
        kept.DecorsObjects = Items.DecorsObjects;
        break;
    case TItemKind::Action:
        kept.Actions = Items.Actions;
        break;
    case TItemKind::Sound:
        kept.Bruitages = Items.Bruitages;
        break;
    }
    return kept;
}

TSceneItems TItemSelection::One(void* Item) const
{
    TSceneItems one;
    if (Item)
        OnList(FKind, one, [&](auto& List) {
            using T = std::remove_pointer_t<typename std::decay_t<decltype(List)>::value_type>;
            List.push_back(static_cast<T*>(Item));
        });
    return one;
}

void TItemSelection::Select(const TSceneItems& Items)
{
    switch (FKind) {
    case TItemKind::DecorsObject:
        FDocument.SelectDecorsObjects(Items.DecorsObjects);
        break;
    case TItemKind::Action:
        FDocument.SelectActions(Items.Actions);
        break;
    case TItemKind::Sound:
        FDocument.SelectSounds(Items.Bruitages);
        break;
    }
}

TSceneItems TItemSelection::Selected() const
{
    const TObjetScene* scene = FDocument.CurrentScene();
    return scene ? ItemsInScene(*scene, OfKind(FDocument.Selection().Items)) : TSceneItems();
}

bool TItemSelection::Holds(const void* Item) const
{
    bool held = false;
    OnList(FKind, FDocument.Selection().Items,
           [&](const auto& List) { held = Item && std::find(List.begin(), List.end(), Item) != List.end(); });
    return held;
}

std::unordered_set<const void*> TItemSelection::SelectedSet() const
{
    std::unordered_set<const void*> set;
    OnList(FKind, FDocument.Selection().Items, [&](const auto& List) { set.insert(List.begin(), List.end()); });
    return set;
}

void TItemSelection::Toggle(void* Item)
{
    if (!Item)
        return;
    const TSceneItems selected = OfKind(FDocument.Selection().Items);
    Select(Holds(Item) ? Less(selected, One(Item)) : Joined(selected, One(Item)));
}

void TItemSelection::Add(void* Item)
{
    if (Item && !Holds(Item))
        Select(Joined(OfKind(FDocument.Selection().Items), One(Item)));
}

void TItemSelection::SelectAll()
{
    if (const TObjetScene* scene = FDocument.CurrentScene())
        Select(OfKind(AllItems(*scene)));
}

void TItemSelection::Clear()
{
    Select({});
}

void TItemSelection::StartBand(QPoint Step, Qt::KeyboardModifiers Modifiers)
{
    FBanding = true;
    FBandShown = false;
    FBandModifiers = Modifiers;
    FBandStart = FBandEnd = Step;
    FBandBase = OfKind(FDocument.Selection().Items);
}

void TItemSelection::MoveBand(QPoint Step)
{
    const TObjetScene* scene = FDocument.CurrentScene();
    if (!FBanding || !scene || (!FBandShown && Step == FBandStart))
        return;
    FBandShown = true;
    FBandEnd = Step;
    const TStepRect rect{std::min(FBandStart.x(), Step.x()), std::min(FBandStart.y(), Step.y()),
                         std::max(FBandStart.x(), Step.x()), std::max(FBandStart.y(), Step.y())};
    const TSceneItems band = OfKind(ItemsInSteps(*scene, rect));
    if (FBandModifiers & Qt::ControlModifier)
        Select(Less(FBandBase, band));
    else if (FBandModifiers & Qt::ShiftModifier)
        Select(Joined(FBandBase, band));
    else
        Select(band);
}

void TItemSelection::CancelBand()
{
    if (!FBanding)
        return;
    FBanding = false;
    if (FBandShown)
        Select(FBandBase);
}

void TItemSelection::DrawBand(QPainter& Canvas, const TMapViewport& Viewport) const
{
    if (!FBanding || !FBandShown)
        return;
    const QPoint first(std::min(FBandStart.x(), FBandEnd.x()), std::min(FBandStart.y(), FBandEnd.y()));
    const QPoint last(std::max(FBandStart.x(), FBandEnd.x()), std::max(FBandStart.y(), FBandEnd.y()));
    const QRect band(Viewport.StepToWidget(first), Viewport.StepToWidget(last + QPoint(1, 1)) - QPoint(1, 1));
    Canvas.save();
    Canvas.fillRect(band, RubberBandTint);
    Canvas.setBrush(Qt::NoBrush);
    Canvas.setPen(QPen(OutlineBlack, 0));
    Canvas.drawRect(band);
    Canvas.setPen(QPen(HighlightYellow, 0, Qt::DashLine));
    Canvas.drawRect(band);
    Canvas.restore();
}

void TItemSelection::StartMove(QPoint Step, void* Item)
{
    FAnchor = Step;
    FGrabbed = Item;
    FMoved = false;
}

void TItemSelection::MoveTo(QPoint Step)
{
    TObjetScene* scene = FDocument.CurrentScene();
    const QPoint d = Step - FAnchor;
    if (!scene || d.isNull())
        return;
    FMoved = true;
    if (FDocument.MoveItems(*scene, Selected(), d.x(), d.y()))
        FAnchor = Step;
}

void TItemSelection::EndMove()
{
    // The item may have left the scene meanwhile (a cut from the keyboard).
    const TObjetScene* scene = FDocument.CurrentScene();
    if (FGrabbed && !FMoved && scene && !ItemsInScene(*scene, One(FGrabbed)).Empty())
        Select(One(FGrabbed));
    FGrabbed = nullptr;
}

bool TItemSelection::Nudge(QPoint Delta, QPoint Last)
{
    TObjetScene* scene = FDocument.CurrentScene();
    const TSceneItems selected = Selected();
    if (!scene || selected.Empty())
        return false;
    QRect span;
    for (const TObjetDecors* obj : selected.DecorsObjects)
        span |= QRect(obj->X, obj->Y, 1, 1);
    for (const TAction* action : selected.Actions)
        span |= QRect(action->X, action->Y, action->Width, action->Height);
    for (const TBruitage* sound : selected.Bruitages)
        span |= QRect(sound->X, sound->Y, 1, 1);
    const QPoint d = NudgeWithin(span, Delta, Last);
    FDocument.MoveItems(*scene, selected, d.x(), d.y());
    return true;
}

// --- TItemTool

void TItemTool::Deactivate()
{
    TMapTool::Deactivate();
    Stop();
}

void TItemTool::MouseHovered(const TMapMouseEvent& Event)
{
    if (!FSelection.Banding())
        return;
    if (!(Event.Buttons & Qt::LeftButton)) {
        Stop();
        return;
    }
    FSelection.MoveBand(Event.Step);
    // From its second step on, the band is a drag: Escape cancels it.
    if (FSelection.BandShown()) {
        StartDrag();
        Repaint();
    }
}

void TItemTool::MouseReleased(const TMapMouseEvent&)
{
    if (FMovingMany)
        FSelection.EndMove();
    const bool shown = FSelection.BandShown();
    Stop();
    if (shown)
        Repaint();
}

void TItemTool::DragCancelled()
{
    FSelection.CancelBand();
    Stop();
    Repaint();
}

bool TItemTool::Cancel()
{
    if (!FSelection.Banding())
        return false;
    FSelection.CancelBand();
    return true;
}

void TItemTool::Stop()
{
    FSelection.EndBand();
    FMovingMany = false;
}

bool TItemTool::ClickWithKeys(const TMapMouseEvent& Event, void* Item)
{
    if (Event.Modifiers & Qt::ControlModifier)
        FSelection.Toggle(Item);
    else if (Event.Modifiers & Qt::ShiftModifier)
        FSelection.Add(Item);
    else
        return false;
    return true;
}

void TItemTool::StartMovingMany(QPoint Step, void* Item)
{
    FMovingMany = true;
    FSelection.StartMove(Step, Item);
    StartDrag();
}

bool TItemTool::FollowSelection(const TMapMouseEvent& Event)
{
    if (FSelection.Banding()) {
        FSelection.MoveBand(Event.Step);
        Repaint();
    } else if (FMovingMany) {
        FSelection.MoveTo(Event.Step);
    } else {
        return false;
    }
    return true;
}
