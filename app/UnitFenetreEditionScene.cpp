/*
 * Builds the scene dialog as a fixed pixel layout and provides the strict text-to-integer
 * conversion behind StrToInt. Small helpers create each kind of field at given coordinates, and
 * the constructor calls them from top to bottom, then wires the two buttons to accept and reject.
 * The widgets are children of the dialog, which deletes them with itself. No text is parsed while
 * the dialog is built or closed; conversion happens only when StrToInt is called, and it reports
 * bad text by throwing.
 */
#include "UnitFenetreEditionScene.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "TLabeledEdit.h"
#include "TUpDown.h"

namespace {

QLabel* PlacedLabel(const QString& Caption, int Left, int Top, QWidget* Parent)
{
    auto* label = new QLabel(Caption, Parent);
    // No layout sizes this label, so it must be fitted to its caption here or it would keep a
    // default size.
    label->adjustSize();
    label->move(Left, Top);
    return label;
}

// A read-only edit showing the position of its up-down button.
QLineEdit* SizeField(const char* Name, int Left, int Top, QWidget* Parent)
{
    // Starts with the same 10 that SizeUpDown sets as position, so the two agree from the start.
    auto* edit = new QLineEdit(QStringLiteral("10"), Parent);
    edit->setObjectName(QLatin1String(Name));
    edit->setReadOnly(true);
    edit->setGeometry(Left, Top, 40, 21);
    return edit;
}

TUpDown* SizeUpDown(const char* Name, QLineEdit* Field, QWidget* Parent)
{
    auto* upDown = new TUpDown(Parent);
    upDown->setObjectName(QLatin1String(Name));
    // Reads the field's geometry, so the field must be placed first: the width field at 65, 40
    // wide, puts its button at x = 105.
    upDown->setGeometry(Field->x() + Field->width(), Field->y(), 16, 21);
    upDown->SetRange(5, 200);
    upDown->SetPosition(10);
    upDown->SetAssociate(Field);
    return upDown;
}

QLineEdit* NumberEdit(const char* Name, int Left, int Top, int Width, QWidget* Parent)
{
    auto* edit = new QLineEdit(Parent);
    edit->setObjectName(QLatin1String(Name));
    // Limits the length only: letters, an empty text or 9999999999 can still be entered, and
    // StrToInt refuses them.
    edit->setMaxLength(10);
    edit->setGeometry(Left, Top, Width, 21);
    return edit;
}

TLabeledEdit* LabeledEdit(const char* Name, const QString& Caption, int Left, int Top, int Width, QWidget* Parent)
{
    auto* edit = new TLabeledEdit(Caption, Parent);
    edit->setObjectName(QLatin1String(Name));
    edit->setGeometry(Left, Top, Width, 21);
    return edit;
}

} // namespace

TFenetreEditionScene::TFenetreEditionScene(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("FenetreEditionScene"));
    setWindowTitle(QStringLiteral("Edition d'une scène"));
    // The children sit at absolute coordinates and would not follow a resize.
    setFixedSize(357, 226);

    Code = LabeledEdit("Code", QStringLiteral("Code :"), 64, 8, 89, this);
    Libelle = LabeledEdit("Libelle", QStringLiteral("Libellé :"), 64, 32, 161, this);
    Musique = LabeledEdit("Musique", QStringLiteral("Musique : "), 64, 56, 129, this);
    Ambiance = LabeledEdit("Ambiance", QStringLiteral("Ambiance : "), 64, 80, 129, this);

    ActiveDefaut = new QCheckBox(QStringLiteral("Active au début"), this);
    ActiveDefaut->setObjectName(QStringLiteral("ActiveDefaut"));
    ActiveDefaut->setGeometry(64, 104, 105, 17);

    PlacedLabel(QStringLiteral("Largeur :"), 16, 128, this);
    ChampLargeurTerrain = SizeField("ChampLargeurTerrain", 65, 126, this);
    LargeurScene = SizeUpDown("LargeurScene", ChampLargeurTerrain, this);
    PlacedLabel(QStringLiteral("Hauteur :"), 128, 128, this);
    ChampHauteurTerrain = SizeField("ChampHauteurTerrain", 177, 126, this);
    HauteurScene = SizeUpDown("HauteurScene", ChampHauteurTerrain, this);

    PlacedLabel(QStringLiteral("Position X "), 8, 160, this);
    PositionX = NumberEdit("PositionX", 65, 157, 48, this);
    PlacedLabel(QStringLiteral("Position Y"), 120, 160, this);
    PositionY = NumberEdit("PositionY", 177, 157, 48, this);
    PlacedLabel(QStringLiteral("Direction"), 240, 160, this);
    Direction = NumberEdit("Direction", 297, 157, 32, this);

    Button1 = new QPushButton(QStringLiteral("Valider"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(198, 198, 75, 25);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    Button2 = new QPushButton(QStringLiteral("Annuler"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(278, 198, 75, 25);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

// The message is kept as a UTF-8 std::string member because what() returns a pointer into it.
EConvertError::EConvertError(const QString& Text)
    : FMessage(QStringLiteral("'%1' n'est pas une valeur entière correcte").arg(Text).toStdString())
{
}

int StrToInt(const QString& Text)
{
    bool ok = false;
    // Base 10 reads "010" as 10 and refuses "0x10"; 2147483648 overflows and fails too.
    const int value = Text.trimmed().toInt(&ok, 10);
    // A failed toInt returns 0, so only the flag tells it from a real "0".
    if (!ok)
        throw EConvertError(Text);
    return value;
}
