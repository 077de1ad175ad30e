#include "panels/ToolPages.h"

#include <algorithm>

#include "panels/ActionsPanel.h"
#include "panels/DecorsPage.h"
#include "panels/SoundsPanel.h"
#include "panels/SurfacePage.h"

TToolPages::TToolPages(TScenarioDocument& Document, const TListeIcone& Icons, TFenetreEditionAction& ActionDialog,
                       TFenetreEditionBruitage& SoundDialog, const TMapViewport& Viewport, QWidget* Parent)
    : QTabWidget(Parent)
{
    setObjectName(QStringLiteral("Onglet"));
    // All four page tabs stay in sight; on a narrow panel their captions
    // shorten instead of setting the panel's width.
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideRight);
    FPages = {new TSurfacePage(Document, this), new TDecorsPage(Document, Icons, this),
              new TActionsPanel(Document, ActionDialog, Viewport, this),
              new TSoundsPanel(Document, Icons, SoundDialog, this)};
    const QString captions[] = {QStringLiteral("Surface"), QStringLiteral("Décors"), QStringLiteral("Actions"),
                                QStringLiteral("Bruitages")};
    for (size_t i = 0; i < FPages.size(); ++i) {
        addTab(FPages[i], captions[i]);
        setTabToolTip(int(i), FPages[i]->MapHint());
    }
}

TMapPage* TToolPages::CurrentPage() const
{
    return FPages[size_t(std::clamp(currentIndex(), 0, int(FPages.size()) - 1))];
}
