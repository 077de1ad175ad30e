#pragma once
// What the editor does when another program changes its files on disk. The
// scenario file changed: with no unsaved edit, a bar above the map offers to
// read it again ("Recharger", the history then emptied); with unsaved edits,
// the user chooses between the file and the version in the editor. The file
// removed or renamed: the bar says so, and Save writes it again. The current
// scene's library changed: it is read again at once, the history kept, and
// the status bar says so. Nothing is asked or read again while a gesture or
// a modal box is in progress: it waits until they are over.

#include <QObject>
#include <QTimer>
#include <functional>

#include "document/DiskState.h"

class QWidget;
class TFileWatch;
class TMapView;
class TMessageBar;
class TScenarioDocument;

class TDiskChanges : public QObject {
    Q_OBJECT

public:
    // Bar is the bar above the map; Save runs the Save command.
    TDiskChanges(TScenarioDocument& Document, QWidget* Window, TMessageBar* Bar, TMapView& Map,
                 std::function<void()> Save);

    TFileWatch& Watch() const { return *FWatch; }
    // Reads the scenario file again, keeping the current scene and the view;
    // an error leaves the document as it was.
    void Recharger();

signals:
    // A word for the status bar.
    void StatusMessage(const QString& Text);

private:
    void ScenarioChanged(TDiskChange Change);
    void LibraryChanged();
    // Tells or asks what waits, once nothing is in progress.
    void DoPending();
    // A drag on the map, a mouse button held, a menu or a modal box.
    bool Busy() const;

    TScenarioDocument& FDocument;
    QWidget* FWindow;
    TMessageBar* FBar;
    TMapView& FMap;
    std::function<void()> FSave;
    TFileWatch* FWatch;
    // What waits for the end of what is in progress.
    bool FScenarioPending = false;
    TDiskChange FPendingChange = TDiskChange::Same;
    bool FLibraryPending = false;
    QTimer FRetry;
};
