#include "panels/DecorsPage.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "TEditorApplication.h"
#include "UnitScene.h"
#include "document/TScenarioDocument.h"
#include "map/DecorsPlacement.h"
#include "panels/ObjetDecorsTree.h"
#include "panels/DecorsThumbnails.h"
#include "panels/ListFilter.h"
#include "panels/ToolPageLists.h"
#include "widgets/ListControls.h"
#include "widgets/Panel.h"

TDecorsPage::TDecorsPage(TScenarioDocument& Document, const TListeIcone& Icons, QWidget* Parent)
    : TMapPage(Parent), FDocument(Document), FIcons(Icons)
{
    setObjectName(QStringLiteral("PageDecors"));
    CreateWidgets();
    FObjectTree = std::make_unique<TObjetDecorsTree>(Document, ArbreObjetDecors, Icons);
    FThumbnails = new TDecorsThumbnails(Document, this);
    FObjectTree->ShowThumbnails(*FThumbnails);
    auto* libraryDelegate = new TThumbnailDelegate(ArbreDecors);
    ArbreDecors->setItemDelegate(libraryDelegate);
    libraryDelegate->ShowThumbnails(FThumbnails, ArbreDecors,
                                    [](const void* Data) { return static_cast<const TDecors*>(Data); });
    FObjectTree->ShowStatus = [this](const QString& Text) { emit StatusMessage(Text); };
    FTool = std::make_unique<TDecorsPlacement>(
        Document, ArbreDecors, ArbreObjetDecors, [this] { ArbreObjetDecors->setFocus(); },
        [this] { DeleteSelected(); });
    connect(&FDocument, &TScenarioDocument::CurrentSceneChanged, this, &TDecorsPage::ListLibrary);
    connect(&FDocument, &TScenarioDocument::LibraryLoaded, this, &TDecorsPage::ListLibrary);
}

TDecorsPage::~TDecorsPage() = default;

void TDecorsPage::CreateWidgets()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    splitter->setChildrenCollapsible(false);
    layout->addWidget(splitter);

    auto* objects = new QWidget(splitter);
    auto* objectsLayout = new QVBoxLayout(objects);
    objectsLayout->setContentsMargins(0, 0, 0, 0);
    objectsLayout->setSpacing(0);
    ArbreObjetDecors = new TTreeView(objects);
    ArbreObjetDecors->setObjectName(QStringLiteral("ArbreObjetDecors"));
    ArbreObjetDecors->setToolTip(QStringLiteral("Double-clic : miroir de l'objet ; F2 : renommer l'objet ou le groupe ; "
                                                "glisser sur un groupe : l'y ranger ; Suppr : supprimer"));
    FObjectFilter = new TListFilter(ArbreObjetDecors, ObjectFilterKey, "FiltreObjetDecors", objects);
    objectsLayout->addWidget(FObjectFilter->Field());
    objectsLayout->addWidget(ArbreObjetDecors, 1);
    QFrame* buttons = NewPanel("Panel5", objects, 0);
    auto* buttonsLayout = new QHBoxLayout(buttons);
    buttonsLayout->setContentsMargins(2, 4, 2, 4);
    auto* addGroup = new QPushButton(QStringLiteral("Ajouter un groupe"), buttons);
    addGroup->setObjectName(QStringLiteral("BoutonAjouterGroupeObjetDecors"));
    addGroup->setFixedSize(105, 25);
    buttonsLayout->addWidget(addGroup);
    buttonsLayout->addStretch(1);
    objectsLayout->addWidget(buttons);
    connect(addGroup, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { FObjectTree->BoutonAjouterGroupeObjetDecorsClick(); }); });

    QFrame* library = NewPanel("PanelArbreDecors", splitter, 0);
    auto* libraryLayout = new QVBoxLayout(library);
    libraryLayout->setContentsMargins(0, 2, 0, 0);
    libraryLayout->setSpacing(2);
    libraryLayout->addWidget(new QLabel(QStringLiteral("Liste des décors disponibles :"), library));
    ArbreDecors = new TTreeView(library);
    ArbreDecors->setObjectName(QStringLiteral("ArbreDecors"));
    ArbreDecors->setToolTip(QStringLiteral("Glisser un décor sur la carte pour le poser, dans le groupe choisi"));
    FDecorsFilter = new TListFilter(ArbreDecors, DecorsFilterKey, "FiltreDecors", library);
    libraryLayout->addWidget(FDecorsFilter->Field());
    libraryLayout->addWidget(ArbreDecors, 1);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    splitter->setSizes({200, 236});
}

TMapTool* TDecorsPage::Tool()
{
    return FTool.get();
}

QWidget* TDecorsPage::ItemList()
{
    return ArbreObjetDecors;
}

void TDecorsPage::DeleteSelected()
{
    FObjectTree->DeleteSelected();
}

void TDecorsPage::ListLibrary(TObjetScene* Scene)
{
    ArbreDecors->clear();
    if (Scene && Scene->DecorsLibrary)
        FillDecorsTree(ArbreDecors, *Scene->DecorsLibrary, FIcons);
}

QString TDecorsPage::MapHint() const
{
    return QStringLiteral("Glisser un décor de la liste sur la carte : le poser ; clic glissé : déplacer un objet ou ceux choisis ; glissé d'une place vide : choisir ce qu'il entoure ; Ctrl+clic : ajouter ou retirer ; clic droit glissé : déplacer le groupe choisi ; dans l'arbre, double-clic : miroir, F2 : renommer");
}

void TDecorsPage::SelectAll()
{
    FTool->Selection().SelectAll();
}

void TDecorsPage::ClearSelection()
{
    FDocument.ClearDecorsSelection();
}

bool TDecorsPage::FocusFilter()
{
    // The library's filter when its tree is where the author works, the objects' otherwise.
    const QWidget* focus = QApplication::focusWidget();
    const bool library = focus && (focus == ArbreDecors || focus == FDecorsFilter->Field());
    (library ? FDecorsFilter : FObjectFilter)->FocusField();
    return true;
}
