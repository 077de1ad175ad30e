#include "MapEditorPanel.h"

#include <QLabel>
#include <QSplitter>
#include <QTabBar>
#include <algorithm>
#include <QVBoxLayout>

#include "map/MapPanel.h"
#include "map/MapView.h"
#include "panels/ToolPages.h"
#include "widgets/Panel.h"

TMapEditorPanel::TMapEditorPanel(TScenarioDocument& Document, const TListeIcone& Icons,
                                 TFenetreEditionAction& ActionDialog, TFenetreEditionBruitage& SoundDialog,
                                 QLabel* StatusText, QLabel* CellText, QWidget* Parent)
    : QFrame(Parent)
{
    setObjectName(QStringLiteral("PanelEditeurTerrain"));
    setContentsMargins(5, 5, 5, 5);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(0);
    TitreEditeurTerrain = new QLabel(QStringLiteral("Titre"), this);
    TitreEditeurTerrain->setObjectName(QStringLiteral("TitreEditeurTerrain"));
    TitreEditeurTerrain->setFixedHeight(17);
    QFont titleFont = TitreEditeurTerrain->font();
    titleFont.setBold(true);
    TitreEditeurTerrain->setFont(titleFont);
    layout->addWidget(TitreEditeurTerrain);

    // A line at the top of a 7-pixel band.
    QFrame* bevel = NewPanel("Bevel1", this, 0);
    bevel->setFixedHeight(7);
    auto* bevelLayout = new QVBoxLayout(bevel);
    bevelLayout->setContentsMargins(0, 0, 0, 0);
    auto* bevelLine = new QFrame(bevel);
    bevelLine->setFrameShape(QFrame::HLine);
    bevelLine->setFrameShadow(QFrame::Sunken);
    bevelLayout->addWidget(bevelLine);
    bevelLayout->addStretch(1);
    layout->addWidget(bevel);

    QSplitter* splitter = NewSplitter("Splitter2", this);
    layout->addWidget(splitter, 1);
    auto* map = new TMapPanel(Document, StatusText, splitter);
    splitter->addWidget(map);
    FZone = map->Zone();
    FMapView = &map->View();
    FMapView->SetCellReadout(CellText);

    QFrame* pages = NewPanel("Panel4", splitter, 4);
    auto* pagesLayout = new QVBoxLayout(pages);
    pagesLayout->setContentsMargins(4, 4, 4, 4);
    Onglet = new TToolPages(Document, Icons, ActionDialog, SoundDialog, FMapView->Viewport(), pages);
    pagesLayout->addWidget(Onglet);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    splitter->setSizes({300, ToolPanelWidth()});
}

int TMapEditorPanel::ToolPanelWidth() const
{
    // The panel's margins and the pages' frame around the tabs.
    constexpr int Around = 20;
    return std::max(246, Onglet->tabBar()->sizeHint().width() + Around);
}
