#include "UnitFenetreEditionBruitage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "TLabeledEdit.h"
#include "TUpDown.h"

namespace {

QLineEdit* TextField(const char* Name, const QString& Caption, int LabelLeft, int LabelTop, int Left, int Top,
                     int Width, int MaxLength, QWidget* Parent)
{
    auto* label = new QLabel(Caption, Parent);
    label->adjustSize();
    label->move(LabelLeft, LabelTop);
    auto* edit = new QLineEdit(Parent);
    edit->setObjectName(QLatin1String(Name));
    edit->setGeometry(Left, Top, Width, 21);
    edit->setMaxLength(MaxLength);
    return edit;
}

// A read-only labelled edit and the up-down button that changes it.
TUpDown* NumberField(const char* EditName, const char* UpDownName, const QString& Caption, int Left, int Top, int Max,
                     int Increment, TLabeledEdit*& Edit, QWidget* Parent)
{
    Edit = new TLabeledEdit(Caption, Parent);
    Edit->setObjectName(QLatin1String(EditName));
    Edit->setReadOnly(true);
    Edit->setGeometry(Left, Top, 41, 21);
    Edit->setText(QStringLiteral("1"));
    auto* upDown = new TUpDown(Parent);
    upDown->setObjectName(QLatin1String(UpDownName));
    upDown->setGeometry(Left + 41, Top, 15, 21);
    upDown->SetRange(0, Max);
    upDown->SetIncrement(Increment);
    upDown->SetPosition(1);
    upDown->SetAssociate(Edit);
    return upDown;
}

QCheckBox* CheckBox(const char* Name, const QString& Caption, int Left, int Top, int Width, QWidget* Parent)
{
    auto* box = new QCheckBox(Caption, Parent);
    box->setObjectName(QLatin1String(Name));
    box->setGeometry(Left, Top, Width, 17);
    return box;
}

} // namespace

TFenetreEditionBruitage::TFenetreEditionBruitage(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("FenetreEditionBruitage"));
    setWindowTitle(QStringLiteral("Edition d'un bruitage"));
    setFixedSize(276, 210);

    Code = TextField("Code", QStringLiteral("Code :"), 16, 8, 62, 5, 75, 10, this);
    Fichier = TextField("Fichier", QStringLiteral("Fichier :"), 16, 32, 62, 29, 211, 40, this);
    Rayon = NumberField("CR", "Rayon", QStringLiteral("Rayon : "), 63, 56, 50, 1, CR, this);
    Epaisseur = NumberField("LabeledEdit3", "Epaisseur", QStringLiteral("Dégradé sonore : "), 216, 56, 50, 1,
                            LabeledEdit3, this);
    Automatique = CheckBox("Automatique", QStringLiteral("Automatique"), 59, 83, 89, this);
    Repetition = CheckBox("Repetition", QStringLiteral("Répétition"), 60, 107, 77, this);

    GroupeAttente = new QGroupBox(QStringLiteral(" avec attente : "), this);
    GroupeAttente->setObjectName(QStringLiteral("GroupeAttente"));
    GroupeAttente->setGeometry(136, 96, 127, 69);
    AttenteMin = NumberField("LabeledEdit1", "AttenteMin", QStringLiteral("Minimum : "), 64, 16, 100, 2, LabeledEdit1,
                             GroupeAttente);
    AttenteMax = NumberField("LabeledEdit2", "AttenteMax", QStringLiteral("Amplitude : "), 64, 40, 100, 2,
                             LabeledEdit2, GroupeAttente);

    Button1 = new QPushButton(QStringLiteral("Valider"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(116, 181, 75, 25);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    Button2 = new QPushButton(QStringLiteral("Annuler"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(196, 181, 75, 25);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}
