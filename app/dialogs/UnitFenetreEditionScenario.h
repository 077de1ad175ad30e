#pragma once
// The dialog that edits the scenario's title and main music.

#include "dialogs/TEditDialog.h"

class QPushButton;
class TLabeledEdit;

class TFenetreEditionScenario : public TEditDialog {
public:
    explicit TFenetreEditionScenario(QWidget* Parent);

    TLabeledEdit* Libelle;
    TLabeledEdit* MusiquePrincipale;
    QPushButton* Button1;
    QPushButton* Button2;
};
