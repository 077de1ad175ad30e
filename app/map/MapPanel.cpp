#include "map/MapPanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollBar>

#include "map/MapView.h"
#include "widgets/Panel.h"
#include "widgets/TZone.h"

namespace {

QScrollBar* ScrollBar(const char* Name, Qt::Orientation Orientation, QWidget* Parent)
{
    auto* bar = new QScrollBar(Orientation, Parent);
    bar->setObjectName(QLatin1String(Name));
    bar->setRange(0, 200);
    bar->setSingleStep(1);
    bar->setPageStep(4);
    return bar;
}

} // namespace

TMapPanel::TMapPanel(TScenarioDocument& Document, QLabel* StatusText, QWidget* Parent) : QFrame(Parent)
{
    setObjectName(QStringLiteral("PanelZone"));
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setMinimumWidth(10);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);

    FZone = new TZone(this);
    FZone->setObjectName(QStringLiteral("Zone"));
    layout->addWidget(FZone, 0, 0);
    QScrollBar* vertical = ScrollBar("ScrollVertical", Qt::Vertical, this);
    vertical->setFixedWidth(16);
    layout->addWidget(vertical, 0, 1);

    QFrame* bottom = NewPanel("PanelScrollHorizontal", this, 0);
    bottom->setFixedHeight(16);
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->setSpacing(0);
    QScrollBar* horizontal = ScrollBar("ScrollHorizontal", Qt::Horizontal, bottom);
    bottomLayout->addWidget(horizontal, 1);
    QFrame* corner = NewPanel("Panel7", bottom, 0);
    corner->setFixedWidth(16);
    bottomLayout->addWidget(corner);
    layout->addWidget(bottom, 1, 0, 1, 2);

    FView = new TMapView(Document, FZone, horizontal, vertical, StatusText);
}
