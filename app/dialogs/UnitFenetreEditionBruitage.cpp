#include "dialogs/UnitFenetreEditionBruitage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/TDialogLayout.h"
#include "widgets/TLabeledEdit.h"
#include "widgets/TUpDown.h"

namespace {

QLineEdit* TextField(const char* Name, const QString& Caption, QPoint CaptionAt, const QRect& Place, int MaxLength,
                     TDialogLayout& Layout, QWidget* Parent)
{
    auto* edit = new QLineEdit(Parent);
    edit->setObjectName(QLatin1String(Name));
    edit->setMaxLength(MaxLength);
    Layout.Place(edit, Place);
    Layout.CaptionAt(new QLabel(Caption, Parent), CaptionAt, edit);
    return edit;
}

// A labelled edit, typed into or changed by the up-down button beside it;
// its caption may reach left down to From.
TUpDown* NumberField(const char* EditName, const char* UpDownName, const QString& Caption, int Left, int Top, int From,
                     int Max, int Increment, TLabeledEdit*& Edit, TDialogLayout& Layout, QWidget* Parent)
{
    Edit = new TLabeledEdit(Caption, Parent);
    Edit->setObjectName(QLatin1String(EditName));
    Layout.LabeledEdit(Edit, QRect(Left, Top, 41, 21), From);
    Edit->setText(QStringLiteral("1"));
    auto* upDown = new TUpDown(Parent);
    upDown->setObjectName(QLatin1String(UpDownName));
    Layout.Place(upDown, QRect(Left + 41, Top, 15, 21));
    upDown->SetRange(0, Max);
    upDown->SetIncrement(Increment);
    upDown->SetPosition(1);
    upDown->SetAssociate(Edit);
    return upDown;
}

QCheckBox* CheckBox(const char* Name, const QString& Caption, QWidget* Parent)
{
    auto* box = new QCheckBox(Caption, Parent);
    box->setObjectName(QLatin1String(Name));
    return box;
}

} // namespace

TFenetreEditionBruitage::TFenetreEditionBruitage(QWidget* Parent) : TEditDialog(Parent, QSize(276, 210), true)
{
    setObjectName(QStringLiteral("FenetreEditionBruitage"));
    setWindowTitle(QStringLiteral("Edition d'un bruitage"));
    TDialogLayout& layout = Layout();

    Code = TextField("Code", QStringLiteral("Code :"), QPoint(16, 8), QRect(62, 5, 75, 21), 10, layout, this);
    Fichier =
        TextField("Fichier", QStringLiteral("Fichier :"), QPoint(16, 32), QRect(62, 29, 211, 21), 40, layout, this);
    Rayon = NumberField("CR", "Rayon", QStringLiteral("Rayon : "), 63, 56, 2, 50, 1, CR, layout, this);
    Epaisseur = NumberField("LabeledEdit3", "Epaisseur", QStringLiteral("Dégradé sonore : "), 216, 56, 123, 50, 1,
                            LabeledEdit3, layout, this);
    Automatique = CheckBox("Automatique", QStringLiteral("Automatique"), this);
    Repetition = CheckBox("Repetition", QStringLiteral("Répétition"), this);
    GroupeAttente = new QGroupBox(QStringLiteral(" avec attente : "), this);
    // Beside the group box, Répétition's text pushes it right.
    layout.FitText(Automatique, QRect(59, 83, 89, 17));
    layout.FitText(Repetition, QRect(60, 107, 77, 17), GroupeAttente);

    GroupeAttente->setObjectName(QStringLiteral("GroupeAttente"));
    auto* inner = new TDialogLayout(GroupeAttente, QSize(127, 69), true);
    AttenteMin = NumberField("LabeledEdit1", "AttenteMin", QStringLiteral("Minimum : "), 64, 16, 2, 100, 2,
                             LabeledEdit1, *inner, GroupeAttente);
    AttenteMax = NumberField("LabeledEdit2", "AttenteMax", QStringLiteral("Amplitude : "), 64, 40, 2, 100, 2,
                             LabeledEdit2, *inner, GroupeAttente);
    layout.Nested(GroupeAttente, QRect(136, 96, 127, 69), inner);
    AddRangeField(CR, QStringLiteral("Rayon"), Rayon);
    AddRangeField(LabeledEdit3, QStringLiteral("Dégradé sonore"), Epaisseur);
    AddRangeField(LabeledEdit1, QStringLiteral("Minimum"), AttenteMin);
    AddRangeField(LabeledEdit2, QStringLiteral("Amplitude"), AttenteMax);

    Button1 = new QPushButton(QStringLiteral("Valider"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    layout.AnchorBottomRight(Button1, QRect(116, 181, 75, 25));
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    Button2 = new QPushButton(QStringLiteral("Annuler"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    layout.AnchorBottomRight(Button2, QRect(196, 181, 75, 25));
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    layout.Apply();
}
