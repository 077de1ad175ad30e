// The pictures of the decors page's trees: each decors drawn small when its
// row first shows, kept until the library changes, the objects showing their
// decors', and a tooltip with the decors at full size and its depth rule.

#include <QHelpEvent>
#include <QTabWidget>
#include <QToolTip>
#include <QTreeWidget>

#include "SampleWindow.h"
#include "UnitDecors.h"
#include "panels/DecorsThumbnails.h"
#include "panels/ToolPages.h"
#include "widgets/ListControls.h"

namespace {

struct TFixture : TSampleWindow {
    TDecorsThumbnails& Thumbnails = Only<TDecorsThumbnails>(Window);
    QTreeWidget* Library = Named<QTreeWidget>(Window, "ArbreDecors");
    QTreeWidget* Objects = Named<QTreeWidget>(Window, "ArbreObjetDecors");

    void ShowDecorsPage()
    {
        Named<QTabWidget>(Window, "Onglet")->setCurrentIndex(int(TToolPage::Decors));
        Library->expandAll();
        Objects->collapseAll();
        Library->viewport()->repaint();
        Objects->viewport()->repaint();
    }
    QTreeWidgetItem* LibraryNode(const char* Code) const
    {
        return Library->findItems(QString::fromLatin1(Code), Qt::MatchExactly | Qt::MatchRecursive).value(0);
    }
};

} // namespace

class DecorsThumbnailTest : public QObject {
    Q_OBJECT

private slots:
    void madeAsRowsShow();
    void pictureFitsAndIsTransparentAround();
    void toolTipShowsTheDecors();
    void anotherLibraryRedrawsThem();
};

void DecorsThumbnailTest::madeAsRowsShow()
{
    TFixture f;
    // The page not shown yet: nothing drawn.
    QCOMPARE(f.Thumbnails.Count(), size_t(0));
    f.ShowDecorsPage();
    // The library's rows that show, each once; the object tree's groups are closed.
    const size_t shown = f.Thumbnails.Count();
    QVERIFY(shown > 0 && shown <= size_t(f.Village().DecorsLibrary->DecorsCount()));
    f.Library->viewport()->repaint();
    QCOMPARE(f.Thumbnails.Count(), shown);
    // Rows are as high as a picture, for a tree of any size.
    const QModelIndex row = f.Library->indexFromItem(f.LibraryNode("MAISON"));
    QVERIFY(f.Library->visualRect(row).height() >= TDecorsThumbnails::Side);
    QVERIFY(f.Library->uniformRowHeights());
}

void DecorsThumbnailTest::pictureFitsAndIsTransparentAround()
{
    TFixture f;
    for (int i = 0; i < f.Village().DecorsLibrary->DecorsCount(); ++i) {
        const TDecors& decors = *f.Village().DecorsLibrary->DecorsByIndex(i);
        const QImage picture = f.Thumbnails.Icon(decors).pixmap(QSize(48, 48)).toImage();
        QCOMPARE(picture.size(), QSize(48, 48));
        // Covered where the atoms are, wholly or blended at the edges of what was reduced.
        int covered = 0, clear = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x) {
                const int alpha = qAlpha(picture.pixel(x, y));
                covered += alpha > 0;
                clear += alpha == 0;
            }
        QVERIFY2(covered > 20, decors.FCode.c_str());
        QVERIFY2(clear > 0, decors.FCode.c_str());
    }
}

void DecorsThumbnailTest::toolTipShowsTheDecors()
{
    TFixture f;
    f.ShowDecorsPage();
    const QRect rect = f.Library->visualItemRect(f.LibraryNode("MAISON"));
    QHelpEvent help(QEvent::ToolTip, rect.center(), f.Library->viewport()->mapToGlobal(rect.center()));
    QCoreApplication::sendEvent(f.Library->viewport(), &help);
    const QString tip = QToolTip::text();
    QVERIFY2(tip.contains(QStringLiteral("<b>MAISON</b>")), qPrintable(tip.left(200)));
    QVERIFY(tip.contains(QStringLiteral("<img src=\"data:image/png;base64,")));
    QVERIFY(tip.contains(QStringLiteral("Profondeur : selon l'emprise")));
    QVERIFY(tip.contains(QStringLiteral("Emprise : colonnes ")));
    QToolTip::hideText();
    // A group row keeps the list's own tooltip.
    const QRect group = f.Library->visualItemRect(f.Library->topLevelItem(0));
    QHelpEvent onGroup(QEvent::ToolTip, group.center(), f.Library->viewport()->mapToGlobal(group.center()));
    QCoreApplication::sendEvent(f.Library->viewport(), &onGroup);
    QVERIFY(!QToolTip::text().contains(QStringLiteral("Profondeur")));
}

void DecorsThumbnailTest::anotherLibraryRedrawsThem()
{
    TFixture f;
    f.ShowDecorsPage();
    QVERIFY(f.Thumbnails.Count() > 0);
    WriteSampleLibrary(f.Dir.File("autre.dec"));
    f.Document.AttachDecorsLibrary(f.Village(), "autre.dec");
    // The pictures of the old library go with it; the new rows draw the new ones.
    QCOMPARE(f.Thumbnails.Count(), size_t(0));
    f.ShowDecorsPage();
    QVERIFY(f.LibraryNode("Puits"));
    QVERIFY(f.Thumbnails.Count() > 0);
    QVERIFY(f.Dialogs.AllUsed());
}

RPG_EDITOR_TEST_MAIN(DecorsThumbnailTest)
#include "DecorsThumbnailTest.moc"
