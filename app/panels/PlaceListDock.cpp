/*
 * Keeps a list of places in step with the document without knowing what its rows stand for: a
 * derived dock supplies Refresh, RowChosen and Forget. Changes in the document and the dock
 * becoming visible lead to RefreshLater, whose zero-delay timer ends in Refresh. A row whose place
 * can no longer be reached also ends in Refresh, at once.
 */
#include "panels/PlaceListDock.h"

#include <QHeaderView>

#include "TEditorApplication.h"
#include "document/TScenarioDocument.h"
#include "widgets/ListControls.h"

TPlaceListDock::TPlaceListDock(const QString& Title, const char* ListName, const QStringList& Columns,
                               TScenarioDocument& Document, TMapView& MapView, QWidget* Parent)
    : QDockWidget(Title, Parent), FDocument(Document), FMapView(MapView), FList(new TListView(this))
{
    setAllowedAreas(Qt::BottomDockWidgetArea | Qt::TopDockWidgetArea);
    FList->setObjectName(QLatin1String(ListName));
    FList->setRootIsDecorated(false);
    FList->setHeaderLabels(Columns);
    FList->header()->setStretchLastSection(true);

    FRefreshTimer.setSingleShot(true);
    FRefreshTimer.setInterval(0);
    connect(&FRefreshTimer, &QTimer::timeout, this, [this] { RunGuarded([this] { Refresh(); }); });
    FList->OnDblClick = [this] { RowChosen(); };
    FList->OnKeyDown = [this](int Key, Qt::KeyboardModifiers) {
        if (Key == Qt::Key_Return || Key == Qt::Key_Enter)
            RowChosen();
    };
    TScenarioDocument* d = &FDocument;
    connect(d, &TScenarioDocument::HistoryChanged, this, &TPlaceListDock::RefreshLater);
    // Forget comes first, while the rows still stand; the refill waits for the timer.
    connect(d, &TScenarioDocument::ScenarioReset, this, [this] {
        Forget();
        FList->clear();
        RefreshLater();
    });
    connect(this, &QDockWidget::visibilityChanged, this, [this](bool Visible) {
        if (Visible)
            RefreshLater();
    });
}

void TPlaceListDock::RefreshLater()
{
    // Starting a running timer restarts it, so ten changes in a row give one Refresh; a hidden
    // dock catches up through visibilityChanged.
    if (isVisible())
        FRefreshTimer.start();
}

void TPlaceListDock::GoTo(const TScenarioPlace& Place)
{
    if (!GoToPlace(FDocument, FMapView, Place, [this](TToolPage Page) { emit PageWanted(Page); }))
        Refresh();
}
