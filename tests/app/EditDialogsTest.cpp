// The edit dialogs as widgets: Valider refused while a number field is bad,
// and every caption on one line at the designed font and 25 % larger.

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ScriptedDialogs.h"
#include "UnitFenetreScenario.h"
#include "dialogs/UnitFenetreEditionAction.h"
#include "dialogs/UnitFenetreEditionBruitage.h"
#include "dialogs/UnitFenetreEditionScenario.h"
#include "dialogs/TEditDialog.h"
#include "dialogs/UnitFenetreEditionScene.h"
#include "widgets/TLabeledEdit.h"
#include "widgets/TUpDown.h"

namespace {

// Maps into the dialog's own coordinates, so that controls nested in group boxes compare directly
// with those placed on the dialog. mapTo() needs Dialog to be an ancestor of Control.
QRect InDialog(const QWidget* Control, const QWidget* Dialog)
{
    return QRect(Control->mapTo(Dialog, QPoint(0, 0)), Control->size());
}

// Whether Control is Other or one of its parents.
bool Contains(const QWidget* Control, const QWidget* Other)
{
    return Control == Other || Control->isAncestorOf(Other);
}

// What is wrong with the captions of Dialog as laid out now: a caption cut,
// wrapped, outside the dialog or over another control.
QStringList CaptionFaults(QDialog& Dialog)
{
    // Faults are gathered instead of stopping at the first, so one failed run names them all; an
    // empty list means the layout passes.
    QStringList faults;
    const QList<QWidget*> controls = Dialog.findChildren<QWidget*>();
    for (const QWidget* control : controls) {
        // isHidden() tells of the control's own flag and not of its parents', so a caption inside
        // a hidden parent is still measured.
        if (control->isHidden())
            continue;
        const auto* label = qobject_cast<const QLabel*>(control);
        const auto* box = qobject_cast<const QCheckBox*>(control);
        if (!label && !box)
            continue;
        const QString text = label ? label->text() : box->text();
        const QSize hint = control->sizeHint();
        const QRect place = InDialog(control, &Dialog);
        // The size hint is what the text needs at the current font. A caption 48x13 whose hint is
        // 60x13 is reported as "cut: 48x13 for 60x13".
        if (control->width() < hint.width() || control->height() < hint.height())
            faults << QStringLiteral("%1 cut: %2x%3 for %4x%5")
                          .arg(text)
                          .arg(control->width())
                          .arg(control->height())
                          .arg(hint.width())
                          .arg(hint.height());
        if (label && label->wordWrap())
            faults << text + " wraps";
        if (!Dialog.rect().contains(place))
            faults << text + " leaves the dialog";
        // The line of the text stays out of the group boxes it is not in.
        const QRect line(place.left(), place.center().y(), hint.width(), 1);
        for (const QGroupBox* group : Dialog.findChildren<QGroupBox*>())
            if (!group->isAncestorOf(control) && line.intersects(InDialog(group, &Dialog)))
                faults << text + " over " + group->objectName();
        // Check boxes stop here, being inputs themselves; a label lying on one is found from the
        // label's side.
        if (!label)
            continue;
        for (const QWidget* other : controls) {
            // dynamic_cast asks only for a polymorphic class, where qobject_cast would need
            // Q_OBJECT in TUpDown.
            const bool input = qobject_cast<const QLineEdit*>(other) || qobject_cast<const QAbstractButton*>(other) ||
                               dynamic_cast<const TUpDown*>(other);
            // Here the label's whole rectangle counts, blank part included, unlike the text line
            // used for group boxes. An input that holds the label as its child is no collision.
            if (input && !other->isHidden() && !Contains(other, label) && place.intersects(InDialog(other, &Dialog)))
                faults << text + " over " + other->objectName();
        }
    }
    return faults;
}

} // namespace

// QtTest runs the private slots as tests and feeds numberFieldsTakeTyping() from the slot with the
// _data suffix. Each test builds its own dialogs, so no state passes from one to the next.
class EditDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void validerWaitsForNumbers();
    void numberFieldsTakeTyping_data();
    void numberFieldsTakeTyping();
    void captionsOnOneLine();
};

// Takes one dialog through three rounds: refused, accepted, then shown again and cancelled. The
// error count staying at 1 after the first round shows that the other two raise no box.
void EditDialogsTest::validerWaitsForNumbers()
{
    // The dialog as the user has it: Valider clicked while a field is bad.
    TScriptedDialogs dialogs;
    // Declared before the dialog so that it is destroyed after it; the other way round, the parent
    // would delete a child that lives on the stack.
    QWidget owner;
    TFenetreEditionScene dialog(&owner);
    dialog.PositionX->setText(QStringLiteral("12"));
    // The only bad field: the others hold valid values, so the message and the focus must both
    // point here.
    dialog.PositionY->setText(QStringLiteral("1,5"));
    dialog.Direction->setText(QStringLiteral("2"));
    dialog.Code->setText(QStringLiteral("TOUR"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    QVERIFY(dialog.isVisible());
    // Rejected is 0, which is also the result of a dialog not yet finished; the visibility check
    // above is what tells a refusal from a close.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(dialogs.Errors, QStringList{QStringLiteral("Position Y : '1,5' n'est pas une valeur entière correcte.")});
    QCOMPARE(dialog.focusWidget(), dialog.PositionY);
    QCOMPARE(dialog.PositionY->selectedText(), QStringLiteral("1,5"));
    QCOMPARE(dialog.Code->text(), QStringLiteral("TOUR"));

    // Cancel closes it whatever the fields hold; once they check, Valider does.
    dialog.PositionY->setText(QStringLiteral("-1"));
    QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialogs.Errors.size(), 1);

    dialog.show();
    // Not a number, so Valider would refuse it; closing with no second error shows that Button2
    // skips the check.
    dialog.Direction->setText(QStringLiteral("est"));
    QTest::mouseClick(dialog.Button2, Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(dialogs.Errors.size(), 1);
    QVERIFY(dialogs.AllUsed());
}

// scene picks the dialog, field is the object name of the TUpDown, and an empty error means that
// the value must be accepted.
void EditDialogsTest::numberFieldsTakeTyping_data()
{
    QTest::addColumn<bool>("scene");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("error");
    QTest::newRow("radius") << false << "Rayon" << "20" << "";
    QTest::newRow("radius beyond 50") << false << "Rayon" << "80" << "Rayon : 80 n'est pas compris entre 0 et 50.";
    // The spaces stay in the field's text, while the position read from it is 7.
    QTest::newRow("fade") << false << "Epaisseur" << " 7 " << "";
    QTest::newRow("waiting, odd") << false << "AttenteMin" << "15" << "";
    QTest::newRow("waiting, not a number")
        << false << "AttenteMax" << "dix" << "Amplitude : 'dix' n'est pas une valeur entière correcte.";
    QTest::newRow("width") << true << "LargeurScene" << "120" << "";
    QTest::newRow("width below 5") << true << "LargeurScene" << "2" << "Largeur : 2 n'est pas compris entre 5 et 200.";
    // Has a message of its own, apart from the one for text that is not a number.
    QTest::newRow("height, empty") << true << "HauteurScene" << "" << "Hauteur : une valeur entière est attendue.";
}

void EditDialogsTest::numberFieldsTakeTyping()
{
    QFETCH(bool, scene);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, error);
    TScriptedDialogs dialogs;
    QWidget owner;
    TFenetreEditionScene sceneDialog(&owner);
    TFenetreEditionBruitage soundDialog(&owner);
    // The scene dialog checks these fields too; left without numbers they could be refused in
    // place of the field under test.
    sceneDialog.PositionX->setText(QStringLiteral("1"));
    sceneDialog.PositionY->setText(QStringLiteral("1"));
    sceneDialog.Direction->setText(QStringLiteral("0"));
    // The cast gives both branches the common base type; two sibling classes have none that the
    // conditional operator would find by itself.
    TEditDialog& dialog = scene ? static_cast<TEditDialog&>(sceneDialog) : soundDialog;
    auto* upDown = dialog.findChild<TUpDown*>(field);
    QVERIFY(upDown);
    QLineEdit* edit = upDown->Associate();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    // Typed as into any field, the old value selected first.
    edit->setFocus();
    edit->selectAll();
    // keyClicks() with an empty string sends no key and would leave the old value in place;
    // Backspace deletes the selection.
    if (typed.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, typed);
    // Checked before Valider, to show that the field lets through every character typed, letters
    // and spaces included.
    QCOMPARE(edit->text(), typed);
    QTest::mouseClick(scene ? sceneDialog.Button1 : soundDialog.Button1, Qt::LeftButton);
    if (error.isEmpty()) {
        QVERIFY(!dialog.isVisible());
        QCOMPARE(upDown->Position(), typed.trimmed().toInt());
        QVERIFY(dialogs.Errors.isEmpty());
    } else {
        // Refused as the scene dialog's positions are: the field selected, what was typed kept.
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialogs.Errors, QStringList{error});
        QCOMPARE(dialog.focusWidget(), edit);
        QCOMPARE(edit->text(), typed);
    }
    QVERIFY(dialogs.AllUsed());
}

void EditDialogsTest::captionsOnOneLine()
{
    TFenetreScenario window;
    const QFont designed = window.font();
    for (QDialog* dialog :
         std::initializer_list<QDialog*>{Named<TFenetreEditionScene>(window, "FenetreEditionScene"),
                                         Named<TFenetreEditionAction>(window, "FenetreEditionAction"),
                                         Named<TFenetreEditionBruitage>(window, "FenetreEditionBruitage"),
                                         Named<TFenetreEditionScenario>(window, "FenetreEditionScenario")}) {
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        const QSize size = dialog->size();
        QCOMPARE(CaptionFaults(*dialog), QStringList());

        // 125 %: the captions push their fields right and the dialog widens.
        QFont larger = designed;
        // Scaled from the point size, so a 8 pt font becomes 10 pt.
        larger.setPointSizeF(designed.pointSizeF() * 1.25);
        dialog->setFont(larger);
        // Layout changes after a new font arrive as posted events; measuring before they run would
        // see the old geometry.
        QCoreApplication::processEvents();
        QVERIFY2(CaptionFaults(*dialog).isEmpty(), qPrintable(CaptionFaults(*dialog).join("; ")));
        QVERIFY(dialog->width() >= size.width());

        // Back at the designed font, the designed layout.
        dialog->setFont(designed);
        QCoreApplication::processEvents();
        // Exact equality, so that switching fonts back and forth cannot leave the dialog a little
        // larger each time.
        QCOMPARE(dialog->size(), size);
        QCOMPARE(CaptionFaults(*dialog), QStringList());
        dialog->hide();
    }
}

RPG_EDITOR_TEST_MAIN(EditDialogsTest)
#include "EditDialogsTest.moc"
