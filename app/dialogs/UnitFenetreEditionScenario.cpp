#include "dialogs/UnitFenetreEditionScenario.h"

#include <QPushButton>

#include "dialogs/TDialogLayout.h"
#include "widgets/TLabeledEdit.h"

namespace {

TLabeledEdit* LabeledEdit(const char* Name, const QString& Caption, int Top, TDialogLayout& Layout, QWidget* Parent)
{
    auto* edit = new TLabeledEdit(Caption, Parent);
    edit->setObjectName(QLatin1String(Name));
    Layout.LabeledEdit(edit, QRect(120, Top, 161, 21), 2);
    return edit;
}

} // namespace

TFenetreEditionScenario::TFenetreEditionScenario(QWidget* Parent) : TEditDialog(Parent, QSize(284, 92), false)
{
    setObjectName(QStringLiteral("FenetreEditionScenario"));
    setWindowTitle(QStringLiteral("Edition d'un scénario"));
    TDialogLayout& layout = Layout();

    Libelle = LabeledEdit("Libelle", QStringLiteral("Titre : "), 8, layout, this);
    MusiquePrincipale = LabeledEdit("MusiquePrincipale", QStringLiteral("Musique principale : "), 32, layout, this);

    Button1 = new QPushButton(QStringLiteral("Valider"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    layout.AnchorBottomRight(Button1, QRect(125, 65, 75, 25));
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    Button2 = new QPushButton(QStringLiteral("Annuler"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    layout.AnchorBottomRight(Button2, QRect(205, 65, 75, 25));
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    setMinimumSize(284 / 2, 92);
    layout.Apply();
}
