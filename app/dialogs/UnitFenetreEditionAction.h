#pragma once
// The dialog that edits an action: its code, label, object code and the
// directions it reacts to, one toggle button per direction around a centre
// button that sets or clears them all.

#include <array>
#include <cstdint>

#include "dialogs/TEditDialog.h"

class QLineEdit;
class QPushButton;
class QToolButton;

class TFenetreEditionAction : public TEditDialog {
public:
    explicit TFenetreEditionAction(QWidget* Parent);

    // The sum of the bits of the direction buttons that are down.
    uint8_t Directions() const;
    // Puts down exactly the direction buttons whose bit is set, and All up.
    void SetDirections(uint8_t Directions);

    // Bound to All, which toggles itself when clicked: puts every direction
    // button in All's state.
    void AllClick();

    QLineEdit* Code;
    QLineEdit* Libelle;
    QLineEdit* CodeObjet;
    QToolButton* Droite;
    QToolButton* DroiteBas;
    QToolButton* Bas;
    QToolButton* GaucheBas;
    QToolButton* Gauche;
    QToolButton* GaucheHaut;
    QToolButton* Haut;
    QToolButton* DroiteHaut;
    QToolButton* All;
    QPushButton* Button1;
    QPushButton* BoutonAnnuler;

    // The eight direction buttons, bit 0 (right) first, clockwise.
    std::array<QToolButton*, 8> DirectionButtons() const;
};
