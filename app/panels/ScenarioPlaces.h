#pragma once
// Where a finding of the check or a search result leads: a scene and, in
// it, an item or a place; and going there as the author would, the scene
// made current, the tool page of the item shown, the map brought to it and
// the item selected.

#include <QString>
#include <functional>

#include "ScenarioCheck.h"
#include "ScenarioSearch.h"
#include "panels/ToolPages.h"

class TMapView;
class TObjetScenario;
class TScenarioDocument;

struct TScenarioPlace {
    int Scene = -1;
    TFindingSubject Subject = TFindingSubject::None;
    // The item, which may have left its scene since.
    const TObjetDecors* DecorsObject = nullptr;
    const TAction* Action = nullptr;
    const TBruitage* Bruitage = nullptr;
    TFindingUnit Unit = TFindingUnit::None;
    int X = 0;
    int Y = 0;
};

TScenarioPlace PlaceOf(const TFinding& Finding);
// A scene's place is its start position.
TScenarioPlace PlaceOf(const TSearchHit& Hit);

// The scene's code, "Scène 3" for a scene without one, "Scénario" for none.
QString SceneName(const TObjetScenario& Scenario, int Index);
// "1 erreur", "3 erreurs": a count and its noun, One or Many (UTF-8).
QString Counted(qsizetype Count, const char* One, const char* Many);
// "pas 41, 36", "case 3, 2"; empty for a place of no unit.
QString PlaceText(TFindingUnit Unit, int X, int Y);

// Goes to Place: ShowPage shows the tool page of its item (the surface page
// for a cell). False, doing nothing, when its scene or its item has left the
// scenario. Raises what loading the scene's library raises, once the map has
// come to the place.
bool GoToPlace(TScenarioDocument& Document, TMapView& MapView, const TScenarioPlace& Place,
               const std::function<void(TToolPage)>& ShowPage);
