#pragma once
// The dock of "Vérifier le scénario" (Edition menu, F7): the findings of the
// scenario check, one row each (severity, scene, position, message). A
// double click on a row makes its scene current, shows the tool page of what
// it is about, scrolls the map to it and selects its object, action or sound.
// While the dock is open the list is made again after every edit, undo and
// redo, once the edits of the moment are over. The dock (DockVerification)
// builds its list.

#include <vector>

#include "ScenarioCheck.h"
#include "panels/PlaceListDock.h"

class TMapView;
class TScenarioDocument;

class TCheckPanel : public TPlaceListDock {
    Q_OBJECT

public:
    // MapView is the map that a finding's place is brought into.
    TCheckPanel(TScenarioDocument& Document, TMapView& MapView, QWidget* Parent);

    // Checks the scenario and shows the dock with the findings.
    void MenuVerifierScenarioClick();
    // Checks the scenario as it is now and lists the findings.
    void Refresh() override;
    // Goes to the finding of the selected row.
    void ListeVerificationDblClick();
    void RowChosen() override { ListeVerificationDblClick(); }
    const std::vector<TFinding>& Findings() const { return FFindings; }

protected:
    void Forget() override { FFindings.clear(); }

private:
    std::vector<TFinding> FFindings;
};
