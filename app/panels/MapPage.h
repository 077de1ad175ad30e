#pragma once
// A tool page of the window: a page that builds its own widgets, gives the
// map the tool that works while it shows (and says when it switches to
// another), and selects, deselects and deletes what it selects: from the
// "&Edition" menu, with Escape over the map, with Delete in its list or over
// the map.

#include <QWidget>

class TMapTool;

class TMapPage : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    // The tool the map hands its mouse to while the page shows.
    virtual TMapTool* Tool() = 0;
    // The list that a press on the map gives the focus to, whose keys then
    // act on the map while the pointer stays over it; none by default.
    virtual QWidget* ItemList() { return nullptr; }
    // What the mouse does on the map and in the page's lists, for the
    // status bar while the pointer is over the map and for the page's tab.
    virtual QString MapHint() const = 0;
    // Every widget of the page whose keys act on the map while the pointer
    // is over it: the item list by default.
    virtual QList<QWidget*> MapKeyWidgets()
    {
        QWidget* list = ItemList();
        return list ? QList<QWidget*>{list} : QList<QWidget*>{};
    }
    // Gives the filter field of the page's list the focus (Ctrl+F); false
    // for a page without one.
    virtual bool FocusFilter() { return false; }
    // Deletes what the page has selected, as Delete in its list does.
    virtual void DeleteSelected() {}
    // "Tout sélectionner" and "Désélectionner": everything the page selects
    // in the current scene, and nothing; neither by default.
    virtual void SelectAll() {}
    virtual void ClearSelection() {}
    // What the page's tool holds in hand, for the status bar (the stamp of
    // the surface page); empty when nothing.
    virtual QString HandText() const { return {}; }

signals:
    // What HandText tells changed.
    void HandChanged();
    // The page's tool is Tool from now on: the map hands it the mouse.
    void ToolChanged(TMapTool* Tool);
    // Why a command of the page did nothing, for the status bar.
    void StatusMessage(const QString& Text);
};
