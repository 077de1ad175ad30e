#pragma once
// The map editor panel (PanelEditeurTerrain), right of the scene list: the
// current scene's title over a line, then the map with its scroll bars and,
// beside it, the tool pages. The window shows it while a scene is current.

#include <QFrame>

class QLabel;
class TFenetreEditionAction;
class TFenetreEditionBruitage;
class TListeIcone;
class TMapView;
class TScenarioDocument;
class TToolPages;
class TZone;

class TMapEditorPanel : public QFrame {
public:
    // StatusText and CellText are the status bar's labels that tell what is
    // under the pointer.
    TMapEditorPanel(TScenarioDocument& Document, const TListeIcone& Icons, TFenetreEditionAction& ActionDialog,
                    TFenetreEditionBruitage& SoundDialog, QLabel* StatusText, QLabel* CellText, QWidget* Parent);

    // The title above the map, "VILLAGE - Le village".
    QLabel* Title() const { return TitreEditeurTerrain; }
    TMapView& MapView() const { return *FMapView; }
    TZone* Zone() const { return FZone; }
    TToolPages* Pages() const { return Onglet; }
    // The tool panel's width as designed, or as its tabs need to show whole;
    // it can shrink further, its tabs' captions shortened.
    int ToolPanelWidth() const;

private:
    QLabel* TitreEditeurTerrain = nullptr;
    TMapView* FMapView = nullptr;
    TZone* FZone = nullptr;
    TToolPages* Onglet = nullptr;
};
