// The surface page: groups and surfaces chosen in the lists, the four
// orientation buttons and their glyphs, the pencil, the bucket, the pipette
// and the right button, driven through the lists, the buttons and mouse
// presses on the map.

#include <QCheckBox>
#include <QFrame>
#include <QImage>
#include <QListWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include "AssetEncoders.h"
#include "DecorsFileWriter.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "UnitDecors.h"
#include "UnitFenetreScenario.h"
#include "UnitScene.h"
#include "document/TScenarioDocument.h"
#include "map/MapView.h"
#include "panels/ScenePanel.h"
#include "panels/SurfacePage.h"
#include "widgets/ListControls.h"
#include "widgets/TZone.h"

namespace {

QString Q(const std::string& Text)
{
    return QString::fromStdString(Text);
}

// Frame f of "Quartiers" has four quarters of colours 4f + 1 (top left),
// 4f + 2 (top right), 4f + 3 (bottom left) and 4f + 4 (bottom right).
const TRgbColor QuarterColors[8] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},  {255, 255, 0},
                                    {255, 0, 255}, {0, 255, 255}, {128, 64, 0}, {64, 0, 128}};
enum TQuarter { TopLeft, TopRight, BottomLeft, BottomRight };
// The quarters of a frame in the order top left, top right, bottom left,
// bottom right of where they show.
using TQuarterOrder = std::array<int, 4>;

uint16_t To565(uint8_t R, uint8_t G, uint8_t B)
{
    return uint16_t((R >> 3) << 11 | (G >> 2) << 5 | (B >> 3));
}

uint16_t To565(QRgb Color)
{
    return To565(uint8_t(qRed(Color)), uint8_t(qGreen(Color)), uint8_t(qBlue(Color)));
}

uint16_t QuarterColor(int Frame, int Quarter)
{
    const TRgbColor& c = QuarterColors[Frame * 4 + Quarter];
    return To565(c.R, c.G, c.B);
}

TPaletteSource QuarterPalette()
{
    TPaletteSource palette;
    palette.ColorCount = 8;
    palette.Colors.assign(std::begin(QuarterColors), std::end(QuarterColors));
    return palette;
}

TTextureSource Texture(const std::string& Name, int Width, int Height, int Frames)
{
    TTextureSource texture;
    texture.Name = Name;
    texture.Width = Width;
    texture.Height = Height;
    texture.Frames = Frames;
    texture.Palette = QuarterPalette();
    texture.Pixels.assign(size_t(Width) * Height * Frames, 1);
    return texture;
}

// "Quartiers" (142 x 72, 2 frames of four coloured quarters) and "Sable"
// (100 x 50, 2 flat frames).
void WriteQuarterLibrary(const std::string& FileName)
{
    TTextureSource quarters = Texture("Quartiers", 142, 72, 2);
    for (int f = 0; f < 2; ++f)
        for (int y = 0; y < 72; ++y)
            for (int x = 0; x < 142; ++x)
                quarters.Pixels[size_t(f) * 142 * 72 + y * 142 + x] =
                    uint8_t(4 * f + (y < 36 ? 1 : 3) + (x < 71 ? 0 : 1));
    TTextureSource sand = Texture("Sable", 100, 50, 2);
    std::fill(sand.Pixels.begin() + 5000, sand.Pixels.end(), 2);
    TDecorsLibrarySource library;
    library.TextureBlocks = {EncodeTextureBlock(quarters), EncodeTextureBlock(sand)};
    if (!WriteDecorsFile(FileName, library))
        throw std::runtime_error("cannot write " + FileName);
}

// 65 small textures; the first has 256 frames.
void WriteWideLibrary(const std::string& FileName)
{
    TDecorsLibrarySource library;
    library.TextureBlocks.push_back(EncodeTextureBlock(Texture("T0", 4, 2, 256)));
    for (int i = 1; i < 65; ++i) {
        std::string name = std::to_string(i);
        name.insert(name.begin(), 'T');
        library.TextureBlocks.push_back(EncodeTextureBlock(Texture(name, 4, 2, 1)));
    }
    if (!WriteDecorsFile(FileName, library))
        throw std::runtime_error("cannot write " + FileName);
}

// A shown window in a fresh folder, with its one 6 x 5 scene of empty cells
// current on the surface page; nothing is modified at the start.
struct TFixture {
    TScratchDir Dir;
    TWorkingFolder Cwd{Q(Dir.Path().string())};
    TScriptedDialogs Dialogs;
    TFenetreScenario Window;
    // The window's parts the tests use, found by name.
    QCheckBox* FlipH = Named<QCheckBox>(Window, "FlipH");
    QCheckBox* FlipV = Named<QCheckBox>(Window, "FlipV");
    QToolButton* IconeCrayon = Named<QToolButton>(Window, "IconeCrayon");
    QToolButton* IconePeindre = Named<QToolButton>(Window, "IconePeindre");
    QToolButton* IconePipette = Named<QToolButton>(Window, "IconePipette");
    QListWidget* ListeGroupeSurface = Named<QListWidget>(Window, "ListeGroupeSurface");
    TListView* ListeScene = Named<TListView>(Window, "ListeScene");
    QListWidget* ListeSurface = Named<QListWidget>(Window, "ListeSurface");
    QFrame* PanelTexture = Named<QFrame>(Window, "PanelTexture");
    QToolButton* SB1 = Named<QToolButton>(Window, "SB1");
    QToolButton* SB2 = Named<QToolButton>(Window, "SB2");
    QToolButton* SB3 = Named<QToolButton>(Window, "SB3");
    TSurfacePage& SurfacePage = Only<TSurfacePage>(Window);
    TObjetScene* Scene = nullptr;

    explicit TFixture(void (*WriteLibrary)(const std::string&) = WriteQuarterLibrary)
    {
        WriteLibrary(Dir.File("terrain.dec"));
        Scene = AddScene("S");
        Window.resize(1200, 800);
        Window.show();
        Window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Window));
        Select(0);
        Window.Document().Scenario().Modified = false;
        Scene->Modified = false;
    }

    TObjetScene* AddScene(const std::string& Code)
    {
        TObjetScene* scene = Window.Document().Scenario().AddScene(Code, "");
        scene->SetSize(6, 5);
        scene->DecorsFile = "terrain.dec";
        Only<TScenePanel>(Window).FillSceneItem(new QTreeWidgetItem(ListeScene), scene);
        return scene;
    }

    void Select(int SceneIndex)
    {
        ListeScene->setCurrentItem(ListeScene->topLevelItem(SceneIndex));
        Only<TScenePanel>(Window).ListeSceneClick();
        QCoreApplication::processEvents();
    }

    void ClickItem(QListWidget* List, int Row)
    {
        QListWidgetItem* item = List->item(Row);
        QVERIFY(item);
        List->scrollToItem(item);
        QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, List->visualItemRect(item).center());
    }
    void ClickGroup(int Row) { ClickItem(ListeGroupeSurface, Row); }
    void ClickSurface(int Row) { ClickItem(ListeSurface, Row); }

    // A press and release on terrain cell (Col, Row) of the unscrolled map.
    void ClickCell(Qt::MouseButton Button, int Col, int Row)
    {
        QTest::mouseClick(Named<TZone>(Window, "Zone"), Button, {}, QPoint(Col * 142 + 71, Row * 72 + 36));
    }

    uint16_t Word(int Col, int Row) const { return Scene->CellWord(Col, Row); }
    bool Modified() const { return Window.Document().Scenario().IsModified(); }

    // The 5-6-5 colours of the four quarters of cell (Col, Row) on the map.
    std::array<uint16_t, 4> CellQuarters(int Col, int Row)
    {
        Only<TMapView>(Window).FMapBuffer.Render(*Scene, 0, 0);
        const TBitmap& buffer = Only<TMapView>(Window).FMapBuffer.Bitmap;
        const int x = Col * 142;
        const int y = Row * 72;
        return {uint16_t(buffer.Pixel(x + 30, y + 15)), uint16_t(buffer.Pixel(x + 110, y + 15)),
                uint16_t(buffer.Pixel(x + 30, y + 55)), uint16_t(buffer.Pixel(x + 110, y + 55))};
    }
};

// The colours of frame Frame's quarters, in the order they show for an orientation.
std::array<uint16_t, 4> Quarters(int Frame, const TQuarterOrder& Order)
{
    return {QuarterColor(Frame, Order[0]), QuarterColor(Frame, Order[1]), QuarterColor(Frame, Order[2]),
            QuarterColor(Frame, Order[3])};
}

// Where the quarters of the frame show in each orientation.
const TQuarterOrder AsStored{TopLeft, TopRight, BottomLeft, BottomRight};
const TQuarterOrder Mirrored{TopRight, TopLeft, BottomRight, BottomLeft};
const TQuarterOrder HalfTurn{BottomRight, BottomLeft, TopRight, TopLeft};
const TQuarterOrder UpsideDown{BottomLeft, BottomRight, TopLeft, TopRight};

} // namespace

class SurfacePageTest : public QObject {
    Q_OBJECT

private slots:
    void groupListsItsSurfaces();
    void surfaceItemsFollowTheTextureSize();
    void orientations_data();
    void orientations();
    void buttonGlyphs();
    void keyboardMovesTheSelection();
    void otherGroupKeepsTheSurfaceNumber();
    void bucketOnEmptyCellsTurnsThemHalfRound();
    void pipetteOnPaintedCell();
    void pipetteOnEmptyCell();
    void pipetteOnCellOfMissingGroup();
    void rightButtonEmptiesACell();
    void nothingChosenPaintsNothing();
    void selectionBeyondACellWord();
    void newCurrentSceneResetsTheSelection();
};

void SurfacePageTest::groupListsItsSurfaces()
{
    TFixture f;
    QCOMPARE(f.ListeGroupeSurface->count(), 2);
    QCOMPARE(f.ListeGroupeSurface->item(0)->text(), QStringLiteral("Quartiers"));
    QVERIFY(f.PanelTexture->isHidden());

    f.ClickGroup(0);
    QCOMPARE(f.SurfacePage.Choice().Group(), 0);
    QCOMPARE(f.SurfacePage.Choice().Surface(), -1);
    QCOMPARE(f.ListeSurface->count(), 2);
    QCOMPARE(f.SurfacePage.FSurfaceStrip.Width(), 71);
    QCOMPARE(f.SurfacePage.FSurfaceStrip.Height(), 72);
    QVERIFY(f.PanelTexture->isHidden());

    // Each item shows its surface at half size from (20, 4), as stored.
    QCoreApplication::processEvents();
    const QImage list = f.ListeSurface->viewport()->grab().toImage();
    for (int i = 0; i < 2; ++i) {
        const QRect item = f.ListeSurface->visualItemRect(f.ListeSurface->item(i));
        QCOMPARE(item.height(), 44);
        const QPoint at = item.topLeft() + QPoint(20, 4);
        QCOMPARE(To565(list.pixel(at + QPoint(10, 5))), QuarterColor(i, TopLeft));
        QCOMPARE(To565(list.pixel(at + QPoint(60, 5))), QuarterColor(i, TopRight));
        QCOMPARE(To565(list.pixel(at + QPoint(10, 30))), QuarterColor(i, BottomLeft));
        QCOMPARE(To565(list.pixel(at + QPoint(60, 30))), QuarterColor(i, BottomRight));
    }

    f.ClickSurface(1);
    QCOMPARE(f.SurfacePage.Choice().Surface(), 2);
    QVERIFY(f.PanelTexture->isVisible());
    // The group already chosen again: nothing is rebuilt, the panel stays.
    f.ClickGroup(0);
    QCOMPARE(f.SurfacePage.Choice().Surface(), 2);
    QVERIFY(f.PanelTexture->isVisible());
    QCOMPARE(f.ListeSurface->currentRow(), 1);
}

void SurfacePageTest::surfaceItemsFollowTheTextureSize()
{
    TFixture f;
    f.ClickGroup(1);
    QCOMPARE(f.SurfacePage.FSurfaceStrip.Width(), 50);
    QCOMPARE(f.SurfacePage.FSurfaceStrip.Height(), 2 * 25);
    QCoreApplication::processEvents();
    const QImage list = f.ListeSurface->viewport()->grab().toImage();
    for (int i = 0; i < 2; ++i) {
        const QRect item = f.ListeSurface->visualItemRect(f.ListeSurface->item(i));
        QCOMPARE(item.height(), 25 + 8);
        // Frame 0 is colour 1, frame 1 colour 2, over the whole half-size block.
        for (const QPoint& p : {QPoint(0, 0), QPoint(49, 23)})
            QCOMPARE(To565(list.pixel(item.topLeft() + QPoint(20, 4) + p)), QuarterColor(0, i));
    }
}

void SurfacePageTest::orientations_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("leftToRight");
    QTest::addColumn<bool>("topToBottom");
    QTest::addColumn<TQuarterOrder>("shown");
    QTest::newRow("SB1") << "SB1" << true << true << AsStored;
    QTest::newRow("SB2") << "SB2" << false << true << Mirrored;
    QTest::newRow("SB3") << "SB3" << false << false << HalfTurn;
    QTest::newRow("SB4") << "SB4" << true << false << UpsideDown;
}

void SurfacePageTest::orientations()
{
    QFETCH(QString, button);
    QFETCH(bool, leftToRight);
    QFETCH(bool, topToBottom);
    QFETCH(TQuarterOrder, shown);

    TFixture f;
    f.ClickGroup(0);
    f.ClickSurface(1);
    // Another orientation first, so that the click below has to change it.
    QTest::mouseClick(button == "SB1" ? f.SB3 : f.SB1, Qt::LeftButton);
    QTest::mouseClick(f.PanelTexture->findChild<QToolButton*>(button), Qt::LeftButton);
    QCOMPARE(f.FlipH->isChecked(), leftToRight);
    QCOMPARE(f.FlipV->isChecked(), topToBottom);

    f.ClickCell(Qt::LeftButton, 1, 2);
    QCOMPARE(f.Word(1, 2), uint16_t((leftToRight ? 0x8000 : 0) | (topToBottom ? 0x4000 : 0) | 2));
    QVERIFY(f.Modified());
    QCOMPARE(f.CellQuarters(1, 2), Quarters(1, shown));

    // Choosing a surface again returns to the texture's own orientation.
    f.ClickSurface(0);
    QVERIFY(f.SB1->isChecked());
    QVERIFY(f.FlipH->isChecked() && f.FlipV->isChecked());
}

void SurfacePageTest::buttonGlyphs()
{
    TFixture f;
    TFenetreScenario& w = f.Window;
    f.ClickGroup(0);
    f.ClickSurface(0);
    const struct {
        QToolButton* Button;
        TQuarterOrder Shown;
    } cases[] = {{f.SB1, AsStored}, {f.SB2, Mirrored}, {f.SB3, HalfTurn}, {Named<QToolButton>(w, "SB4"), UpsideDown}};
    for (const auto& c : cases) {
        const QImage glyph = c.Button->icon().pixmap(71, 36).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(glyph.size(), QSize(71, 36));
        const std::array<uint16_t, 4> quarters{To565(glyph.pixel(17, 9)), To565(glyph.pixel(53, 9)),
                                               To565(glyph.pixel(17, 27)), To565(glyph.pixel(53, 27))};
        QCOMPARE(quarters, Quarters(0, c.Shown));
        // The bottom-left pixel names the transparent colour.
        QCOMPARE(qAlpha(glyph.pixel(0, 35)), 0);
        QCOMPARE(qAlpha(glyph.pixel(1, 35)), 255);
    }
}

void SurfacePageTest::keyboardMovesTheSelection()
{
    TFixture f;
    f.ClickGroup(0);
    QTest::keyClick(f.ListeGroupeSurface, Qt::Key_Down);
    QCOMPARE(f.SurfacePage.Choice().Group(), 1);
    QCOMPARE(f.SurfacePage.FSurfaceStrip.Width(), 50);
    f.ClickSurface(0);
    QTest::keyClick(f.ListeSurface, Qt::Key_Down);
    QCOMPARE(f.SurfacePage.Choice().Surface(), 2);
    QVERIFY(f.PanelTexture->isVisible());
}

void SurfacePageTest::otherGroupKeepsTheSurfaceNumber()
{
    TFixture f;
    f.ClickGroup(0);
    f.ClickSurface(1);
    QTest::mouseClick(f.SB2, Qt::LeftButton);
    f.ClickGroup(1);
    QVERIFY(f.PanelTexture->isHidden());
    QCOMPARE(f.SurfacePage.Choice().Surface(), 2);
    // The pencil paints the new group with the old number and orientation.
    f.ClickCell(Qt::LeftButton, 0, 0);
    QCOMPARE(f.Word(0, 0), uint16_t(0x4000 | 1 << 8 | 2));
}

void SurfacePageTest::bucketOnEmptyCellsTurnsThemHalfRound()
{
    TFixture f;
    // A wall of Quartiers 1 down column 2; the area left of it is empty.
    for (int r = 0; r < 5; ++r)
        f.Scene->SetCell(2, r, 0, 1, true, true);
    f.ClickGroup(0);
    f.ClickSurface(1);
    QTest::mouseClick(f.IconePeindre, Qt::LeftButton);
    f.ClickCell(Qt::LeftButton, 1, 3);
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 6; ++c) {
            const uint16_t expected = c < 2 ? 2 : c == 2 ? 0xC001 : 0;
            QCOMPARE(f.Word(c, r), expected);
        }
    }
    QVERIFY(f.Modified());
    QCOMPARE(f.CellQuarters(0, 0), Quarters(1, HalfTurn));
    QVERIFY(f.IconePeindre->isChecked());
}

void SurfacePageTest::pipetteOnPaintedCell()
{
    TFixture f;
    TFenetreScenario& w = f.Window;
    f.Scene->SetCell(3, 1, 0, 2, true, false); // painted with SB4
    f.ClickGroup(1);
    f.ClickSurface(0);
    QTest::mouseClick(f.SB2, Qt::LeftButton);
    QTest::mouseClick(f.IconePipette, Qt::LeftButton);

    f.ClickCell(Qt::LeftButton, 3, 1);
    QCOMPARE(f.SurfacePage.Choice().Group(), 0);
    QCOMPARE(f.ListeGroupeSurface->currentRow(), 0);
    QCOMPARE(f.SurfacePage.Choice().Surface(), 2);
    QCOMPARE(f.ListeSurface->currentRow(), 1);
    QVERIFY(Named<QToolButton>(w, "SB4")->isChecked());
    QVERIFY(f.FlipH->isChecked());
    QVERIFY(!f.FlipV->isChecked());
    QVERIFY(f.IconeCrayon->isChecked());
    QVERIFY(f.PanelTexture->isVisible());
    QCOMPARE(f.Word(3, 1), uint16_t(0x8000 | 2));

    // The pencil now paints what was picked.
    f.ClickCell(Qt::LeftButton, 0, 0);
    QCOMPARE(f.Word(0, 0), uint16_t(0x8000 | 2));
}

void SurfacePageTest::pipetteOnEmptyCell()
{
    TFixture f;
    f.ClickGroup(1);
    f.ClickSurface(1);
    QTest::mouseClick(f.IconePipette, Qt::LeftButton);
    f.ClickCell(Qt::LeftButton, 0, 0);
    QCOMPARE(f.SurfacePage.Choice().Group(), 0);
    QCOMPARE(f.SurfacePage.Choice().Surface(), 0);
    QVERIFY(!f.ListeSurface->currentItem());
    QVERIFY(f.ListeSurface->selectedItems().isEmpty());
    QVERIFY(f.PanelTexture->isHidden());
    QVERIFY(f.IconeCrayon->isChecked());
    QVERIFY(!f.Modified());
    f.ClickCell(Qt::LeftButton, 1, 0);
    QCOMPARE(f.Word(1, 0), uint16_t(0));
    QVERIFY(!f.Modified());
}

void SurfacePageTest::pipetteOnCellOfMissingGroup()
{
    TFixture f;
    f.Scene->SetCell(0, 0, 5, 1, true, true);
    f.Scene->SetCell(1, 0, 0, 9, true, true); // a surface Quartiers lacks
    f.ClickGroup(1);
    f.ClickSurface(1);
    QTest::mouseClick(f.IconePipette, Qt::LeftButton);

    f.ClickCell(Qt::LeftButton, 0, 0);
    QCOMPARE(f.SurfacePage.Choice().Group(), 1);
    QCOMPARE(f.SurfacePage.Choice().Surface(), 2);
    QVERIFY(f.IconePipette->isChecked());
    QCOMPARE(f.Word(0, 0), uint16_t(0xC000 | 5 << 8 | 1));

    f.ClickCell(Qt::LeftButton, 1, 0);
    QCOMPARE(f.SurfacePage.Choice().Group(), 0);
    QCOMPARE(f.SurfacePage.Choice().Surface(), 0);
    QCOMPARE(f.Word(1, 0), uint16_t(0xC000 | 9));
    QVERIFY(!f.Modified());
}

void SurfacePageTest::rightButtonEmptiesACell()
{
    TFixture f;
    f.Scene->SetCell(2, 2, 1, 2, true, false);
    // An empty cell: nothing changes, nothing to save.
    f.ClickCell(Qt::RightButton, 1, 1);
    QVERIFY(!f.Modified());
    // No group or surface is needed to empty a cell; the page's tool does not matter.
    QTest::mouseClick(f.IconePeindre, Qt::LeftButton);
    f.ClickCell(Qt::RightButton, 2, 2);
    QCOMPARE(f.Word(2, 2), uint16_t(0));
    QVERIFY(f.Modified());
}

void SurfacePageTest::nothingChosenPaintsNothing()
{
    TFixture f;
    for (QToolButton* tool : {f.IconeCrayon, f.IconePeindre}) {
        QTest::mouseClick(tool, Qt::LeftButton);
        f.ClickCell(Qt::LeftButton, 1, 1);
        QCOMPARE(f.Word(1, 1), uint16_t(0));
        QVERIFY(!f.Modified());
    }
    // A group without a surface.
    f.ClickGroup(0);
    f.ClickCell(Qt::LeftButton, 1, 1);
    QCOMPARE(f.Word(1, 1), uint16_t(0));
    QVERIFY(!f.Modified());
}

void SurfacePageTest::selectionBeyondACellWord()
{
    TFixture f(WriteWideLibrary);
    TFenetreScenario& w = f.Window;
    QCOMPARE(f.ListeGroupeSurface->count(), 65);
    const struct {
        int Group, Row;
        uint16_t Word;
    } cases[] = {{0, 255, 0}, {64, 0, 0}, {0, 254, 0xC000 | 255}, {63, 0, 0xC000 | 63 << 8 | 1}};
    for (const auto& c : cases) {
        for (QToolButton* tool : {f.IconeCrayon, f.IconePeindre}) {
            f.Scene->SetCell(0, 0, 0, 0, false, false);
            w.Document().Scenario().Modified = false;
            f.ListeGroupeSurface->setCurrentRow(c.Group);
            f.SurfacePage.ListeGroupeSurfaceClick();
            f.ListeSurface->setCurrentRow(c.Row);
            f.SurfacePage.ListeSurfaceClick();
            tool->setChecked(true);
            f.ClickCell(Qt::LeftButton, 0, 0);
            // The bucket keeps the empty cell's orientation.
            const uint16_t expected = tool == f.IconePeindre ? uint16_t(c.Word & 0x3FFF) : c.Word;
            QCOMPARE(f.Word(0, 0), expected);
            QCOMPARE(f.Modified(), c.Word != 0);
        }
    }
}

void SurfacePageTest::newCurrentSceneResetsTheSelection()
{
    TFixture f;
    TFenetreScenario& w = f.Window;
    f.AddScene("T");
    f.ClickGroup(0);
    f.ClickSurface(0);
    QTest::mouseClick(f.SB3, Qt::LeftButton);
    QTest::mouseClick(f.IconePeindre, Qt::LeftButton);

    f.Select(1);
    QCOMPARE(f.SurfacePage.Choice().Group(), -1);
    QCOMPARE(f.SurfacePage.Choice().Surface(), -1);
    QVERIFY(f.PanelTexture->isHidden());
    QCOMPARE(f.ListeSurface->count(), 0);
    // The tool and the orientation stay.
    QVERIFY(f.IconePeindre->isChecked());
    QVERIFY(!f.FlipH->isChecked() && !f.FlipV->isChecked());
    f.ClickCell(Qt::LeftButton, 0, 0);
    QCOMPARE(w.Document().CurrentScene()->CellWord(0, 0), uint16_t(0));
}

RPG_EDITOR_TEST_MAIN(SurfacePageTest)
#include "SurfacePageTest.moc"
