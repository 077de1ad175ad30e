#pragma once
// The dialog that edits a sound effect: code, file, radius and fade, play
// flags and waiting times. Numbers change only through their up-down buttons.

#include "dialogs/TEditDialog.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class TLabeledEdit;
class TUpDown;

class TFenetreEditionBruitage : public TEditDialog {
public:
    explicit TFenetreEditionBruitage(QWidget* Parent);

    QLineEdit* Code;
    QLineEdit* Fichier;
    TLabeledEdit* CR;
    TUpDown* Rayon;
    TLabeledEdit* LabeledEdit3;
    TUpDown* Epaisseur;
    QCheckBox* Automatique;
    QCheckBox* Repetition;
    QGroupBox* GroupeAttente;
    TLabeledEdit* LabeledEdit1;
    TUpDown* AttenteMin;
    TLabeledEdit* LabeledEdit2;
    TUpDown* AttenteMax;
    QPushButton* Button1;
    QPushButton* Button2;
};
