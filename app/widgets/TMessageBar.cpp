#include "widgets/TMessageBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "TEditorApplication.h"

TMessageBar::TMessageBar(const char* Name, QWidget* Parent) : QFrame(Parent)
{
    setObjectName(QLatin1String(Name));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(255, 244, 196));
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    FLayout = new QHBoxLayout(this);
    FLayout->setContentsMargins(6, 3, 6, 3);
    FText = new QLabel(this);
    FText->setObjectName(QStringLiteral("Texte"));
    FText->setWordWrap(true);
    FLayout->addWidget(FText, 1);
    hide();
}

void TMessageBar::Tell(const QString& Text, std::vector<TChoice> Choices)
{
    // The buttons of what was told before go once their click, which may be
    // telling this, is over; meanwhile nothing finds them.
    for (QPushButton* button : FButtons) {
        button->hide();
        button->setObjectName(QString());
        button->deleteLater();
    }
    FButtons.clear();
    FText->setText(Text);
    for (TChoice& choice : Choices) {
        auto* button = new QPushButton(choice.Caption, this);
        button->setObjectName(QLatin1String(choice.Name));
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, [this, run = std::move(choice.Run)] {
            hide();
            if (run)
                RunGuarded(run);
        });
        FLayout->addWidget(button);
        FButtons.push_back(button);
    }
    show();
}

QString TMessageBar::Text() const
{
    return FText->text();
}
