#pragma once
// The scene list of the left panel (ListeScene), one row per scene of the
// scenario in order, kept in step with the document: a click makes the row's
// scene current, a double click edits it in the scene dialog, the Delete key
// deletes the current scene, "Ajouter..." adds a scene and "Decors..."
// attaches a decors library to the selected row's scene. It is the window's
// left panel (Panel1) and builds its own widgets; the title above the map
// follows it.

#include <QFrame>

class QLabel;
class QPushButton;
class QTreeWidgetItem;
class TFenetreEditionScene;
class TListView;
class TObjetScene;
class TScenarioDocument;
struct TFileDialog;

class TScenePanel : public QFrame {
    Q_OBJECT

public:
    // OpenDialog is the window's file-open dialog, shared with Open.
    TScenePanel(TScenarioDocument& Document, TFenetreEditionScene& Dialog, TFileDialog& OpenDialog, QWidget* Parent);
    ~TScenePanel() override;

    // Writes a scene's row: code, label, decors file, default position.
    void FillSceneItem(QTreeWidgetItem* Item, TObjetScene* Scene);
    // Makes each column as wide as its widest text, its title's included.
    void FitColumns();
    // The panel's width that shows every column of the list whole.
    int ColumnsWidth() const;
    // Enables "Decors..." exactly when a row is selected; names the current
    // scene for the title above the map.
    void UpdateSceneControls();
    void ListeSceneClick();
    void ListeSceneDblClick();
    void ListeSceneKeyDown(int Key, Qt::KeyboardModifiers Shift);
    void BoutonAjouterSceneClick();
    void BoutonConnecterFichierDecorsClick();

signals:
    // The current scene's code and label joined by " - ".
    void TitleChanged(const QString& Title);

private:
    // The caption, the list and the two buttons under it.
    void CreateWidgets();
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
    TFenetreEditionScene& FDialog;
    TFileDialog& FOpenDialog;

    QFrame* Panel2 = nullptr;
    TListView* ListeScene = nullptr;
    QPushButton* BoutonAjouterScene = nullptr;
    QPushButton* BoutonConnecterDecors = nullptr;
};
