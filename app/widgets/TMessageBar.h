#pragma once
// A bar that tells something without stopping the work: a line of text and a
// few buttons, shown above what it is about until a button is pressed or the
// bar is told to go. It never takes the focus.

#include <QFrame>
#include <QString>
#include <functional>
#include <vector>

class QHBoxLayout;
class QLabel;
class QPushButton;

class TMessageBar : public QFrame {
public:
    struct TChoice {
        const char* Name; // the button's objectName
        QString Caption;
        std::function<void()> Run; // after the bar is hidden; an error it raises is shown
    };

    TMessageBar(const char* Name, QWidget* Parent);
    // Shows Text with one button per choice, in order, in place of what the bar told before.
    void Tell(const QString& Text, std::vector<TChoice> Choices);
    QString Text() const;

private:
    QLabel* FText;
    QHBoxLayout* FLayout;
    std::vector<QPushButton*> FButtons;
};
