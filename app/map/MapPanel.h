#pragma once
// The map panel (PanelZone): the map's paint box (Zone) with its two scroll
// bars and the corner piece between them, and the map view that works them.

#include <QFrame>

class QLabel;
class TMapView;
class TScenarioDocument;
class TZone;

class TMapPanel : public QFrame {
public:
    // StatusText is the status bar's label that tells the step and pixel under the pointer.
    TMapPanel(TScenarioDocument& Document, QLabel* StatusText, QWidget* Parent);

    TMapView& View() const { return *FView; }
    TZone* Zone() const { return FZone; }

private:
    TZone* FZone = nullptr;
    TMapView* FView = nullptr;
};
