#pragma once
// The Delete key on a group node of a tree of items, which the decors object
// tree and the sound tree take alike: the script their tests share.

#include <QAction>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>
#include <functional>

#include "ScriptedDialogs.h"
#include "UnitFenetreScenario.h"
#include "document/TScenarioDocument.h"

// A group node of Tree, the nodes of its items in the tree's order, what the
// status bar says when the node stays for them, how many items the scene
// holds, and what else the test checks once the deletion is undone.
struct TGroupNodeCase {
    QTreeWidget* Tree = nullptr;
    QString Group;
    QStringList Members;
    QString KeptMessage;
    std::function<int()> ItemCount;
    std::function<void()> Undone;
};

// With its items, the group node stays, nothing is recorded and the status
// bar says why. Its items deleted, the node goes as a step of its own,
// leaving nothing selected; undone, it comes back empty, then with its items
// in it (the nodes put back last), and redone it goes again.
inline void CheckGroupNodeDeletion(TFenetreScenario& Window, const TGroupNodeCase& Case)
{
    TScenarioDocument& d = Window.Document();
    QTreeWidget* tree = Case.Tree;
    auto node = [tree](const QString& Text) -> QTreeWidgetItem* {
        const auto found = tree->findItems(Text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    };
    auto children = [&] {
        QStringList texts;
        for (int i = 0; node(Case.Group) && i < node(Case.Group)->childCount(); ++i)
            texts << node(Case.Group)->child(i)->text(0);
        return texts;
    };
    auto sorted = [](QStringList Texts) {
        Texts.sort();
        return Texts;
    };
    auto pressDelete = [&](const QString& Text) {
        tree->setCurrentItem(node(Text));
        QTest::keyClick(tree, Qt::Key_Delete);
    };
    tree->setFocus();
    const int items = Case.ItemCount();
    const int steps = d.History().count();

    pressDelete(Case.Group);
    QVERIFY(node(Case.Group));
    QCOMPARE(children(), Case.Members);
    QCOMPARE(d.History().count(), steps);
    QCOMPARE(Case.ItemCount(), items);
    QCOMPARE(Named<QStatusBar>(Window, "StatusBar")->currentMessage(), Case.KeptMessage);

    for (const QString& member : Case.Members)
        pressDelete(member);
    QVERIFY(node(Case.Group));
    QVERIFY(children().isEmpty());
    pressDelete(Case.Group);
    QVERIFY(!node(Case.Group));
    QVERIFY(tree->selectedItems().isEmpty());
    QVERIFY(!d.Selection().DecorsObject() && !d.Selection().DecorsGroupSelected && !d.Selection().Sound());
    QCOMPARE(d.UndoText(), QStringLiteral("Suppression d'un groupe"));
    QCOMPARE(d.History().count(), steps + int(Case.Members.size()) + 1);
    QCOMPARE(Case.ItemCount(), items - int(Case.Members.size()));

    // Undone: the empty node first, then its items in it.
    Named<QAction>(Window, "MenuAnnuler")->trigger();
    QVERIFY(node(Case.Group));
    QVERIFY(children().isEmpty());
    for (int i = 0; i < Case.Members.size(); ++i)
        Named<QAction>(Window, "MenuAnnuler")->trigger();
    QVERIFY(node(Case.Group));
    QCOMPARE(sorted(children()), sorted(Case.Members));
    QCOMPARE(Case.ItemCount(), items);
    Case.Undone();
    if (QTest::currentTestFailed())
        return;
    for (int i = 0; i <= Case.Members.size(); ++i)
        Named<QAction>(Window, "MenuRetablir")->trigger();
    QVERIFY(!node(Case.Group));
    QCOMPARE(Case.ItemCount(), items - int(Case.Members.size()));
}
