#pragma once
// The scene list of the left panel (ListeScene), one row per scene of the
// scenario in order, kept in step with the document: a click makes the row's
// scene current, a double click edits it in the scene dialog, the Delete key
// deletes the current scene, "Ajouter..." adds a scene and "Decors..."
// attaches a decors library to the selected row's scene. The title above the
// map names the current scene.

#include <QObject>

class QLabel;
class QPushButton;
class QTreeWidgetItem;
class TFenetreEditionScene;
class TListView;
class TObjetScene;
class TScenarioDocument;
struct TFileDialog;

class TScenePanel : public QObject {
public:
    struct TWidgets {
        TListView* ListeScene;
        QPushButton* BoutonAjouterScene;
        QPushButton* BoutonConnecterDecors;
        QLabel* TitreEditeurTerrain;
    };

    // OpenDialog is the window's file-open dialog, shared with Open.
    TScenePanel(TScenarioDocument& Document, const TWidgets& Widgets, TFenetreEditionScene& Dialog,
                TFileDialog& OpenDialog, QObject* Parent);

    // Writes a scene's row: code, label, decors file, default position.
    void FillSceneItem(QTreeWidgetItem* Item, TObjetScene* Scene);
    // Makes each column as wide as its widest text, its title's included.
    void FitColumns();
    // Enables "Decors..." exactly when a row is selected; shows the current
    // scene's code and label above the map.
    void UpdateSceneControls();
    void ListeSceneClick();
    void ListeSceneDblClick();
    void ListeSceneKeyDown(int Key, Qt::KeyboardModifiers Shift);
    void BoutonAjouterSceneClick();
    void BoutonConnecterFichierDecorsClick();

private:
    // Makes the scene of the selected row current.
    void SelectScene();
    TObjetScene* SelectedScene() const;
    // The rows follow the scenario.
    void FillSceneList();
    void SceneInserted(int Index, TObjetScene* Scene);
    void SceneRemoved(int Index);
    void SceneChanged(TObjetScene* Scene);
    void CurrentSceneChanged(TObjetScene* Scene);

    TScenarioDocument& FDocument;
    TWidgets FW;
    TFenetreEditionScene& FDialog;
    TFileDialog& FOpenDialog;
};
