/*
 * Shows the scenario's scenes as rows and turns clicks, keys and dialogs into calls on the
 * document. The edits made here do not touch the rows themselves: the document changes first, and
 * its signals bring the new state back to the list. A row stands for the scene at the same index,
 * so the order of the rows must stay that of the scenario. The selected row and the document's
 * current scene are two separate things: a click carries the first to the second, and
 * CurrentSceneChanged carries the second back to the first.
 */
#include "panels/ScenePanel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "Cp1252.h"
#include "TEditorApplication.h"
#include "dialogs/Dialogs.h"
#include "dialogs/UnitFenetreEditionScene.h"
#include "document/TScenarioDocument.h"
#include "widgets/ListControls.h"
#include "widgets/Panel.h"
#include "widgets/TLabeledEdit.h"
#include "widgets/TUpDown.h"

TScenePanel::TScenePanel(TScenarioDocument& Document, TFenetreEditionScene& Dialog, TFileDialog& OpenDialog,
                         QWidget* Parent)
    : QFrame(Parent), FDocument(Document), FDialog(Dialog), FOpenDialog(OpenDialog)
{
    setObjectName(QStringLiteral("Panel1"));
    setContentsMargins(2, 2, 2, 2);
    setMinimumWidth(10);
    // This makes the list and the buttons, so it must come before the handlers and connections
    // below, which use them.
    CreateWidgets();
    ListeScene->OnClick = [this] { ListeSceneClick(); };
    ListeScene->OnDblClick = [this] { ListeSceneDblClick(); };
    ListeScene->OnKeyDown = [this](int Key, Qt::KeyboardModifiers Shift) { ListeSceneKeyDown(Key, Shift); };
    // A selection change only updates the button and the title; making the row's scene current is
    // left to OnClick. So the rows can be selected from code without switching scenes.
    connect(ListeScene, &QTreeWidget::itemSelectionChanged, this,
            [this] { RunGuarded([this] { UpdateSceneControls(); }); });
    connect(BoutonAjouterScene, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { BoutonAjouterSceneClick(); }); });
    connect(BoutonConnecterDecors, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { BoutonConnecterFichierDecorsClick(); }); });

    // These signals are what fills and changes the list: it starts empty and gets its first rows
    // from ScenarioReset or SceneInserted.
    TScenarioDocument* d = &FDocument;
    connect(d, &TScenarioDocument::ScenarioReset, this, &TScenePanel::FillSceneList);
    connect(d, &TScenarioDocument::SceneInserted, this, &TScenePanel::SceneInserted);
    connect(d, &TScenarioDocument::SceneRemoved, this, [this](int Index) { SceneRemoved(Index); });
    connect(d, &TScenarioDocument::SceneChanged, this, [this](TObjetScene* Scene) { SceneChanged(Scene); });
    connect(d, &TScenarioDocument::CurrentSceneChanged, this, &TScenePanel::CurrentSceneChanged);
    UpdateSceneControls();
    FitColumns();
}

TScenePanel::~TScenePanel()
{
    // The list goes after the panel: what it says while it goes reaches nobody.
    ListeScene->disconnect(this);
}

void TScenePanel::CreateWidgets()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Panel2 = NewPanel("Panel2", this, 2);
    layout->addWidget(Panel2);
    auto* panel2Layout = new QVBoxLayout(Panel2);
    panel2Layout->setContentsMargins(0, 0, 0, 0);
    panel2Layout->setSpacing(0);

    auto* caption = new QLabel(QStringLiteral(" Liste des scènes :"), Panel2);
    caption->setObjectName(QStringLiteral("Label2"));
    caption->setFixedHeight(17);
    panel2Layout->addWidget(caption);

    ListeScene = new TListView(Panel2);
    ListeScene->setObjectName(QStringLiteral("ListeScene"));
    ListeScene->setToolTip(QStringLiteral("Clic : afficher la scène ; double-clic : la modifier ; Suppr : la supprimer"));
    ListeScene->setHeaderLabels({QStringLiteral("Code"), QStringLiteral("Libellé"), QStringLiteral("Décors"),
                                 QStringLiteral("Position défaut")});
    // The columns fit their contents as the list fills.
    panel2Layout->addWidget(ListeScene, 1);

    QFrame* buttons = NewPanel("Panel3", Panel2, 0);
    buttons->setFixedHeight(33);
    auto* buttonsLayout = new QHBoxLayout(buttons);
    buttonsLayout->setContentsMargins(2, 4, 2, 4);
    BoutonAjouterScene = new QPushButton(QStringLiteral("Ajouter..."), buttons);
    BoutonAjouterScene->setObjectName(QStringLiteral("BoutonAjouterScene"));
    BoutonAjouterScene->setFixedSize(64, 25);
    BoutonConnecterDecors = new QPushButton(QStringLiteral("Decors..."), buttons);
    BoutonConnecterDecors->setObjectName(QStringLiteral("BoutonConnecterDecors"));
    BoutonConnecterDecors->setFixedSize(62, 25);
    buttonsLayout->addWidget(BoutonAjouterScene);
    buttonsLayout->addWidget(BoutonConnecterDecors);
    buttonsLayout->addStretch(1);
    panel2Layout->addWidget(buttons);
}

// The width the panel needs to show its columns whole: the list's frame on both sides, the
// columns, and the margins of the panel and of Panel2. The scroll bar's size hint is counted even
// while the bar is hidden, so its appearing does not cover the last column. The layouts add
// nothing, their own side margins being 0.
int TScenePanel::ColumnsWidth() const
{
    int columns = ListeScene->frameWidth() * 2 + ListeScene->verticalScrollBar()->sizeHint().width();
    for (int i = 0; i < ListeScene->columnCount(); ++i)
        columns += ListeScene->columnWidth(i);
    return columns + contentsMargins().left() + contentsMargins().right() + Panel2->contentsMargins().left() +
           Panel2->contentsMargins().right();
}

// Sizes hold only for the texts of the moment, so each method that changes rows calls this
// afterwards.
void TScenePanel::FitColumns()
{
    for (int i = 0; i < ListeScene->columnCount(); ++i)
        ListeScene->resizeColumnToContents(i);
}

void TScenePanel::FillSceneItem(QTreeWidgetItem* Item, TObjetScene* Scene)
{
    Item->setText(0, FromCp1252(Scene->Code));
    Item->setText(1, FromCp1252(Scene->Caption));
    Item->setText(2, FromCp1252(Scene->DecorsFile));
    // A start at X 41 and Y 36 reads "41-36".
    Item->setText(3, QStringLiteral("%1-%2").arg(Scene->StartX).arg(Scene->StartY));
}

void TScenePanel::UpdateSceneControls()
{
    // The button follows the selected row, the title the document's current scene. With no current
    // scene nothing is emitted, and the title stays as it was last told.
    BoutonConnecterDecors->setEnabled(SelectedNode(ListeScene) != nullptr);
    if (const TObjetScene* scene = FDocument.CurrentScene())
        emit TitleChanged(FromCp1252(scene->Code + " - " + scene->Caption));
}

TObjetScene* TScenePanel::SelectedScene() const
{
    QTreeWidgetItem* row = SelectedNode(ListeScene);
    // The row holds no pointer to its scene: its position in the list is the scene's index.
    // Without a selected row the result is nullptr.
    return row ? FDocument.Scenario().GetScene(ListeScene->indexOfTopLevelItem(row)) : nullptr;
}

void TScenePanel::FillSceneList()
{
    ListeScene->clear();
    // An item made with the list as its parent goes to the end, so the rows come out in the
    // scenario's order.
    for (int i = 0; i < FDocument.Scenario().SceneCount(); ++i)
        FillSceneItem(new QTreeWidgetItem(ListeScene), FDocument.Scenario().GetScene(i));
    FitColumns();
    UpdateSceneControls();
}

void TScenePanel::SceneInserted(int Index, TObjetScene* Scene)
{
    // Made without a parent, unlike in FillSceneList, so that it can go in at Index and not at the
    // end: a scene brought back at index 1 of three gets the second row, and later rows move down
    // with their scenes.
    auto* row = new QTreeWidgetItem;
    FillSceneItem(row, Scene);
    ListeScene->insertTopLevelItem(Index, row);
    FitColumns();
}

void TScenePanel::SceneRemoved(int Index)
{
    // takeTopLevelItem hands the row over to the caller, who must delete it. An index outside the
    // list gives a null pointer, which delete ignores.
    delete ListeScene->takeTopLevelItem(Index);
    FitColumns();
    UpdateSceneControls();
}

void TScenePanel::SceneChanged(TObjetScene* Scene)
{
    // A scene with no row in the list gives a null row, and only the widths and controls are
    // updated.
    if (QTreeWidgetItem* row = ListeScene->topLevelItem(FDocument.Scenario().IndexOfScene(Scene)))
        FillSceneItem(row, Scene);
    FitColumns();
    UpdateSceneControls();
}

void TScenePanel::CurrentSceneChanged(TObjetScene* Scene)
{
    // The current scene's row is the selected one, also when undo brings a scene back.
    if (Scene) {
        QTreeWidgetItem* row = ListeScene->topLevelItem(FDocument.Scenario().IndexOfScene(Scene));
        // A row already selected is left alone, which is the usual case after a click. Selecting
        // another one here raises itemSelectionChanged, which does not set the current scene, so
        // the two do not call each other in a loop.
        if (row && row != SelectedNode(ListeScene))
            ListeScene->setCurrentItem(row);
    }
    UpdateSceneControls();
}

void TScenePanel::ListeSceneClick()
{
    SelectScene();
    UpdateSceneControls();
}

void TScenePanel::SelectScene()
{
    TObjetScene* scene = SelectedScene();
    // A click on the current scene's row must not set it again, as that would run the scene change
    // for nothing.
    if (scene && scene != FDocument.CurrentScene())
        FDocument.SetCurrentScene(scene);
}

void TScenePanel::BoutonAjouterSceneClick()
{
    // Every control starts at the new scene's defaults, so what the dialog
    // shows is what is created.
    TFenetreEditionScene& dialog = FDialog;
    dialog.Code->setText(QStringLiteral("?"));
    dialog.Libelle->clear();
    dialog.Musique->clear();
    dialog.Ambiance->clear();
    dialog.ActiveDefaut->setChecked(false);
    dialog.PositionX->setText(QStringLiteral("1"));
    dialog.PositionY->setText(QStringLiteral("1"));
    dialog.Direction->setText(QStringLiteral("0"));
    dialog.LargeurScene->SetPosition(80);
    dialog.HauteurScene->SetPosition(60);
    if (UserDialogs().ExecDialog(dialog) != TModalResult::Ok)
        return;

    // The numbers are converted before anything is made: a bad one adds nothing.
    TSceneProperties properties;
    properties.StartX = uint16_t(StrToInt(dialog.PositionX->text()));
    properties.StartY = uint16_t(StrToInt(dialog.PositionY->text()));
    properties.StartDirection = uint16_t(StrToInt(dialog.Direction->text()));
    properties.Code = ToCp1252(dialog.Code->text());
    properties.Caption = ToCp1252(dialog.Libelle->text());
    properties.MusicFile = ToCp1252(dialog.Musique->text());
    properties.AmbianceFile = ToCp1252(dialog.Ambiance->text());
    properties.ActiveAtStart = dialog.ActiveDefaut->isChecked();
    // No row is added here: SceneInserted does it when the document announces the scene.
    FDocument.AddScene(properties, uint16_t(dialog.LargeurScene->Position()),
                       uint16_t(dialog.HauteurScene->Position()));
}

void TScenePanel::ListeSceneDblClick()
{
    // The scene edited is that of the selected row, and nothing happens when no row is selected.
    TObjetScene* scene = SelectedScene();
    if (!scene)
        return;

    TFenetreEditionScene& dialog = FDialog;
    dialog.Code->setText(FromCp1252(scene->Code));
    dialog.Libelle->setText(FromCp1252(scene->Caption));
    dialog.PositionX->setText(QString::number(scene->StartX));
    dialog.PositionY->setText(QString::number(scene->StartY));
    dialog.Direction->setText(QString::number(scene->StartDirection));
    dialog.ActiveDefaut->setChecked(scene->ActiveAtStart);
    dialog.LargeurScene->SetPosition(scene->Width);
    dialog.HauteurScene->SetPosition(scene->Height);
    // The buttons hold 5 to 200; a file may give a size outside that range.
    const int shownWidth = dialog.LargeurScene->Position();
    // Read back after SetPosition, these are the sizes the dialog really shows, to be compared
    // with what it holds when it closes.
    const int shownHeight = dialog.HauteurScene->Position();
    dialog.Musique->setText(FromCp1252(scene->MusicFile));
    dialog.Ambiance->setText(FromCp1252(scene->AmbianceFile));
    if (UserDialogs().ExecDialog(dialog) != TModalResult::Ok)
        return;

    // The numbers are converted first: a bad one leaves the scene as it was.
    TSceneProperties properties = PropertiesOf(*scene);
    properties.StartX = uint16_t(StrToInt(dialog.PositionX->text()));
    properties.StartY = uint16_t(StrToInt(dialog.PositionY->text()));
    properties.StartDirection = uint16_t(StrToInt(dialog.Direction->text()));
    properties.Code = ToCp1252(dialog.Code->text());
    properties.Caption = ToCp1252(dialog.Libelle->text());
    properties.ActiveAtStart = dialog.ActiveDefaut->isChecked();
    properties.MusicFile = ToCp1252(dialog.Musique->text());
    properties.AmbianceFile = ToCp1252(dialog.Ambiance->text());
    // A size the user left as shown keeps the scene's own, so that a size
    // the buttons cannot show is not cut down by an edit of the texts.
    const int width = dialog.LargeurScene->Position();
    const int height = dialog.HauteurScene->Position();
    // A scene 300 wide is shown as 200: left at 200 it equals shownWidth and 300 is passed on,
    // while a change to 150 passes 150. Width and height are decided separately, so changing one
    // keeps the other.
    FDocument.EditScene(*scene, properties, uint16_t(width == shownWidth ? scene->Width : width),
                        uint16_t(height == shownHeight ? scene->Height : height));
}

void TScenePanel::ListeSceneKeyDown(int Key, Qt::KeyboardModifiers)
{
    // The scene to delete is the document's current one, not looked up from the selected row; the
    // question names it by its caption.
    TObjetScene* scene = FDocument.CurrentScene();
    if (Key != Qt::Key_Delete || !scene)
        return;
    const QString question =
        QStringLiteral("Confimez vous la suppression de la scéne \"%1\" ?").arg(FromCp1252(scene->Caption));
    if (UserDialogs().Confirm(ListeScene->window(), question, TConfirmButtons::YesNo) != TModalResult::Yes)
        return;
    // The row goes when SceneRemoved comes back from the document.
    FDocument.DeleteScene(*scene);
}

void TScenePanel::BoutonConnecterFichierDecorsClick()
{
    // The file dialog is held by reference and set up anew before each use, so that no filter or
    // file name from an earlier use shows. The scene is looked up only after the dialog is
    // accepted, and without a selected row the chosen file is dropped.
    FOpenDialog.Filter = QStringLiteral("Fichier décors|*.dec");
    FOpenDialog.FileName.clear();
    if (!FOpenDialog.Execute(ListeScene->window()))
        return;
    // Only the file name is kept: the library is opened from the working folder.
    if (TObjetScene* scene = SelectedScene())
        FDocument.AttachDecorsLibrary(*scene, ToCp1252(ExtractFileName(FOpenDialog.FileName)));
}
