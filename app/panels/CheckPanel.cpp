#include "panels/CheckPanel.h"

#include <QApplication>
#include <QDockWidget>
#include <QHeaderView>
#include <QStyle>
#include <algorithm>
#include <exception>

#include "Cp1252.h"
#include "TEditorApplication.h"
#include "document/TScenarioDocument.h"
#include "map/MapView.h"
#include "widgets/ListControls.h"

namespace {

// The row's finding, in the panel's list; -1 for the row that says there is none.
constexpr int FindingRole = Qt::UserRole;

QString Counted(qsizetype Count, const char* One, const char* Many)
{
    return QStringLiteral("%1 %2").arg(Count).arg(QString::fromUtf8(Count > 1 ? Many : One));
}

QString SceneText(const TObjetScenario& Scenario, int Index)
{
    const TObjetScene* scene = Scenario.GetScene(Index);
    if (Index < 0 || !scene)
        return QStringLiteral("Scénario");
    if (scene->Code.empty())
        return QStringLiteral("Scène %1").arg(Index);
    return FromCp1252(scene->Code);
}

QString PlaceText(const TFinding& Finding)
{
    const QString at = QStringLiteral("%1, %2").arg(Finding.X).arg(Finding.Y);
    switch (Finding.Unit) {
    case TFindingUnit::Cell:
        return QStringLiteral("case ") + at;
    case TFindingUnit::Step:
        return QStringLiteral("pas ") + at;
    case TFindingUnit::Pixel:
        return QStringLiteral("pixel ") + at;
    case TFindingUnit::None:
        break;
    }
    return QString();
}

// The item of List that Subject names, or nullptr when the list no longer holds it.
template <class T>
T* Holding(const std::vector<std::unique_ptr<T>>& List, const T* Subject)
{
    const auto it = std::find_if(List.begin(), List.end(), [Subject](const auto& p) { return p.get() == Subject; });
    return it == List.end() ? nullptr : it->get();
}

} // namespace

TCheckPanel::TCheckPanel(TScenarioDocument& Document, TMapView& MapView, QWidget* Parent)
    : QDockWidget(QStringLiteral("Vérification du scénario"), Parent), FDocument(Document), FMapView(MapView)
{
    setObjectName(QStringLiteral("DockVerification"));
    setAllowedAreas(Qt::BottomDockWidgetArea | Qt::TopDockWidgetArea);
    ListeVerification = new TListView(this);
    ListeVerification->setObjectName(QStringLiteral("ListeVerification"));
    ListeVerification->setRootIsDecorated(false);
    ListeVerification->setHeaderLabels(
        {QStringLiteral("Gravité"), QStringLiteral("Scène"), QStringLiteral("Position"), QStringLiteral("Message")});
    ListeVerification->setColumnWidth(0, 110);
    ListeVerification->setColumnWidth(1, 90);
    ListeVerification->setColumnWidth(2, 80);
    ListeVerification->header()->setStretchLastSection(true);
    setWidget(ListeVerification);

    FRefreshTimer.setSingleShot(true);
    FRefreshTimer.setInterval(0);
    connect(&FRefreshTimer, &QTimer::timeout, this, [this] { RunGuarded([this] { Refresh(); }); });
    ListeVerification->OnDblClick = [this] { ListeVerificationDblClick(); };
    ListeVerification->OnKeyDown = [this](int Key, Qt::KeyboardModifiers) {
        if (Key == Qt::Key_Return || Key == Qt::Key_Enter)
            ListeVerificationDblClick();
    };
    TScenarioDocument* d = &FDocument;
    connect(d, &TScenarioDocument::HistoryChanged, this, &TCheckPanel::RefreshLater);
    // New and Open free what the findings name: they go at once.
    connect(d, &TScenarioDocument::ScenarioReset, this, [this] {
        FFindings.clear();
        ListeVerification->clear();
        RefreshLater();
    });
    connect(this, &QDockWidget::visibilityChanged, this, [this](bool Visible) {
        if (Visible)
            RefreshLater();
    });
}

void TCheckPanel::MenuVerifierScenarioClick()
{
    Refresh();
    show();
    raise();
    ListeVerification->setFocus();
}

void TCheckPanel::RefreshLater()
{
    if (isVisible())
        FRefreshTimer.start();
}

void TCheckPanel::Refresh()
{
    FRefreshTimer.stop();
    FFindings = CheckScenario(FDocument.Scenario());
    ListeVerification->clear();
    const QStyle* style = QApplication::style();
    const QIcon errorIcon = style->standardIcon(QStyle::SP_MessageBoxCritical);
    const QIcon warningIcon = style->standardIcon(QStyle::SP_MessageBoxWarning);
    qsizetype errors = 0;
    for (size_t i = 0; i < FFindings.size(); ++i) {
        const TFinding& f = FFindings[i];
        const bool error = FindingSeverity(f.Kind) == TFindingSeverity::Error;
        errors += error;
        auto* row = new QTreeWidgetItem(ListeVerification);
        row->setIcon(0, error ? errorIcon : warningIcon);
        row->setText(0, error ? QStringLiteral("Erreur") : QStringLiteral("Avertissement"));
        row->setText(1, SceneText(FDocument.Scenario(), f.Scene));
        row->setText(2, PlaceText(f));
        row->setText(3, FromCp1252(f.Message));
        row->setToolTip(3, row->text(3) + QStringLiteral("\n") + QString::fromLatin1(FindingCode(f.Kind)));
        row->setData(0, FindingRole, int(i));
    }
    const qsizetype warnings = qsizetype(FFindings.size()) - errors;
    QString title = QStringLiteral("Vérification du scénario : ");
    if (FFindings.empty()) {
        auto* row = new QTreeWidgetItem(ListeVerification);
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
    const QTreeWidgetItem* row = SelectedNode(ListeVerification);
    const int index = row ? row->data(0, FindingRole).toInt() : -1;
    if (index < 0 || size_t(index) >= FFindings.size())
        return;
    GoTo(FFindings[size_t(index)]);
}

void TCheckPanel::GoTo(const TFinding& Finding)
{
    TObjetScene* scene = Finding.Scene >= 0 ? FDocument.Scenario().GetScene(Finding.Scene) : nullptr;
    if (!scene)
        return;
    TObjetDecors* object = Holding(scene->DecorsObjects, Finding.DecorsObject);
    TAction* action = Holding(scene->Actions, Finding.Action);
    TBruitage* sound = Holding(scene->Bruitages, Finding.Bruitage);
    // A row listed before an edit that took its subject away: the list is
    // made again instead.
    if (Finding.Subject != TFindingSubject::None && !object && !action && !sound) {
        Refresh();
        return;
    }
    // A library that fails to load is told once the map has come to the finding.
    std::exception_ptr error;
    if (scene != FDocument.CurrentScene()) {
        try {
            FDocument.SetCurrentScene(scene);
        } catch (...) {
            error = std::current_exception();
        }
        // The map shows from now on: its size, and so its scroll range, are
        // laid out before it scrolls.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    const TMapViewport& viewport = FMapView.Viewport();
    const QPoint at(Finding.X, Finding.Y);
    switch (Finding.Subject) {
    case TFindingSubject::DecorsObject:
        emit PageWanted(TToolPage::Decors);
        break;
    case TFindingSubject::Action:
        emit PageWanted(TToolPage::Action);
        break;
    case TFindingSubject::Bruitage:
        emit PageWanted(TToolPage::Sound);
        break;
    case TFindingSubject::None:
        if (Finding.Unit == TFindingUnit::Cell)
            emit PageWanted(TToolPage::Surface);
        break;
    }
    if (Finding.Unit == TFindingUnit::Cell)
        FMapView.CenterOn(viewport.CellCentre(at));
    else if (Finding.Unit == TFindingUnit::Step)
        FMapView.CenterOn(viewport.StepCentre(at));
    else if (Finding.Unit == TFindingUnit::Pixel)
        FMapView.CenterOn(at);
    if (object)
        FDocument.SelectDecorsObject(object);
    else if (action)
        FDocument.SelectAction(action);
    else if (sound)
        FDocument.SelectSound(sound);
    if (error)
        std::rethrow_exception(error);
}
