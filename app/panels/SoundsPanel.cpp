#include "panels/SoundsPanel.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include "Cp1252.h"
#include "dialogs/Dialogs.h"
#include "dialogs/UnitFenetreEditionBruitage.h"
#include "document/TScenarioDocument.h"
#include "map/SoundPlacement.h"
#include "panels/ListFilter.h"
#include "panels/ToolPageLists.h"
#include "widgets/ListControls.h"
#include "widgets/TUpDown.h"

namespace {

// A control left as it showed the value keeps the value, so that one it
// cannot show (a text longer than the edit takes, a number beyond the
// up-down's range) is not cut by an edit of the other fields.
std::string TakeBackText(const std::string& Own, const QString& Shown, const QString& Now)
{
    return Now == Shown ? Own : ToCp1252(Now);
}

template <class T>
T TakeBackNumber(T Own, int Shown, int Now)
{
    return Now == Shown ? Own : T(Now);
}

} // namespace

TSoundsPanel::TSoundsPanel(TScenarioDocument& Document, const TListeIcone& Icons, TFenetreEditionBruitage& Dialog,
                           QWidget* Parent)
    : TMapPage(Parent), FDocument(Document), FIcons(Icons), FDialog(Dialog)
{
    setObjectName(QStringLiteral("PageBruitage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ArbreBruitage = new TTreeView(this);
    ArbreBruitage->setObjectName(QStringLiteral("ArbreBruitage"));
    ArbreBruitage->setToolTip(QStringLiteral("Double-clic : modifier le bruitage ; Suppr : le supprimer"));
    // Ctrl+click and Shift+click select many sounds, as the map does.
    ArbreBruitage->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FFilter = new TListFilter(ArbreBruitage, SoundFilterKey, "FiltreBruitage", this);
    layout->addWidget(FFilter->Field());
    layout->addWidget(ArbreBruitage);
    FTool = std::make_unique<TSoundPlacement>(
        Document, Dialog, [this] { ArbreBruitage->setFocus(); }, [this] { DeleteSelected(); });

    ArbreBruitage->OnDblClick = [this] { ArbreBruitageDblClick(); };
    ArbreBruitage->OnKeyDown = [this](int Key, Qt::KeyboardModifiers Shift) { ArbreBruitageKeyDown(Key, Shift); };
    connect(ArbreBruitage, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!FShowingSelection)
            FDocument.SelectSounds(SelectedObjects<TBruitage>(ArbreBruitage));
    });
    TScenarioDocument* d = &FDocument;
    connect(d, &TScenarioDocument::CurrentSceneChanged, this, &TSoundsPanel::FillSoundTree);
    connect(d, &TScenarioDocument::ScenarioReset, this, &TSoundsPanel::FillSoundTree);
    connect(d, &TScenarioDocument::SoundInserted, this, &TSoundsPanel::SoundInserted);
    connect(d, &TScenarioDocument::SoundRemoved, this, &TSoundsPanel::SoundRemoved);
    connect(d, &TScenarioDocument::SoundChanged, this, &TSoundsPanel::SoundChanged);
    connect(d, &TScenarioDocument::SoundGroupAdded, this, &TSoundsPanel::GroupAdded);
    connect(d, &TScenarioDocument::SoundGroupRemoved, this, &TSoundsPanel::GroupRemoved);
    connect(d, &TScenarioDocument::SelectionChanged, this, &TSoundsPanel::ShowSelection);
}

TSoundsPanel::~TSoundsPanel()
{
    // The tree goes after the page: what it says while it goes reaches nobody.
    ArbreBruitage->disconnect(this);
}

TMapTool* TSoundsPanel::Tool()
{
    return FTool.get();
}

QWidget* TSoundsPanel::ItemList()
{
    return ArbreBruitage;
}

void TSoundsPanel::FillSoundTree()
{
    FShowingSelection = true;
    if (const TObjetScene* scene = FDocument.CurrentScene())
        ::FillSoundTree(ArbreBruitage, *scene, FIcons);
    else
        ArbreBruitage->clear();
    FShowingSelection = false;
    ShowSelection();
}

void TSoundsPanel::SoundInserted(TObjetScene* Scene, TBruitage* Sound)
{
    if (Scene != FDocument.CurrentScene())
        return;
    AddSoundNode(ArbreBruitage, Sound, FIcons);
    ShowSelection();
}

void TSoundsPanel::SoundRemoved(TObjetScene* Scene, TBruitage* Sound)
{
    if (Scene != FDocument.CurrentScene())
        return;
    // The tree would select a neighbour of the deleted node (also when that
    // node is only its current one): the selection stays what it was.
    QTreeWidgetItem* node = FindNodeByData(ArbreBruitage, Sound);
    QTreeWidgetItem* selected = SelectedNode(ArbreBruitage);
    FShowingSelection = true;
    delete node;
    if (selected == node)
        ArbreBruitage->clearSelection();
    else if (SelectedNode(ArbreBruitage) != selected)
        ArbreBruitage->setCurrentItem(selected);
    FShowingSelection = false;
    ShowSelection();
}

void TSoundsPanel::SoundChanged(TObjetScene* Scene, TBruitage* Sound)
{
    if (Scene != FDocument.CurrentScene())
        return;
    if (QTreeWidgetItem* node = FindNodeByData(ArbreBruitage, Sound))
        node->setText(0, SoundNodeText(*Sound));
}

void TSoundsPanel::GroupAdded(TObjetScene* Scene, const std::string& Name)
{
    if (Scene == FDocument.CurrentScene())
        GroupNodeFor(ArbreBruitage, Name, FIcons);
}

void TSoundsPanel::GroupRemoved(TObjetScene* Scene, const std::string& Name)
{
    if (Scene != FDocument.CurrentScene())
        return;
    // The tree would select a neighbour of the deleted node.
    FShowingSelection = true;
    delete EmptyGroupNode(ArbreBruitage, Name);
    FShowingSelection = false;
    ShowSelection();
}

void TSoundsPanel::ShowSelection()
{
    const std::vector<TBruitage*>& sounds = FDocument.Selection().Items.Bruitages;
    // A group node selected stands for no sound: it stays selected.
    if (sounds.empty() && SelectedObjects<TBruitage>(ArbreBruitage).empty())
        return;
    FShowingSelection = true;
    ArbreBruitage->ShowSelected(FindNodesByData(ArbreBruitage, sounds));
    FShowingSelection = false;
}

void TSoundsPanel::ArbreBruitageDblClick()
{
    TBruitage* sound = NodeObject<TBruitage>(SelectedNode(ArbreBruitage));
    if (!sound || !FDocument.CurrentScene())
        return;

    TFenetreEditionBruitage& d = FDialog;
    d.Code->setText(FromCp1252(sound->Code));
    d.Fichier->setText(FromCp1252(sound->FileName));
    d.Automatique->setChecked(sound->Automatic);
    d.Repetition->setChecked(sound->Repeating);
    d.Rayon->SetPosition(sound->Radius);
    d.Epaisseur->SetPosition(sound->Thickness);
    d.AttenteMin->SetPosition(sound->WaitMin);
    d.AttenteMax->SetPosition(sound->WaitAmplitude);
    const QString code = d.Code->text();
    const QString fileName = d.Fichier->text();
    const int radius = d.Rayon->Position();
    const int thickness = d.Epaisseur->Position();
    const int waitMin = d.AttenteMin->Position();
    const int waitAmplitude = d.AttenteMax->Position();
    if (UserDialogs().ExecDialog(d) != TModalResult::Ok)
        return;

    TBruitage edited = *sound;
    edited.Code = TakeBackText(sound->Code, code, d.Code->text());
    edited.FileName = TakeBackText(sound->FileName, fileName, d.Fichier->text());
    edited.Automatic = d.Automatique->isChecked();
    edited.Repeating = d.Repetition->isChecked();
    edited.Radius = TakeBackNumber(sound->Radius, radius, d.Rayon->Position());
    edited.Thickness = TakeBackNumber(sound->Thickness, thickness, d.Epaisseur->Position());
    edited.WaitMin = TakeBackNumber(sound->WaitMin, waitMin, d.AttenteMin->Position());
    edited.WaitAmplitude = TakeBackNumber(sound->WaitAmplitude, waitAmplitude, d.AttenteMax->Position());
    FDocument.EditSound(*sound, edited);
}

void TSoundsPanel::ArbreBruitageKeyDown(int Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_Delete)
        DeleteSelected();
}

void TSoundsPanel::DeleteSelected()
{
    QTreeWidgetItem* node = SelectedNode(ArbreBruitage);
    TObjetScene* scene = FDocument.CurrentScene();
    if (!node || !scene)
        return;
    const TSceneItems selected = FDocument.SelectedItems();
    if (selected.Bruitages.size() > 1) {
        FDocument.DeleteItems(*scene, {{}, {}, selected.Bruitages}, QStringLiteral("Supprimer"));
        return;
    }
    // Nothing stays selected afterwards, so that a drag on the map cannot go
    // on with the node that takes the deleted one's place.
    if (TBruitage* sound = NodeObject<TBruitage>(node)) {
        FDocument.DeleteSound(*sound);
        return;
    }
    // A group node with sounds stays: they stay in the scene, so their nodes too.
    if (node->childCount() == 0)
        FDocument.DeleteSoundGroup(*scene, ToCp1252(node->text(0)));
    else
        emit StatusMessage(GroupKeptText(node->text(0), node->childCount(), QStringLiteral("bruitage"),
                                         QStringLiteral("supprimez-les d'abord")));
}

QString TSoundsPanel::MapHint() const
{
    return QStringLiteral("Clic droit : ajouter un bruitage ; clic glissé : déplacer un bruitage ou ceux choisis ; glissé d'une place vide : choisir ce qu'il entoure ; Ctrl+clic : ajouter ou retirer ; double-clic dans l'arbre : modifier");
}

void TSoundsPanel::SelectAll()
{
    FTool->Selection().SelectAll();
}

void TSoundsPanel::ClearSelection()
{
    FDocument.SelectSounds({});
}

bool TSoundsPanel::FocusFilter()
{
    FFilter->FocusField();
    return true;
}
