#pragma once
// The dock of "Rechercher dans le scénario..." (Edition menu, Ctrl+Maj+F):
// a field and the scenes, decors objects, actions and sound effects of every
// scene whose names hold what it says, ignoring case and accents, one row
// each (kind, scene, position, name, caption). Enter or a double click on a
// row goes to it as a finding of the check does. While the dock is open the
// list is made again after every edit, undo and redo.

#include <vector>

#include "ScenarioSearch.h"
#include "panels/PlaceListDock.h"

class QLineEdit;
class TMapView;
class TScenarioDocument;

class TSearchPanel : public TPlaceListDock {
    Q_OBJECT

public:
    // Rows listed at most; the title tells how many more there are.
    static constexpr size_t RowLimit = 1000;

    // MapView is the map that a result's place is brought into.
    TSearchPanel(TScenarioDocument& Document, TMapView& MapView, QWidget* Parent);

    // Shows the dock with its field ready for typing.
    void MenuRechercherClick();
    // Searches the scenario as it is now for the field's text.
    void Refresh() override;
    // Goes to the result of the selected row (the first one when none is selected).
    void ListeRechercheDblClick();
    void RowChosen() override { ListeRechercheDblClick(); }
    const std::vector<TSearchHit>& Hits() const { return FHits; }

protected:
    void Forget() override { FHits.clear(); }
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QLineEdit* ChampRecherche = nullptr;
    std::vector<TSearchHit> FHits;
};
