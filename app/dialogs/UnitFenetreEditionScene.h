#pragma once
// The dialog that edits a scene's properties: code, label, music and
// ambiance files, active flag, size in cells and default position. Valider
// closes it only when the position and the direction are numbers.

#include "dialogs/TEditDialog.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class TLabeledEdit;
class TUpDown;

class TFenetreEditionScene : public TEditDialog {
public:
    explicit TFenetreEditionScene(QWidget* Parent);

    TLabeledEdit* Code;
    TLabeledEdit* Libelle;
    TLabeledEdit* Musique;
    TLabeledEdit* Ambiance;
    QCheckBox* ActiveDefaut;
    QLineEdit* ChampLargeurTerrain;
    TUpDown* LargeurScene;
    QLineEdit* ChampHauteurTerrain;
    TUpDown* HauteurScene;
    QLineEdit* PositionX;
    QLineEdit* PositionY;
    QLineEdit* Direction;
    QPushButton* Button1;
    QPushButton* Button2;
};
