#pragma once
// The dialog that edits the scenario's title and main music.

#include <QDialog>

class QPushButton;
class TLabeledEdit;

class TFenetreEditionScenario : public QDialog {
public:
    explicit TFenetreEditionScenario(QWidget* Parent);

    TLabeledEdit* Libelle;
    TLabeledEdit* MusiquePrincipale;
    QPushButton* Button1;
    QPushButton* Button2;

protected:
    // The buttons keep their distance to the bottom-right corner.
    void resizeEvent(QResizeEvent* Event) override;
};
