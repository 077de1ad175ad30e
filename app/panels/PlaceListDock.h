#pragma once
// A dock under the map whose rows are places of the scenario (the check's
// findings, the search's results): made again after every edit, undo and
// redo while the dock is open, once the edits of the moment are over; emptied
// at once by New and Open, which free what its rows name. Enter or a double
// click on a row goes to its place.

#include <QDockWidget>
#include <QStringList>
#include <QTimer>

#include "panels/ScenarioPlaces.h"

class TListView;
class TMapView;
class TScenarioDocument;

class TPlaceListDock : public QDockWidget {
    Q_OBJECT

public:
    // The list is named ListName, with the given columns, the last one stretched.
    TPlaceListDock(const QString& Title, const char* ListName, const QStringList& Columns,
                   TScenarioDocument& Document, TMapView& MapView, QWidget* Parent);

    // Lists the places of the scenario as it is now.
    virtual void Refresh() = 0;
    // Goes to the place of the selected row.
    virtual void RowChosen() = 0;

signals:
    // The tool page of a place's item should show.
    void PageWanted(TToolPage Page);

protected:
    // A refresh after the present burst of changes, while the dock is open.
    void RefreshLater();
    // Drops what the rows name; the list is emptied after.
    virtual void Forget() = 0;
    // Goes to Place; when its item has left the scenario the list is made
    // again instead.
    void GoTo(const TScenarioPlace& Place);
    TListView* List() const { return FList; }

    TScenarioDocument& FDocument;
    TMapView& FMapView;
    // Runs Refresh once the event loop turns; a refresh made sooner stops it.
    QTimer FRefreshTimer;

private:
    TListView* FList;
};
