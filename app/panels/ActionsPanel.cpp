#include "panels/ActionsPanel.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QVBoxLayout>

#include "Cp1252.h"
#include "dialogs/Dialogs.h"
#include "dialogs/UnitFenetreEditionAction.h"
#include "document/TScenarioDocument.h"
#include "map/ActionPlacement.h"
#include "panels/ListFilter.h"
#include "panels/ToolPageLists.h"
#include "widgets/ListControls.h"

TActionsPanel::TActionsPanel(TScenarioDocument& Document, TFenetreEditionAction& Dialog, const TMapViewport& Viewport,
                             QWidget* Parent)
    : TMapPage(Parent), FDocument(Document), FDialog(Dialog),
      FTool(std::make_unique<TActionPlacement>(Document, Viewport, [this] { DeleteSelected(); }))
{
    setObjectName(QStringLiteral("PageAction"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ListeAction = new TListView(this);
    ListeAction->setObjectName(QStringLiteral("ListeAction"));
    ListeAction->setToolTip(QStringLiteral("Double-clic : modifier l'action ; Suppr : la supprimer"));
    ListeAction->setHeaderLabels({QStringLiteral("Code"), QStringLiteral("Libelle")});
    ListeAction->setColumnWidth(0, 80);
    ListeAction->header()->setStretchLastSection(true);
    // Ctrl+click and Shift+click select many zones, as the map does.
    ListeAction->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FFilter = new TListFilter(ListeAction, ActionFilterKey, "FiltreAction", this);
    layout->addWidget(FFilter->Field());
    layout->addWidget(ListeAction);

    ListeAction->OnDblClick = [this] { ListeActionDblClick(); };
    ListeAction->OnKeyDown = [this](int Key, Qt::KeyboardModifiers Shift) { ListeActionKeyDown(Key, Shift); };
    connect(ListeAction, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!FShowingSelection)
            FDocument.SelectActions(SelectedObjects<TAction>(ListeAction));
    });
    TScenarioDocument* d = &FDocument;
    connect(d, &TScenarioDocument::CurrentSceneChanged, this, &TActionsPanel::FillActionList);
    connect(d, &TScenarioDocument::ScenarioReset, this, &TActionsPanel::FillActionList);
    connect(d, &TScenarioDocument::ActionInserted, this, &TActionsPanel::ActionInserted);
    connect(d, &TScenarioDocument::ActionRemoved, this,
            [this](TObjetScene* Scene, int Index) { ActionRemoved(Scene, Index); });
    connect(d, &TScenarioDocument::ActionChanged, this, &TActionsPanel::ActionChanged);
    connect(d, &TScenarioDocument::SelectionChanged, this, &TActionsPanel::ShowSelection);
}

TActionsPanel::~TActionsPanel()
{
    // The list goes after the page: what it says while it goes reaches nobody.
    ListeAction->disconnect(this);
}

TMapTool* TActionsPanel::Tool()
{
    return FTool.get();
}

QWidget* TActionsPanel::ItemList()
{
    return ListeAction;
}

void TActionsPanel::FillActionList()
{
    FShowingSelection = true;
    if (const TObjetScene* scene = FDocument.CurrentScene())
        ::FillActionList(ListeAction, *scene);
    else
        ListeAction->clear();
    FShowingSelection = false;
    ShowSelection();
}

void TActionsPanel::ActionInserted(TObjetScene* Scene, int Index, TAction* Action)
{
    if (Scene != FDocument.CurrentScene())
        return;
    auto* row = new QTreeWidgetItem;
    FillActionItem(row, Action);
    ListeAction->insertTopLevelItem(Index, row);
    ShowSelection();
}

void TActionsPanel::ActionRemoved(TObjetScene* Scene, int Index)
{
    if (Scene != FDocument.CurrentScene())
        return;
    FShowingSelection = true;
    delete ListeAction->takeTopLevelItem(Index);
    FShowingSelection = false;
    ShowSelection();
}

void TActionsPanel::ActionChanged(TObjetScene* Scene, TAction* Action)
{
    if (Scene != FDocument.CurrentScene())
        return;
    if (QTreeWidgetItem* row = FindNodeByData(ListeAction, Action))
        FillActionItem(row, Action);
}

void TActionsPanel::ShowSelection()
{
    FShowingSelection = true;
    ListeAction->ShowSelected(FindNodesByData(ListeAction, FDocument.Selection().Items.Actions));
    FShowingSelection = false;
}

void TActionsPanel::ListeActionDblClick()
{
    QTreeWidgetItem* row = SelectedNode(ListeAction);
    TObjetScene* scene = FDocument.CurrentScene();
    TAction* action = row && scene ? scene->GetAction(ListeAction->indexOfTopLevelItem(row)) : nullptr;
    if (!action)
        return;

    FDialog.Code->setText(FromCp1252(action->Code));
    FDialog.Libelle->setText(FromCp1252(action->Caption));
    FDialog.CodeObjet->setText(FromCp1252(action->ObjectCode));
    FDialog.SetDirections(action->Directions);
    if (UserDialogs().ExecDialog(FDialog) != TModalResult::Ok)
        return;
    FDocument.EditAction(*action, ToCp1252(FDialog.Code->text()), ToCp1252(FDialog.Libelle->text()),
                         ToCp1252(FDialog.CodeObjet->text()), FDialog.Directions());
}

void TActionsPanel::ListeActionKeyDown(int Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_Delete)
        DeleteSelected();
}

void TActionsPanel::DeleteSelected()
{
    QTreeWidgetItem* row = SelectedNode(ListeAction);
    TObjetScene* scene = FDocument.CurrentScene();
    const TSceneItems selected = FDocument.SelectedItems();
    if (scene && selected.Actions.size() > 1) {
        FDocument.DeleteItems(*scene, {{}, selected.Actions, {}}, QStringLiteral("Supprimer"));
        return;
    }
    // Nothing stays selected afterwards, so that a drag on the map cannot go
    // on with the action that takes the deleted one's place.
    if (TAction* action = row && scene ? scene->GetAction(ListeAction->indexOfTopLevelItem(row)) : nullptr)
        FDocument.DeleteAction(*action);
}

QString TActionsPanel::MapHint() const
{
    return QStringLiteral("Clic droit glissé : tracer une zone ; clic glissé : déplacer une zone ou celles choisies, ou l'étirer par son coin vert ; glissé d'une place vide : choisir ce qu'il entoure ; Ctrl+clic : ajouter ou retirer ; double-clic dans la liste : modifier");
}

void TActionsPanel::SelectAll()
{
    FTool->Selection().SelectAll();
}

void TActionsPanel::ClearSelection()
{
    FDocument.SelectActions({});
}

bool TActionsPanel::FocusFilter()
{
    FFilter->FocusField();
    return true;
}
