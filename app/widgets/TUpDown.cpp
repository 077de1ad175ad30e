#include "widgets/TUpDown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>

TUpDown::TUpDown(QWidget* Parent) : QWidget(Parent), FUp(new QToolButton(this)), FDown(new QToolButton(this))
{
    for (QToolButton* button : {FUp, FDown}) {
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
    }
    FUp->setArrowType(Qt::UpArrow);
    FDown->setArrowType(Qt::DownArrow);
    connect(FUp, &QToolButton::clicked, this, [this] { Click(1); });
    connect(FDown, &QToolButton::clicked, this, [this] { Click(-1); });
}

void TUpDown::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    const int half = height() / 2;
    FUp->setGeometry(0, 0, width(), half);
    FDown->setGeometry(0, half, width(), height() - half);
}

void TUpDown::SetAssociate(QLineEdit* Edit)
{
    if (FAssociate)
        FAssociate->removeEventFilter(this);
    FAssociate = Edit;
    if (FAssociate) {
        FAssociate->installEventFilter(this);
        ShowPosition();
        connect(FAssociate, &QLineEdit::textEdited, this, [this](const QString& Text) {
            bool ok = false;
            const int value = Text.trimmed().toInt(&ok, 10);
            // The text stays as typed; the arrows go on from the nearest position.
            if (ok)
                FPosition = std::clamp(value, FMin, FMax);
        });
    }
}

void TUpDown::SetRange(int Min, int Max)
{
    FMin = Min;
    FMax = std::max(Min, Max);
    SetPosition(FPosition);
}

void TUpDown::SetPosition(int Position)
{
    FPosition = std::clamp(Position, FMin, FMax);
    ShowPosition();
}

void TUpDown::Click(int Steps)
{
    for (int i = 0; i < std::abs(Steps); ++i) {
        int next = FPosition + (Steps > 0 ? FIncrement : -FIncrement);
        if (next > FMax)
            next = FWrap ? FMin : FMax;
        else if (next < FMin)
            next = FWrap ? FMax : FMin;
        FPosition = next;
    }
    ShowPosition();
}

void TUpDown::ShowPosition()
{
    if (FAssociate)
        FAssociate->setText(QString::number(FPosition));
}

bool TUpDown::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == FAssociate && isEnabled()) {
        if (Event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(Event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                Click(key == Qt::Key_Up ? 1 : -1);
                return true;
            }
            if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
                Click(key == Qt::Key_PageUp ? 10 : -10);
                return true;
            }
        } else if (Event->type() == QEvent::Wheel) {
            const int delta = static_cast<QWheelEvent*>(Event)->angleDelta().y();
            if (delta != 0) {
                Click(delta > 0 ? 1 : -1);
                return true;
            }
        }
    }
    return QWidget::eventFilter(Watched, Event);
}
