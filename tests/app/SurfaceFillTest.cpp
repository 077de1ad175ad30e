// The bucket fill over a scene's cells, without a window.

#include <QStringList>
#include <QTest>

#include "TerrainPainting.h"
#include "UnitScene.h"

namespace {

// Grids as text, one string a row: "." an empty cell, "a" to "z" surfaces 1
// to 26 of group 0, "A" to "Z" surfaces 1 to 26 of group 1. Orientation bits
// are both set unless a test says otherwise.
void Paint(TObjetScene& Scene, const QStringList& Rows)
{
    // The first row sets the width, so Rows must hold at least one row and all rows must be
    // equally long.
    Scene.SetSize(uint16_t(Rows.front().size()), uint16_t(Rows.size()));
    for (int r = 0; r < Rows.size(); ++r) {
        for (int c = 0; c < Rows[r].size(); ++c) {
            // The letter's distance from the start of its alphabet gives the surface: "c" is
            // surface 3 of group 0. Anything that is neither "." nor a small letter is taken for a
            // capital.
            const char ch = Rows[r][c].toLatin1();
            if (ch == '.')
                Scene.SetCell(c, r, 0, 0, false, false);
            else if (ch >= 'a' && ch <= 'z')
                Scene.SetCell(c, r, 0, ch - 'a' + 1, true, true);
            else
                Scene.SetCell(c, r, 1, ch - 'A' + 1, true, true);
        }
    }
}

// The inverse of Paint for groups 0 and 1. Orientation is dropped, and any group other than 0
// comes out in capitals, so a test using higher groups must read the cells itself.
QStringList Grid(const TObjetScene& Scene)
{
    QStringList rows;
    for (int r = 0; r < Scene.Height; ++r) {
        QString row;
        for (int c = 0; c < Scene.Width; ++c) {
            int group = 0, surface = 0;
            bool leftToRight = false, topToBottom = false;
            Scene.GetCell(c, r, group, surface, leftToRight, topToBottom);
            // Surface 0 means empty whatever the group. Otherwise group 1, surface 3 gives 'A' + 3
            // - 1, that is "C".
            row += surface == 0 ? QLatin1Char('.') : QLatin1Char(char((group ? 'A' : 'a') + surface - 1));
        }
        rows << row;
    }
    return rows;
}

} // namespace

class SurfaceFillTest : public QObject {
    Q_OBJECT

private slots:
    void fill_data();
    void fill();
    void orientationKeptAndIgnoredByTheMatch();
    void wholeLargestScene();
};

void SurfaceFillTest::fill_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("surface");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("painted");

    // The three "a" cells from (0, 0) to (2, 2) touch at corners only. The fourth, at (3, 0), has
    // nothing but "b" around it, so it stays and the count is 3.
    const QStringList diagonal{"abba", "babb", "bbab"};
    QTest::newRow("areas touching at a corner fill together")
        << diagonal << 0 << 0 << 0 << 3 << QStringList{"cbba", "bcbb", "bbcb"} << 3;
    QTest::newRow("the same surface of another group bounds the area")
        << QStringList{"aAa", "aAa"} << 0 << 1 << 0 << 2 << QStringList{"bAa", "bAa"} << 2;
    // Starts on the "A" at (1, 0). The three "A" cells become "a"; the "a" at (0, 1) already was
    // one and is not counted.
    QTest::newRow("the same surface number of another group is repainted")
        << QStringList{"AA", "aA"} << 1 << 0 << 0 << 1 << QStringList{"aa", "aa"} << 3;
    QTest::newRow("the value already there changes nothing")
        << QStringList{"aa", "ab"} << 0 << 0 << 0 << 1 << QStringList{"aa", "ab"} << 0;
    // Four empty cells join up, (0, 0), (1, 0), (1, 1) and (2, 1), partly by corners.
    QTest::newRow("empty cells are an area")
        << QStringList{"..a", "a.."} << 0 << 0 << 0 << 2 << QStringList{"bba", "abb"} << 4;
    // In a flat run of rows, (0, 1) comes right after (2, 0). The left column holds the same
    // surface, so a spread that ran over the edge would repaint it too.
    QTest::newRow("a spread stops at the scene's edge, not on the far side")
        << QStringList{"aba", "aba"} << 2 << 1 << 1 << 3 << QStringList{"abC", "abC"} << 2;
    // From here on the call is refused: it returns 0 and the grid stays as it was. Column 4 and
    // row 3 below are the first ones past a 4 x 3 scene.
    QTest::newRow("left of the scene") << diagonal << -1 << 0 << 0 << 3 << diagonal << 0;
    QTest::newRow("right of the scene") << diagonal << 4 << 0 << 0 << 3 << diagonal << 0;
    QTest::newRow("below the scene") << diagonal << 0 << 3 << 0 << 3 << diagonal << 0;
    // A cell word has six bits for the group and eight for the surface, so 63 and 255 are the last
    // that fit.
    QTest::newRow("group 64 does not fit a cell word") << diagonal << 0 << 0 << 64 << 3 << diagonal << 0;
    QTest::newRow("surface 256 does not fit a cell word") << diagonal << 0 << 0 << 0 << 256 << diagonal << 0;
    QTest::newRow("surface 0 is no surface") << diagonal << 0 << 0 << 0 << 0 << diagonal << 0;
    QTest::newRow("no group") << diagonal << 0 << 0 << -1 << 3 << diagonal << 0;
}

void SurfaceFillTest::fill()
{
    QFETCH(QStringList, before);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(int, group);
    QFETCH(int, surface);
    QFETCH(QStringList, after);
    QFETCH(int, painted);

    TObjetScenario scenario;
    // The scene belongs to the scenario, which therefore has to stay alive as long as the
    // reference is used.
    TObjetScene& scene = *scenario.AddScene("S", "");
    Paint(scene, before);
    QCOMPARE(FillArea(scene, col, row, group, surface), painted);
    QCOMPARE(Grid(scene), after);
}

void SurfaceFillTest::orientationKeptAndIgnoredByTheMatch()
{
    TObjetScenario scenario;
    TObjetScene& scene = *scenario.AddScene("S", "");
    Paint(scene, {"aaa", "aba", "aaa"});
    // Every cell of the area in another orientation.
    for (int i = 0; i < 9; ++i)
        if (i != 4)
            scene.SetCell(i % 3, i / 3, 0, 1, i % 2 == 0, i % 3 == 0);
    // Started from a corner with a group and surface found nowhere in the scene: the 8 cells
    // around the middle are painted. Their indexes give all four orientation pairs, such as 1
    // (neither bit) and 2 (left to right only).
    QCOMPARE(FillArea(scene, 2, 2, 5, 7), 8);
    for (int i = 0; i < 9; ++i) {
        if (i == 4)
            continue;
        int group = 0, surface = 0;
        bool leftToRight = false, topToBottom = false;
        scene.GetCell(i % 3, i / 3, group, surface, leftToRight, topToBottom);
        QCOMPARE(group, 5);
        QCOMPARE(surface, 7);
        QCOMPARE(leftToRight, i % 2 == 0);
        QCOMPARE(topToBottom, i % 3 == 0);
    }
    // The middle cell is untouched: both orientation bits (0xC000), group 0, surface 2.
    QCOMPARE(scene.CellWord(1, 1), uint16_t(0xC002));
}

void SurfaceFillTest::wholeLargestScene()
{
    TObjetScenario scenario;
    TObjetScene& scene = *scenario.AddScene("S", "");
    // Nothing is painted, so all 40000 cells form a single empty area.
    scene.SetSize(200, 200);
    // Filled from the middle, so that the pending cells pile up in every direction.
    QCOMPARE(FillArea(scene, 100, 100, 63, 255), 200 * 200);
    // 63 << 8 | 255 is 0x3FFF, every group and surface bit set. The orientation bits stay clear,
    // as they were in the empty cells.
    for (uint16_t word : scene.Cells)
        QCOMPARE(word, uint16_t(63 << 8 | 255));
    // A second fill with the same value finds it already there and reports 0 cells.
    QCOMPARE(FillArea(scene, 0, 199, 63, 255), 0);
}

// The fill works on the scene's data alone, so no application object is needed.
QTEST_APPLESS_MAIN(SurfaceFillTest)
#include "SurfaceFillTest.moc"
