#include "UnitFenetreEditionScenario.h"

#include <QPushButton>
#include <QResizeEvent>

#include "TLabeledEdit.h"

namespace {

constexpr int DesignedWidth = 284;
constexpr int DesignedHeight = 92;

TLabeledEdit* LabeledEdit(const char* Name, const QString& Caption, int Top, QWidget* Parent)
{
    auto* edit = new TLabeledEdit(Caption, Parent);
    edit->setObjectName(QLatin1String(Name));
    edit->setGeometry(120, Top, 161, 21);
    return edit;
}

} // namespace

TFenetreEditionScenario::TFenetreEditionScenario(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("FenetreEditionScenario"));
    setWindowTitle(QStringLiteral("Edition d'un scénario"));

    Libelle = LabeledEdit("Libelle", QStringLiteral("Titre : "), 8, this);
    MusiquePrincipale = LabeledEdit("MusiquePrincipale", QStringLiteral("Musique principale : "), 32, this);

    Button1 = new QPushButton(QStringLiteral("Valider"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(125, 65, 75, 25);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    Button2 = new QPushButton(QStringLiteral("Annuler"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(205, 65, 75, 25);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    resize(DesignedWidth, DesignedHeight);
    setMinimumSize(DesignedWidth / 2, DesignedHeight);
}

void TFenetreEditionScenario::resizeEvent(QResizeEvent* Event)
{
    QDialog::resizeEvent(Event);
    const int dx = Event->size().width() - DesignedWidth;
    const int dy = Event->size().height() - DesignedHeight;
    Button1->move(125 + dx, 65 + dy);
    Button2->move(205 + dx, 65 + dy);
}
