#include "panels/CheckPanel.h"

#include <QApplication>
#include <QStyle>

#include "Cp1252.h"
#include "document/TScenarioDocument.h"
#include "widgets/ListControls.h"

namespace {

// The row's finding, in the panel's list; -1 for the row that says there is none.
constexpr int FindingRole = Qt::UserRole;

} // namespace

TCheckPanel::TCheckPanel(TScenarioDocument& Document, TMapView& MapView, QWidget* Parent)
    : TPlaceListDock(QStringLiteral("Vérification du scénario"), "ListeVerification",
                     {QStringLiteral("Gravité"), QStringLiteral("Scène"), QStringLiteral("Position"),
                      QStringLiteral("Message")},
                     Document, MapView, Parent)
{
    setObjectName(QStringLiteral("DockVerification"));
    List()->setColumnWidth(0, 110);
    List()->setColumnWidth(1, 90);
    List()->setColumnWidth(2, 80);
    setWidget(List());
}

void TCheckPanel::MenuVerifierScenarioClick()
{
    Refresh();
    show();
    raise();
    List()->setFocus();
}

void TCheckPanel::Refresh()
{
    FRefreshTimer.stop();
    FFindings = CheckScenario(FDocument.Scenario());
    List()->clear();
    const QStyle* style = QApplication::style();
    const QIcon errorIcon = style->standardIcon(QStyle::SP_MessageBoxCritical);
    const QIcon warningIcon = style->standardIcon(QStyle::SP_MessageBoxWarning);
    qsizetype errors = 0;
    for (size_t i = 0; i < FFindings.size(); ++i) {
        const TFinding& f = FFindings[i];
        const bool error = FindingSeverity(f.Kind) == TFindingSeverity::Error;
        errors += error;
        auto* row = new QTreeWidgetItem(List());
        row->setIcon(0, error ? errorIcon : warningIcon);
        row->setText(0, error ? QStringLiteral("Erreur") : QStringLiteral("Avertissement"));
        row->setText(1, SceneName(FDocument.Scenario(), f.Scene));
        row->setText(2, PlaceText(f.Unit, f.X, f.Y));
        row->setText(3, FromCp1252(f.Message));
        row->setToolTip(3, row->text(3) + QStringLiteral("\n") + QString::fromLatin1(FindingCode(f.Kind)));
        row->setData(0, FindingRole, int(i));
    }
    const qsizetype warnings = qsizetype(FFindings.size()) - errors;
    QString title = QStringLiteral("Vérification du scénario : ");
    if (FFindings.empty()) {
        auto* row = new QTreeWidgetItem(List());
        row->setText(3, QStringLiteral("Aucun problème trouvé."));
        row->setData(0, FindingRole, -1);
        title += QStringLiteral("aucun problème");
    } else {
        QStringList counts;
        if (errors)
            counts << Counted(errors, "erreur", "erreurs");
        if (warnings)
            counts << Counted(warnings, "avertissement", "avertissements");
        title += counts.join(QStringLiteral(", "));
    }
    setWindowTitle(title);
}

void TCheckPanel::ListeVerificationDblClick()
{
    const QTreeWidgetItem* row = SelectedNode(List());
    const int index = row ? row->data(0, FindingRole).toInt() : -1;
    if (index < 0 || size_t(index) >= FFindings.size())
        return;
    // A row listed before an edit that took its subject away: the list is
    // made again instead.
    GoTo(PlaceOf(FFindings[size_t(index)]));
}
