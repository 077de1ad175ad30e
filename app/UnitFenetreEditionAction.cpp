#include "UnitFenetreEditionAction.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "TEditorApplication.h"

namespace {

// A label whose right edge stands 3 pixels left of its field; a caption
// too wide for the margin wraps onto a second line.
void FieldLabel(const QString& Caption, int Top, QWidget* Parent)
{
    constexpr int Right = 85 - 3;
    constexpr int Margin = 4;
    auto* label = new QLabel(Caption, Parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    label->adjustSize();
    if (label->width() > Right - Margin) {
        label->setWordWrap(true);
        label->setFixedWidth(Right - Margin);
        label->adjustSize();
    }
    label->move(Right - label->width(), Top);
}

QLineEdit* Field(const char* Name, int Top, int Width, QWidget* Parent)
{
    auto* edit = new QLineEdit(Parent);
    edit->setObjectName(QLatin1String(Name));
    edit->setGeometry(85, Top, Width, 21);
    return edit;
}

// Column and row (0 to 2) of a button in the 3 x 3 grid.
QToolButton* GridButton(const char* Name, const QString& Caption, int Column, int Row, QWidget* Parent)
{
    auto* button = new QToolButton(Parent);
    button->setObjectName(QLatin1String(Name));
    button->setText(Caption);
    button->setCheckable(true);
    button->setAutoRaise(false);
    button->setGeometry(85 + 24 * Column, 84 + 24 * Row, 23, 22);
    // A direction that is down must show at a glance.
    button->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid palette(mid); border-radius: 2px;"
                                         " background: palette(button); }"
                                         "QToolButton:checked { border-style: inset; background: palette(highlight);"
                                         " color: palette(highlighted-text); }"));
    return button;
}

} // namespace

TFenetreEditionAction::TFenetreEditionAction(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("FenetreEditionAction"));
    setWindowTitle(QStringLiteral("Edition d'une action"));
    setFixedSize(268, 197);

    FieldLabel(QStringLiteral("Code :"), 13, this);
    Code = Field("Code", 9, 60, this);
    FieldLabel(QStringLiteral("Libelle :"), 37, this);
    Libelle = Field("Libelle", 33, 172, this);
    FieldLabel(QStringLiteral("Code objet :"), 60, this);
    CodeObjet = Field("CodeObjet", 57, 60, this);
    FieldLabel(QStringLiteral("Code direction :"), 84, this);

    GaucheHaut = GridButton("GaucheHaut", QStringLiteral("\\"), 0, 0, this);
    Haut = GridButton("Haut", QStringLiteral("/\\"), 1, 0, this);
    DroiteHaut = GridButton("DroiteHaut", QStringLiteral("/"), 2, 0, this);
    Gauche = GridButton("Gauche", QStringLiteral("<"), 0, 1, this);
    All = GridButton("All", QString(), 1, 1, this);
    Droite = GridButton("Droite", QStringLiteral(">"), 2, 1, this);
    GaucheBas = GridButton("GaucheBas", QStringLiteral("/"), 0, 2, this);
    Bas = GridButton("Bas", QStringLiteral("\\/"), 1, 2, this);
    DroiteBas = GridButton("DroiteBas", QStringLiteral("\\"), 2, 2, this);
    connect(All, &QToolButton::clicked, this, [this] { RunGuarded([this] { AllClick(); }); });

    Button1 = new QPushButton(QStringLiteral("Valider"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(191, 169, 75, 25);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    BoutonAnnuler = new QPushButton(QStringLiteral("Annuler"), this);
    BoutonAnnuler->setObjectName(QStringLiteral("BoutonAnnuler"));
    BoutonAnnuler->setGeometry(111, 169, 75, 25);
    connect(BoutonAnnuler, &QPushButton::clicked, this, &QDialog::reject);
}

std::array<QToolButton*, 8> TFenetreEditionAction::DirectionButtons() const
{
    return {Droite, DroiteBas, Bas, GaucheBas, Gauche, GaucheHaut, Haut, DroiteHaut};
}

uint8_t TFenetreEditionAction::Directions() const
{
    uint8_t directions = 0;
    const auto buttons = DirectionButtons();
    for (size_t bit = 0; bit < buttons.size(); ++bit)
        if (buttons[bit]->isChecked())
            directions |= uint8_t(1u << bit);
    return directions;
}

void TFenetreEditionAction::SetDirections(uint8_t Directions)
{
    const auto buttons = DirectionButtons();
    for (size_t bit = 0; bit < buttons.size(); ++bit)
        buttons[bit]->setChecked((Directions >> bit) & 1u);
    All->setChecked(false);
}

void TFenetreEditionAction::AllClick()
{
    for (QToolButton* button : DirectionButtons())
        button->setChecked(All->isChecked());
}
