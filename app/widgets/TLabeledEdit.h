#pragma once
// An edit with its caption standing to its left, 3 pixels away, vertically
// centred on it; the caption follows the edit when it moves.

#include <QLabel>
#include <QLineEdit>

class TLabeledEdit : public QLineEdit {
public:
    TLabeledEdit(const QString& Caption, QWidget* Parent);

    QLabel* EditLabel;
    // Sizes the caption to its text and puts it 3 pixels left of the edit.
    void PlaceLabel();

protected:
    void moveEvent(QMoveEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
};
