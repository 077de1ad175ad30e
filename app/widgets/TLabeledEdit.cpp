#include "widgets/TLabeledEdit.h"

TLabeledEdit::TLabeledEdit(const QString& Caption, QWidget* Parent)
    : QLineEdit(Parent), EditLabel(new QLabel(Caption, Parent))
{
    EditLabel->setBuddy(this);
    PlaceLabel();
}

void TLabeledEdit::PlaceLabel()
{
    EditLabel->adjustSize();
    EditLabel->move(x() - 3 - EditLabel->width(), y() + (height() - EditLabel->height()) / 2);
}

void TLabeledEdit::moveEvent(QMoveEvent* Event)
{
    QLineEdit::moveEvent(Event);
    PlaceLabel();
}

void TLabeledEdit::resizeEvent(QResizeEvent* Event)
{
    QLineEdit::resizeEvent(Event);
    PlaceLabel();
}

void TLabeledEdit::showEvent(QShowEvent* Event)
{
    QLineEdit::showEvent(Event);
    PlaceLabel();
}
