#include "dialogs/UnitFenetreEditionScene.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/TDialogLayout.h"
#include "widgets/TLabeledEdit.h"
#include "widgets/TUpDown.h"

namespace {

// An edit showing the position of its up-down button, typed into or moved
// with the button, and the button.
TUpDown* SizeField(const char* Name, const char* UpDownName, int Left, int Top, QLineEdit*& Field,
                   TDialogLayout& Layout, QWidget* Parent)
{
    Field = new QLineEdit(QStringLiteral("10"), Parent);
    Field->setObjectName(QLatin1String(Name));
    Layout.Place(Field, QRect(Left, Top, 40, 21));
    auto* upDown = new TUpDown(Parent);
    upDown->setObjectName(QLatin1String(UpDownName));
    Layout.Place(upDown, QRect(Left + 40, Top, 16, 21));
    upDown->SetRange(5, 200);
    upDown->SetPosition(10);
    upDown->SetAssociate(Field);
    return upDown;
}

QLineEdit* NumberEdit(const char* Name, const QRect& Place, TDialogLayout& Layout, QWidget* Parent)
{
    auto* edit = new QLineEdit(Parent);
    edit->setObjectName(QLatin1String(Name));
    edit->setMaxLength(10);
    Layout.Place(edit, Place);
    return edit;
}

TLabeledEdit* LabeledEdit(const char* Name, const QString& Caption, int Top, int Width, TDialogLayout& Layout,
                          QWidget* Parent)
{
    auto* edit = new TLabeledEdit(Caption, Parent);
    edit->setObjectName(QLatin1String(Name));
    Layout.LabeledEdit(edit, QRect(64, Top, Width, 21), 2);
    return edit;
}

void Caption(const QString& Text, int Left, int Top, QWidget* Field, TDialogLayout& Layout, QWidget* Parent)
{
    Layout.CaptionAt(new QLabel(Text, Parent), QPoint(Left, Top), Field);
}

} // namespace

TFenetreEditionScene::TFenetreEditionScene(QWidget* Parent) : TEditDialog(Parent, QSize(357, 226), true)
{
    setObjectName(QStringLiteral("FenetreEditionScene"));
    setWindowTitle(QStringLiteral("Edition d'une scène"));
    TDialogLayout& layout = Layout();

    Code = LabeledEdit("Code", QStringLiteral("Code :"), 8, 89, layout, this);
    Libelle = LabeledEdit("Libelle", QStringLiteral("Libellé :"), 32, 161, layout, this);
    Musique = LabeledEdit("Musique", QStringLiteral("Musique : "), 56, 129, layout, this);
    Ambiance = LabeledEdit("Ambiance", QStringLiteral("Ambiance : "), 80, 129, layout, this);

    ActiveDefaut = new QCheckBox(QStringLiteral("Active au début"), this);
    ActiveDefaut->setObjectName(QStringLiteral("ActiveDefaut"));
    layout.FitText(ActiveDefaut, QRect(64, 104, 105, 17));

    LargeurScene = SizeField("ChampLargeurTerrain", "LargeurScene", 65, 126, ChampLargeurTerrain, layout, this);
    Caption(QStringLiteral("Largeur :"), 16, 128, ChampLargeurTerrain, layout, this);
    HauteurScene = SizeField("ChampHauteurTerrain", "HauteurScene", 177, 126, ChampHauteurTerrain, layout, this);
    Caption(QStringLiteral("Hauteur :"), 128, 128, ChampHauteurTerrain, layout, this);

    PositionX = NumberEdit("PositionX", QRect(65, 157, 48, 21), layout, this);
    Caption(QStringLiteral("Position X "), 8, 160, PositionX, layout, this);
    PositionY = NumberEdit("PositionY", QRect(177, 157, 48, 21), layout, this);
    Caption(QStringLiteral("Position Y"), 120, 160, PositionY, layout, this);
    Direction = NumberEdit("Direction", QRect(297, 157, 32, 21), layout, this);
    Caption(QStringLiteral("Direction"), 240, 160, Direction, layout, this);
    AddRangeField(ChampLargeurTerrain, QStringLiteral("Largeur"), LargeurScene);
    AddRangeField(ChampHauteurTerrain, QStringLiteral("Hauteur"), HauteurScene);
    AddIntegerField(PositionX, QStringLiteral("Position X"));
    AddIntegerField(PositionY, QStringLiteral("Position Y"));
    AddIntegerField(Direction, QStringLiteral("Direction"));

    Button1 = new QPushButton(QStringLiteral("Valider"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    layout.AnchorBottomRight(Button1, QRect(198, 198, 75, 25));
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    Button2 = new QPushButton(QStringLiteral("Annuler"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    layout.AnchorBottomRight(Button2, QRect(278, 198, 75, 25));
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    layout.Apply();
}
