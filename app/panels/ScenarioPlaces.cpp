/*
 * Turns findings and search hits into one kind of place, words places for the lists, and takes the
 * author to them. A place holds plain pointers that may outlive their items, so GoToPlace first
 * looks them up in the scene and gives up before changing anything when the item is not found. It
 * then makes the scene current, shows the page, centres the map and selects the item, in that
 * order.
 */
#include "panels/ScenarioPlaces.h"

#include <QCoreApplication>
#include <algorithm>
#include <exception>

#include "Cp1252.h"
#include "UnitScene.h"
#include "document/TScenarioDocument.h"
#include "map/MapView.h"

namespace {

// The item of List that Subject names, or nullptr when the list no longer holds it.
template <class T>
T* Holding(const std::vector<std::unique_ptr<T>>& List, const T* Subject)
{
    // Only addresses are compared: Subject is never dereferenced, as its item may be freed
    // already. A null Subject gives nullptr.
    const auto it = std::find_if(List.begin(), List.end(), [Subject](const auto& p) { return p.get() == Subject; });
    return it == List.end() ? nullptr : it->get();
}

} // namespace

TScenarioPlace PlaceOf(const TFinding& Finding)
{
    return {Finding.Scene,  Finding.Subject, Finding.DecorsObject, Finding.Action, Finding.Bruitage,
            Finding.Unit,   Finding.X,       Finding.Y};
}

TScenarioPlace PlaceOf(const TSearchHit& Hit)
{
    // A hit brings no unit of its own: its X and Y are taken as steps.
    return {Hit.Scene, Hit.Subject, Hit.DecorsObject, Hit.Action, Hit.Bruitage, TFindingUnit::Step, Hit.X, Hit.Y};
}

QString SceneName(const TObjetScenario& Scenario, int Index)
{
    const TObjetScene* scene = Scenario.GetScene(Index);
    if (Index < 0 || !scene)
        return QStringLiteral("Scénario");
    if (scene->Code.empty())
        return QStringLiteral("Scène %1").arg(Index);
    return FromCp1252(scene->Code);
}

QString Counted(qsizetype Count, const char* One, const char* Many)
{
    // French keeps the singular for zero: 0 gives "0 erreur", 2 gives "2 erreurs".
    return QStringLiteral("%1 %2").arg(Count).arg(QString::fromUtf8(Count > 1 ? Many : One));
}

QString PlaceText(TFindingUnit Unit, int X, int Y)
{
    const QString at = QStringLiteral("%1, %2").arg(X).arg(Y);
    switch (Unit) {
    case TFindingUnit::Cell:
        return QStringLiteral("case ") + at;
    case TFindingUnit::Step:
        return QStringLiteral("pas ") + at;
    case TFindingUnit::Pixel:
        return QStringLiteral("pixel ") + at;
    case TFindingUnit::None:
        break;
    }
    return QString();
}

bool GoToPlace(TScenarioDocument& Document, TMapView& MapView, const TScenarioPlace& Place,
               const std::function<void(TToolPage)>& ShowPage)
{
    // A negative index, such as the default -1, is turned away before GetScene is asked.
    TObjetScene* scene = Place.Scene >= 0 ? Document.Scenario().GetScene(Place.Scene) : nullptr;
    if (!scene)
        return false;
    TObjetDecors* object = Holding(scene->DecorsObjects, Place.DecorsObject);
    TAction* action = Holding(scene->Actions, Place.Action);
    TBruitage* sound = Holding(scene->Bruitages, Place.Bruitage);
    // A place without an item needs only its scene; one with an item needs one of the three
    // lookups to succeed.
    if (Place.Subject != TFindingSubject::None && !object && !action && !sound)
        return false;
    // A library that fails to load is told once the map has come to the place.
    std::exception_ptr error;
    if (scene != Document.CurrentScene()) {
        try {
            Document.SetCurrentScene(scene);
        } catch (...) {
            error = std::current_exception();
        }
        // The map shows from now on: its size, and so its scroll range, are
        // laid out before it scrolls.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    switch (Place.Subject) {
    case TFindingSubject::DecorsObject:
        ShowPage(TToolPage::Decors);
        break;
    case TFindingSubject::Action:
        ShowPage(TToolPage::Action);
        break;
    case TFindingSubject::Bruitage:
        ShowPage(TToolPage::Sound);
        break;
    case TFindingSubject::None:
        if (Place.Unit == TFindingUnit::Cell)
            ShowPage(TToolPage::Surface);
        break;
    }
    const TMapViewport& viewport = MapView.Viewport();
    const QPoint at(Place.X, Place.Y);
    // Cells and steps go through the viewport to find their centre, pixels are used as they are; a
    // place of no unit leaves the map where it is.
    if (Place.Unit == TFindingUnit::Cell)
        MapView.CenterOn(viewport.CellCentre(at));
    else if (Place.Unit == TFindingUnit::Step)
        MapView.CenterOn(viewport.StepCentre(at));
    else if (Place.Unit == TFindingUnit::Pixel)
        MapView.CenterOn(at);
    // One item at most is selected, a decors object before an action and an action before a sound.
    if (object)
        Document.SelectDecorsObject(object);
    else if (action)
        Document.SelectAction(action);
    else if (sound)
        Document.SelectSound(sound);
    if (error)
        std::rethrow_exception(error);
    return true;
}
