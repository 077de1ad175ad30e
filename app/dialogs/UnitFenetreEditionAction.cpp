#include "dialogs/UnitFenetreEditionAction.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "dialogs/TDialogLayout.h"
#include "TEditorApplication.h"

namespace {

constexpr int FieldLeft = 85;

// A caption right-aligned 3 pixels left of its field.
void FieldLabel(const QString& Caption, int Top, QWidget* Field, TDialogLayout& Layout, QWidget* Parent)
{
    Layout.CaptionBefore(new QLabel(Caption, Parent), Top, Field, 2);
}

QLineEdit* Field(const char* Name, int Top, int Width, TDialogLayout& Layout, QWidget* Parent)
{
    auto* edit = new QLineEdit(Parent);
    edit->setObjectName(QLatin1String(Name));
    Layout.Place(edit, QRect(FieldLeft, Top, Width, 21));
    return edit;
}

// Column and row (0 to 2) of a button in the 3 x 3 grid.
QToolButton* GridButton(const char* Name, const QString& Caption, int Column, int Row, TDialogLayout& Layout,
                        QWidget* Parent)
{
    auto* button = new QToolButton(Parent);
    button->setObjectName(QLatin1String(Name));
    button->setText(Caption);
    button->setCheckable(true);
    button->setAutoRaise(false);
    Layout.Place(button, QRect(FieldLeft + 24 * Column, 84 + 24 * Row, 23, 22));
    // A direction that is down must show at a glance.
    button->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid palette(mid); border-radius: 2px;"
                                         " background: palette(button); }"
                                         "QToolButton:checked { border-style: inset; background: palette(highlight);"
                                         " color: palette(highlighted-text); }"));
    return button;
}

} // namespace

TFenetreEditionAction::TFenetreEditionAction(QWidget* Parent) : TEditDialog(Parent, QSize(268, 197), true)
{
    setObjectName(QStringLiteral("FenetreEditionAction"));
    setWindowTitle(QStringLiteral("Edition d'une action"));
    TDialogLayout& layout = Layout();

    Code = Field("Code", 9, 60, layout, this);
    FieldLabel(QStringLiteral("Code :"), 13, Code, layout, this);
    Libelle = Field("Libelle", 33, 172, layout, this);
    FieldLabel(QStringLiteral("Libelle :"), 37, Libelle, layout, this);
    CodeObjet = Field("CodeObjet", 57, 60, layout, this);
    FieldLabel(QStringLiteral("Code objet :"), 60, CodeObjet, layout, this);

    GaucheHaut = GridButton("GaucheHaut", QStringLiteral("\\"), 0, 0, layout, this);
    Haut = GridButton("Haut", QStringLiteral("/\\"), 1, 0, layout, this);
    DroiteHaut = GridButton("DroiteHaut", QStringLiteral("/"), 2, 0, layout, this);
    Gauche = GridButton("Gauche", QStringLiteral("<"), 0, 1, layout, this);
    All = GridButton("All", QString(), 1, 1, layout, this);
    Droite = GridButton("Droite", QStringLiteral(">"), 2, 1, layout, this);
    GaucheBas = GridButton("GaucheBas", QStringLiteral("/"), 0, 2, layout, this);
    Bas = GridButton("Bas", QStringLiteral("\\/"), 1, 2, layout, this);
    DroiteBas = GridButton("DroiteBas", QStringLiteral("\\"), 2, 2, layout, this);
    FieldLabel(QStringLiteral("Code direction :"), 84, GaucheHaut, layout, this);
    connect(All, &QToolButton::clicked, this, [this] { RunGuarded([this] { AllClick(); }); });

    Button1 = new QPushButton(QStringLiteral("Valider"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    layout.AnchorBottomRight(Button1, QRect(191, 169, 75, 25));
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    BoutonAnnuler = new QPushButton(QStringLiteral("Annuler"), this);
    BoutonAnnuler->setObjectName(QStringLiteral("BoutonAnnuler"));
    layout.AnchorBottomRight(BoutonAnnuler, QRect(111, 169, 75, 25));
    connect(BoutonAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    layout.Apply();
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
