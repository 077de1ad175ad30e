#include "DiskChanges.h"

#include <QApplication>

#include "Cp1252.h"
#include "TEditorApplication.h"
#include "UnitScene.h"
#include "dialogs/Dialogs.h"
#include "document/TFileWatch.h"
#include "document/TScenarioDocument.h"
#include "map/MapView.h"
#include "widgets/TMessageBar.h"

namespace {

// How long, in milliseconds, what waits for a gesture or a box to end waits before looking again.
constexpr int RetryTime = 300;

} // namespace

TDiskChanges::TDiskChanges(TScenarioDocument& Document, QWidget* Window, TMessageBar* Bar, TMapView& Map,
                           std::function<void()> Save)
    : QObject(Window), FDocument(Document), FWindow(Window), FBar(Bar), FMap(Map), FSave(std::move(Save)),
      FWatch(new TFileWatch(Document, this))
{
    FRetry.setSingleShot(true);
    FRetry.setInterval(RetryTime);
    connect(&FRetry, &QTimer::timeout, this, [this] { RunGuarded([this] { DoPending(); }); });
    connect(FWatch, &TFileWatch::ScenarioChanged, this, &TDiskChanges::ScenarioChanged);
    connect(FWatch, &TFileWatch::LibraryChanged, this, &TDiskChanges::LibraryChanged);
    // The file read or written anew: what the bar told is over.
    connect(&FDocument, &TScenarioDocument::FileStateChanged, this, [this] {
        FScenarioPending = false;
        FBar->hide();
    });
    connect(&FDocument, &TScenarioDocument::CurrentSceneChanged, this, [this] { FLibraryPending = false; });
}

bool TDiskChanges::Busy() const
{
    return FMap.Dragging() || QGuiApplication::mouseButtons() != Qt::NoButton || QApplication::activeModalWidget() ||
           QApplication::activePopupWidget();
}

void TDiskChanges::ScenarioChanged(TDiskChange Change)
{
    FScenarioPending = true;
    FPendingChange = Change;
    RunGuarded([this] { DoPending(); });
}

void TDiskChanges::LibraryChanged()
{
    FLibraryPending = true;
    RunGuarded([this] { DoPending(); });
}

void TDiskChanges::DoPending()
{
    if (!FScenarioPending && !FLibraryPending)
        return;
    if (Busy()) {
        FRetry.start();
        return;
    }
    if (std::exchange(FLibraryPending, false) && FDocument.CurrentScene()) {
        const QString name = FromCp1252(FDocument.CurrentScene()->DecorsFile);
        try {
            FDocument.ReloadLibraryFromDisk();
        } catch (...) {
            // The status bar tells what the library is now.
        }
        const bool loaded = FDocument.CurrentScene()->LibraryStatus == TLibraryStatus::Loaded;
        emit StatusMessage((loaded ? QStringLiteral("Bibliothèque de décors rechargée : %1")
                                   : QStringLiteral("Bibliothèque de décors modifiée sur le disque : %1"))
                               .arg(name));
    }
    if (!std::exchange(FScenarioPending, false))
        return;
    const QString name = ExtractFileName(FDocument.FileName());
    const QString ask = QStringLiteral("Le fichier a été modifié par un autre programme. Recharger et perdre vos "
                                       "modifications, ou garder votre version ?");
    auto reloadAsked = [this, ask] {
        if (!FDocument.IsModified() ||
            UserDialogs().Confirm(FWindow, ask, TConfirmButtons::ReloadKeep) == TModalResult::Yes)
            Recharger();
    };
    switch (FPendingChange) {
    case TDiskChange::Same:
        FBar->hide();
        break;
    case TDiskChange::Removed:
        FBar->Tell(QStringLiteral("Le fichier « %1 » n'existe plus : un autre programme l'a supprimé ou renommé. "
                                  "Enregistrer le recréera.")
                       .arg(name),
                   {{"BoutonEnregistrer", QStringLiteral("Enregistrer"), FSave},
                    {"BoutonIgnorer", QStringLiteral("Ignorer"), {}}});
        break;
    case TDiskChange::Changed:
        if (FDocument.IsModified()) {
            FBar->hide();
            reloadAsked();
        } else {
            // Edits made while the bar shows are asked about before the file is read.
            FBar->Tell(QStringLiteral("Le fichier « %1 » a été modifié par un autre programme.").arg(name),
                       {{"BoutonRecharger", QStringLiteral("Recharger"), reloadAsked},
                        {"BoutonIgnorer", QStringLiteral("Ignorer"), {}}});
        }
        break;
    }
}

void TDiskChanges::Recharger()
{
    FMap.EndDrag();
    const QString name = ExtractFileName(FDocument.FileName());
    const int scene = FDocument.Scenario().IndexOfScene(FDocument.CurrentScene());
    const double zoom = FMap.Zoom();
    const QPoint centre = FMap.VisibleMapRect().center();
    if (!FDocument.Reload()) {
        UserDialogs().ShowMessage(
            FWindow,
            QStringLiteral("Le fichier « %1 » n'est plus un fichier scénario : il n'a pas été rechargé.").arg(name));
        return;
    }
    emit StatusMessage(QStringLiteral("Fichier rechargé : %1").arg(name));
    // The same scene and view as before, where the file still has them; a
    // library that does not load is told as a click on the scene tells it.
    if (TObjetScene* same = FDocument.Scenario().GetScene(scene)) {
        FDocument.SetCurrentScene(same);
        FMap.SetZoom(zoom);
        FMap.CenterOn(centre);
    }
}
