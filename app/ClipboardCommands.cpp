/*
 * Carries out cut, copy, paste, duplicate and delete on the current scene, with the page shown
 * deciding whether cells or items are meant. CopySelection turns the selection into a fragment,
 * which goes to the clipboard or straight to Paste; a fragment read from the clipboard is either
 * held by the floating preview, which calls Paste when it is placed, or pasted at once. Signals
 * from the document, the pages and the clipboard lead to UpdateActions, which sets what is
 * enabled. AddMenuItems creates the actions that AddButtons and UpdateActions work on, so it has
 * to run before AddButtons.
 */
#include "ClipboardCommands.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QToolBar>

#include "FragmentEdits.h"
#include "TCellSelection.h"
#include "UnitScene.h"
#include "document/SceneClipboard.h"
#include "document/TScenarioDocument.h"
#include "map/MapView.h"
#include "panels/MapPage.h"
#include "panels/SurfacePage.h"
#include "panels/ToolPages.h"
#include "widgets/ListeIcone.h"
#include "widgets/MenuItems.h"

namespace {

// "1 cellule", "3 cellules".
QString Counted(qsizetype Count, const QString& One, const QString& Many)
{
    // Only 1 takes the singular, so a count of 0 reads as a plural.
    return QStringLiteral("%1 %2").arg(Count).arg(Count == 1 ? One : Many);
}

// What a fragment holds, as the status bar tells it: "12 cellules, 3 objets
// et 1 action"; empty for an empty fragment.
QString ContentText(const TSceneFragment& Fragment)
{
    // A fragment may have holes, so the cells it holds are counted one by one rather than taken as
    // Width x Height.
    qsizetype cells = 0;
    for (int row = 0; row < Fragment.Height; ++row)
        for (int col = 0; col < Fragment.Width; ++col)
            cells += Fragment.Holds(col, row) ? 1 : 0;
    QStringList parts;
    if (cells > 0)
        parts << Counted(cells, QStringLiteral("cellule"), QStringLiteral("cellules"));
    if (!Fragment.DecorsObjects.empty())
        parts << Counted(qsizetype(Fragment.DecorsObjects.size()), QStringLiteral("objet"), QStringLiteral("objets"));
    if (!Fragment.Actions.empty())
        parts << Counted(qsizetype(Fragment.Actions.size()), QStringLiteral("action"), QStringLiteral("actions"));
    if (!Fragment.Bruitages.empty())
        parts << Counted(qsizetype(Fragment.Bruitages.size()), QStringLiteral("bruitage"), QStringLiteral("bruitages"));
    // No part or a single one needs no "et"; returning here also keeps takeLast from being called
    // on an empty list.
    if (parts.size() < 2)
        return parts.join(QString());
    const QString last = parts.takeLast();
    return parts.join(QStringLiteral(", ")) + QStringLiteral(" et ") + last;
}

// The fragment's own cells placed with its top-left cell at (Col, Row),
// those inside a grid of Width x Height cells.
TCellSelection PastedCells(const TSceneFragment& Fragment, int Col, int Row, int Width, int Height)
{
    // Each row is cut into runs of neighbouring held cells, and each run is added as one
    // rectangle. A row holding columns 0, 1 and 3, placed at Col 5, adds columns 5 to 6 and then 8
    // to 8.
    TCellSelection cells(Width, Height);
    for (int row = 0; row < Fragment.Height; ++row) {
        for (int col = 0; col < Fragment.Width;) {
            if (!Fragment.Holds(col, row)) {
                ++col;
                continue;
            }
            int end = col;
            while (end + 1 < Fragment.Width && Fragment.Holds(end + 1, row))
                ++end;
            // Both corners are inclusive, and top and bottom are the same row. The coordinates are
            // not clipped here; the grid's size was given to the selection when it was built.
            cells.Add({Col + col, Row + row, Col + end, Row + row});
            col = end + 1;
        }
    }
    return cells;
}

// A hint with the item's shortcut, for its tooltip and the status bar.
void SetHint(QAction* Item, const QString& Hint)
{
    // The shortcut is read now, so it must be set before this call. The tooltip becomes for
    // instance "Supprimer la sélection (Del)", while the status bar gets the hint without the key.
    const QString key = Item->shortcut().toString(QKeySequence::NativeText);
    Item->setToolTip(key.isEmpty() ? Hint : QStringLiteral("%1 (%2)").arg(Hint, key));
    Item->setStatusTip(Hint);
}

} // namespace

// The preview reports back through two callbacks: the first pastes the fragment at the place
// chosen, the second gives the map back the tool of the page shown at that moment.
TClipboardCommands::TClipboardCommands(TScenarioDocument& Document, TToolPages& Pages, TMapView& MapView,
                                       QObject* Parent)
    : QObject(Parent), FDocument(Document), FPages(Pages), FMapView(MapView),
      FPreview([this](const TSceneFragment& Fragment,
                      const TPastePlace& Place) { Paste(Fragment, Place, QStringLiteral("Coller")); },
               [this] { FMapView.SetTool(FPages.CurrentPage()->Tool()); })
{
    TScenarioDocument* d = &FDocument;
    connect(d, &TScenarioDocument::SelectionChanged, this, &TClipboardCommands::UpdateActions);
    connect(d, &TScenarioDocument::CellSelectionChanged, this, &TClipboardCommands::UpdateActions);
    connect(d, &TScenarioDocument::ScenarioReset, this, &TClipboardCommands::UpdateActions);
    // A paste in hand belongs to the scene it was taken up over.
    connect(d, &TScenarioDocument::CurrentSceneChanged, this, [this] {
        DropPreview();
        UpdateActions();
    });
    connect(d, &TScenarioDocument::LibraryLoaded, this, &TClipboardCommands::DropPreview);
    // PageItems and OnSurfacePage depend on the page shown, so changing page can change what is
    // enabled even when the selection stays the same.
    connect(&FPages, &QTabWidget::currentChanged, this, &TClipboardCommands::UpdateActions);
    // The signal also comes when another program changes the clipboard, which keeps the two paste
    // items up to date.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TClipboardCommands::ClipboardChanged);
}

void TClipboardCommands::AddMenuItems(QMenu* Menu, QWidget* DeleteScope)
{
    MenuCouper =
        MenuItem(Menu, "MenuCouper", QStringLiteral("Couper"), Qt::CTRL | Qt::Key_X, [this] { MenuCouperClick(); });
    MenuCopier =
        MenuItem(Menu, "MenuCopier", QStringLiteral("Copier"), Qt::CTRL | Qt::Key_C, [this] { MenuCopierClick(); });
    MenuColler =
        MenuItem(Menu, "MenuColler", QStringLiteral("Coller"), Qt::CTRL | Qt::Key_V, [this] { MenuCollerClick(); });
    MenuCollerSurPlace = MenuItem(Menu, "MenuCollerSurPlace", QStringLiteral("Coller sur place"),
                                  Qt::CTRL | Qt::SHIFT | Qt::Key_V, [this] { MenuCollerSurPlaceClick(); });
    MenuDupliquer = MenuItem(Menu, "MenuDupliquer", QStringLiteral("Dupliquer"), Qt::CTRL | Qt::Key_D,
                             [this] { MenuDupliquerClick(); });
    MenuSupprimer = MenuItem(Menu, "MenuSupprimer", QStringLiteral("Supprimer"), Qt::Key_Delete,
                             [this] { MenuSupprimerClick(); });
    // Only over the map and its pages: elsewhere Delete is the widget's own.
    MenuSupprimer->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // A widget-scoped shortcut answers to the focus of the widgets its action belongs to, so the
    // action is added to DeleteScope as well as to the menu.
    DeleteScope->addAction(MenuSupprimer);

    SetHint(MenuCouper, QStringLiteral("Couper la sélection : la copier, puis la supprimer"));
    SetHint(MenuCopier, QStringLiteral("Copier la sélection dans le presse-papiers"));
    SetHint(MenuColler, QStringLiteral("Coller : le contenu du presse-papiers suit le pointeur, un clic le pose"));
    SetHint(MenuCollerSurPlace, QStringLiteral("Coller le contenu du presse-papiers à ses propres positions"));
    SetHint(MenuDupliquer,
            QStringLiteral("Dupliquer la sélection, décalée d'un pas (d'une cellule pour des cellules)"));
    SetHint(MenuSupprimer, QStringLiteral("Supprimer la sélection"));
    // Sets the first enabled state: UpdateActions returns early as long as the items do not exist,
    // so earlier signals had no effect on them.
    ClipboardChanged();
}

// The buttons show the menu's own QAction objects, so enabling, hints and clicks need no second
// handling. AddMenuItems must have run, or the pointers in the table are null.
void TClipboardCommands::AddButtons(QToolBar* Bar)
{
    const struct {
        QAction* Item;
        const char* Name;
        TListeIcone::TEditGlyph Glyph;
    } buttons[] = {
        {MenuCouper, "IconeCouper", TListeIcone::egCut},
        {MenuCopier, "IconeCopier", TListeIcone::egCopy},
        {MenuColler, "IconeColler", TListeIcone::egPaste},
        {MenuCollerSurPlace, "IconeCollerSurPlace", TListeIcone::egPasteInPlace},
        {MenuDupliquer, "IconeDupliquer", TListeIcone::egDuplicate},
        {MenuSupprimer, "IconeSupprimer", TListeIcone::egDelete},
    };
    for (const auto& b : buttons) {
        b.Item->setIcon(TListeIcone::EditGlyph(b.Glyph));
        // The menus show their items without the buttons' pictures.
        b.Item->setIconVisibleInMenu(false);
        Bar->addAction(b.Item);
        // The name goes on the button the toolbar makes for the action, which exists only once
        // addAction has run.
        Bar->widgetForAction(b.Item)->setObjectName(QLatin1String(b.Name));
    }
}

bool TClipboardCommands::OnSurfacePage() const
{
    return FPages.CurrentPage() == FPages.Page(TToolPage::Surface);
}

// The document's selection can hold several kinds of item at once; only the kind that belongs to
// the page shown is returned, in the order decors objects, actions, bruitages.
TSceneItems TClipboardCommands::PageItems() const
{
    const TObjetScene* scene = FDocument.CurrentScene();
    if (!scene)
        return {};
    const TSceneItems selected = FDocument.SelectedItems();
    const TMapPage* page = FPages.CurrentPage();
    if (page == FPages.Page(TToolPage::Decors)) {
        const TDocumentSelection& selection = FDocument.Selection();
        if (!selection.DecorsGroupSelected)
            return {selected.DecorsObjects, {}, {}};
        // A selected group stands for its members, which are found by comparing group names over
        // the whole scene. The pointers are borrowed from the scene, and a group without objects
        // gives an empty result.
        TSceneItems group;
        for (const auto& obj : scene->DecorsObjects)
            if (obj->Group == selection.DecorsGroup)
                group.DecorsObjects.push_back(obj.get());
        return group;
    }
    if (page == FPages.Page(TToolPage::Action))
        return {{}, selected.Actions, {}};
    if (page == FPages.Page(TToolPage::Sound))
        return {{}, {}, selected.Bruitages};
    return {};
}

// Fragment is written only when the result is true. Cells and items are copied by different
// functions, and the surface page never falls back to items when no cell is selected.
bool TClipboardCommands::CopySelection(TSceneFragment& Fragment) const
{
    const TObjetScene* scene = FDocument.CurrentScene();
    if (!scene)
        return false;
    if (OnSurfacePage()) {
        if (FDocument.CellSelection().Empty())
            return false;
        Fragment = CopyFragment(*scene, FDocument.CellSelection());
        return true;
    }
    const TSceneItems items = PageItems();
    if (items.Empty())
        return false;
    Fragment = CopyItems(*scene, items);
    return true;
}

void TClipboardCommands::MenuCopierClick()
{
    TSceneFragment fragment;
    if (!CopySelection(fragment))
        return;
    // The clipboard takes ownership of the mime data, hence release: a smart pointer that kept it
    // would delete it a second time.
    QGuiApplication::clipboard()->setMimeData(FragmentMimeData(fragment).release());
    // The cells copied are the pencil's stamp too.
    if (OnSurfacePage())
        static_cast<TSurfacePage*>(FPages.Page(TToolPage::Surface))->UseAsStamp(fragment);
    emit StatusMessage(QStringLiteral("Copié : %1").arg(ContentText(fragment)));
}

void TClipboardCommands::MenuCouperClick()
{
    TObjetScene* scene = FDocument.CurrentScene();
    TSceneFragment fragment;
    // The copy is taken before anything is deleted, and an empty selection stops here, leaving the
    // clipboard as it was.
    if (!scene || !CopySelection(fragment))
        return;
    DropPreview();
    FMapView.EndDrag();
    QGuiApplication::clipboard()->setMimeData(FragmentMimeData(fragment).release());
    FDocument.BeginGesture();
    if (OnSurfacePage())
        FDocument.DeleteRegion(*scene, FDocument.CellSelection(), QStringLiteral("Couper"));
    else
        FDocument.DeleteItems(*scene, PageItems(), QStringLiteral("Couper"));
    emit StatusMessage(QStringLiteral("Coupé : %1").arg(ContentText(fragment)));
}

bool TClipboardCommands::ClipboardFragment(TSceneFragment& Fragment)
{
    QString why;
    // On failure ReadFragment's reason goes to the status bar, so callers just return without a
    // message of their own.
    if (ReadFragment(QGuiApplication::clipboard()->mimeData(), Fragment, why))
        return true;
    emit StatusMessage(why);
    return false;
}

void TClipboardCommands::MenuCollerClick()
{
    const TObjetScene* scene = FDocument.CurrentScene();
    TSceneFragment fragment;
    if (!scene || !ClipboardFragment(fragment))
        return;
    FMapView.EndDrag();
    TMapMouseEvent pointer;
    const bool overMap = FMapView.PointerEvent(pointer);
    // The page's tool is passed rather than the map's current one, which may already be the
    // preview from an earlier Coller. The fragment is moved away and pointer is a local variable,
    // so neither may be relied on after this call. A null pointer tells Hold that the mouse is not
    // over the map.
    FPreview.Hold(std::move(fragment), *scene, FPages.CurrentPage()->Tool(), overMap ? &pointer : nullptr);
    // The preview is filled before the map starts using it as its tool.
    FMapView.SetTool(&FPreview);
    emit StatusMessage(QStringLiteral("Un clic sur la carte colle ; Échap ou le bouton droit abandonne"));
}

void TClipboardCommands::MenuCollerSurPlaceClick()
{
    TSceneFragment fragment;
    if (!FDocument.CurrentScene() || !ClipboardFragment(fragment))
        return;
    DropPreview();
    FMapView.EndDrag();
    Paste(fragment, PlaceInPlace(fragment), QStringLiteral("Coller"));
}

void TClipboardCommands::MenuDupliquerClick()
{
    TSceneFragment fragment;
    if (!CopySelection(fragment))
        return;
    DropPreview();
    FMapView.EndDrag();
    // A fragment with cells copied from column 4, row 2 goes to column 5, row 3. Without cells it
    // keeps its own column and row, and the shift is the 1, 1 at the end, counted in steps.
    const TPastePlace place = fragment.HasCells() ? PlaceAtCell(fragment, fragment.Column + 1, fragment.Row + 1)
                                                  : TPastePlace{fragment.Column, fragment.Row, 1, 1};
    Paste(fragment, place, QStringLiteral("Dupliquer"));
}

void TClipboardCommands::MenuSupprimerClick()
{
    TObjetScene* scene = FDocument.CurrentScene();
    // A drag in progress blocks deletion, whereas the other commands that change the scene end the
    // drag first.
    if (!scene || FMapView.Dragging())
        return;
    DropPreview();
    FDocument.BeginGesture();
    if (OnSurfacePage())
        FDocument.DeleteRegion(*scene, FDocument.CellSelection(), QStringLiteral("Supprimer"));
    else
        FPages.CurrentPage()->DeleteSelected();
}

void TClipboardCommands::Paste(const TSceneFragment& Fragment, const TPastePlace& Place, const QString& Text)
{
    // The scene is looked up at the moment of pasting, because the preview may call this long
    // after Coller was chosen.
    TObjetScene* scene = FDocument.CurrentScene();
    if (!scene)
        return;
    FDocument.BeginGesture();
    const TPasteResult result = FDocument.PasteFragment(*scene, Fragment, Place, Text);
    // Pasting items alone leaves the cell selection as it was, and so does a paste made from
    // another page.
    if (OnSurfacePage() && Fragment.HasCells())
        FDocument.SetCellSelection(PastedCells(Fragment, Place.Column, Place.Row, scene->Width, scene->Height));
    // Missing textures or decors are reported first; the message about falling outside the scene
    // comes only when nothing was missing and still nothing was pasted.
    const QString leftOut = LeftOutText(result.MissingCells, result.MissingObjects);
    if (!leftOut.isEmpty())
        emit StatusMessage(leftOut);
    else if (!result.Pasted)
        emit StatusMessage(QStringLiteral("Rien n'est collé : le fragment tombe hors de la scène"));
}

// The sentences are written out separately because the French agreement changes with gender and
// number: 1 cell gives "non collée", 2 cells "non collées", 2 objects "non collés".
QString TClipboardCommands::LeftOutText(int Cells, int Objects)
{
    const QString cells = Counted(Cells, QStringLiteral("cellule"), QStringLiteral("cellules"));
    const QString objects = Counted(Objects, QStringLiteral("objet"), QStringLiteral("objets"));
    if (Cells > 0 && Objects > 0)
        return QStringLiteral("%1 et %2 non collés : texture ou décors absents de la bibliothèque")
            .arg(cells, objects);
    if (Cells > 0)
        return Cells == 1 ? QStringLiteral("%1 non collée : texture absente de la bibliothèque").arg(cells)
                          : QStringLiteral("%1 non collées : textures absentes de la bibliothèque").arg(cells);
    if (Objects > 0)
        return Objects == 1 ? QStringLiteral("%1 non collé : décors absent de la bibliothèque").arg(objects)
                            : QStringLiteral("%1 non collés : décors absents de la bibliothèque").arg(objects);
    return QString();
}

void TClipboardCommands::DropPreview()
{
    // Any other tool on the map is left alone, so this can be called whether or not a paste is
    // being held.
    if (FMapView.Tool() == &FPreview)
        FMapView.SetTool(FPages.CurrentPage()->Tool());
}

void TClipboardCommands::ClipboardChanged()
{
    // The answer is kept so that UpdateActions, which runs at each selection change, need not look
    // at the clipboard. It only says that a fragment is possible; ClipboardFragment can still fail
    // to read one.
    FClipboardOffers = MayHoldFragment(QGuiApplication::clipboard()->mimeData());
    UpdateActions();
}

void TClipboardCommands::UpdateActions()
{
    // The constructor connects the signals before AddMenuItems creates the items, so a call can
    // arrive while the pointers are still null.
    if (!MenuCopier)
        return;
    const bool scene = FDocument.CurrentScene() != nullptr;
    const bool surface = OnSurfacePage();
    const bool selected = scene && (surface ? !FDocument.CellSelection().Empty() : !PageItems().Empty());
    for (QAction* item : {MenuCouper, MenuCopier, MenuDupliquer})
        item->setEnabled(selected);
    // A group node of the decors page is deleted by its own rules.
    MenuSupprimer->setEnabled(selected || (scene && FPages.CurrentPage() == FPages.Page(TToolPage::Decors) &&
                                           FDocument.Selection().DecorsGroupSelected));
    for (QAction* item : {MenuColler, MenuCollerSurPlace})
        item->setEnabled(scene && FClipboardOffers);
}
