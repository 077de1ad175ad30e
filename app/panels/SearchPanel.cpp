#include "panels/SearchPanel.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include "Cp1252.h"
#include "TEditorApplication.h"
#include "UnitScene.h"
#include "document/TScenarioDocument.h"
#include "panels/ScenarioPlaces.h"
#include "panels/ToolPageLists.h"
#include "widgets/ListControls.h"

namespace {

// The row's result, in the panel's list.
constexpr int HitRole = Qt::UserRole;

const QString BaseTitle = QStringLiteral("Recherche dans le scénario");

} // namespace

TSearchPanel::TSearchPanel(TScenarioDocument& Document, TMapView& MapView, QWidget* Parent)
    : TPlaceListDock(BaseTitle, "ListeRecherche",
                     {QStringLiteral("Type"), QStringLiteral("Scène"), QStringLiteral("Position"), QStringLiteral("Nom"),
                      QStringLiteral("Libellé")},
                     Document, MapView, Parent)
{
    setObjectName(QStringLiteral("DockRecherche"));
    auto* contents = new QWidget(this);
    auto* layout = new QVBoxLayout(contents);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    ChampRecherche = new QLineEdit(contents);
    ChampRecherche->setObjectName(QStringLiteral("ChampRecherche"));
    ChampRecherche->setPlaceholderText(QStringLiteral("Code ou libellé"));
    ChampRecherche->setClearButtonEnabled(true);
    ChampRecherche->setToolTip(QStringLiteral("Cherche dans toutes les scènes, sans tenir compte des majuscules ni "
                                              "des accents ; Entrée va au résultat choisi"));
    ChampRecherche->installEventFilter(this);
    layout->addWidget(ChampRecherche);
    List()->setColumnWidth(0, 80);
    List()->setColumnWidth(1, 90);
    List()->setColumnWidth(2, 80);
    List()->setColumnWidth(3, 160);
    layout->addWidget(List(), 1);
    setWidget(contents);
    connect(ChampRecherche, &QLineEdit::textChanged, this, [this] { RunGuarded([this] { Refresh(); }); });
}

void TSearchPanel::MenuRechercherClick()
{
    show();
    raise();
    ChampRecherche->setFocus();
    ChampRecherche->selectAll();
}

void TSearchPanel::Refresh()
{
    FRefreshTimer.stop();
    FHits.clear();
    List()->clear();
    const QString text = ChampRecherche->text().trimmed();
    if (text.isEmpty()) {
        setWindowTitle(BaseTitle);
        return;
    }
    size_t total = 0;
    if (const std::optional<std::string> key = SearchKeyOf(text))
        FHits = SearchScenario(FDocument.Scenario(), *key, RowLimit, &total);
    const TObjetScenario& scenario = FDocument.Scenario();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(qsizetype(FHits.size()));
    for (size_t i = 0; i < FHits.size(); ++i) {
        const TSearchHit& hit = FHits[i];
        QString kind, name, caption;
        if (hit.DecorsObject) {
            kind = QStringLiteral("Objet");
            name = ObjectNodeText(*hit.DecorsObject);
            caption = FromCp1252(hit.DecorsObject->Group);
        } else if (hit.Action) {
            kind = QStringLiteral("Action");
            name = FromCp1252(hit.Action->Code);
            caption = FromCp1252(hit.Action->Caption);
        } else if (hit.Bruitage) {
            kind = QStringLiteral("Bruitage");
            name = FromCp1252(hit.Bruitage->Code);
            caption = FromCp1252(hit.Bruitage->FileName);
        } else {
            const TObjetScene& scene = *scenario.Scenes[size_t(hit.Scene)];
            kind = QStringLiteral("Scène");
            name = FromCp1252(scene.Code);
            caption = FromCp1252(scene.Caption);
        }
        auto* row = new QTreeWidgetItem(
            QStringList{kind, SceneName(scenario, hit.Scene), PlaceText(TFindingUnit::Step, hit.X, hit.Y), name, caption});
        row->setData(0, HitRole, int(i));
        rows << row;
    }
    List()->addTopLevelItems(rows);
    if (!rows.isEmpty())
        List()->setCurrentItem(rows.front());
    QString title = BaseTitle + QStringLiteral(" : ");
    if (total == 0)
        title += QStringLiteral("aucun résultat");
    else
        title += Counted(qsizetype(total), "résultat", "résultats");
    if (total > FHits.size())
        title += QStringLiteral(" (les %1 premiers)").arg(FHits.size());
    setWindowTitle(title);
}

void TSearchPanel::ListeRechercheDblClick()
{
    const QTreeWidgetItem* row = SelectedNode(List());
    if (!row)
        row = List()->topLevelItem(0);
    const int index = row ? row->data(0, HitRole).toInt() : -1;
    if (index < 0 || size_t(index) >= FHits.size())
        return;
    GoTo(PlaceOf(FHits[size_t(index)]));
}

bool TSearchPanel::eventFilter(QObject* Watched, QEvent* Event)
{
    // Enter in the field goes to the result chosen; Down goes to the list.
    if (Watched == ChampRecherche && Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            RunGuarded([this] { ListeRechercheDblClick(); });
            return true;
        }
        if (key == Qt::Key_Down && List()->topLevelItemCount() > 0) {
            List()->setFocus();
            return true;
        }
    }
    return QDockWidget::eventFilter(Watched, Event);
}
