#pragma once
// An up-down button pair attached to an edit: it keeps a position between a
// minimum and a maximum, moves it by its increment (stopping at the limits
// unless it wraps) and shows it in the edit as a plain decimal number. The
// Up and Down keys and the wheel over the edit move it too, Page Up and Page
// Down by ten increments. A number typed in the edit stays as typed and
// moves the position to it, or to the limit it passes (a dialog refuses a
// number out of range, TEditDialog).

#include <QWidget>

class QLineEdit;
class QToolButton;

class TUpDown : public QWidget {
public:
    explicit TUpDown(QWidget* Parent);

    void SetAssociate(QLineEdit* Edit);
    QLineEdit* Associate() const { return FAssociate; }
    void SetRange(int Min, int Max);
    int Min() const { return FMin; }
    int Max() const { return FMax; }
    void SetIncrement(int Increment) { FIncrement = Increment; }
    int Increment() const { return FIncrement; }
    void SetWrap(bool Wrap) { FWrap = Wrap; }
    // The position, brought into the range.
    void SetPosition(int Position);
    int Position() const { return FPosition; }
    // One click on the upper (Steps > 0) or lower button, Steps times.
    void Click(int Steps);
    // Whether Value lies within the range.
    bool InRange(int Value) const { return Value >= FMin && Value <= FMax; }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    void ShowPosition();

    QToolButton* FUp;
    QToolButton* FDown;
    QLineEdit* FAssociate = nullptr;
    int FMin = 0;
    int FMax = 100;
    int FIncrement = 1;
    int FPosition = 0;
    bool FWrap = false;
};
