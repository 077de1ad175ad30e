#pragma once
// The pictures of a library's decors in the decors page's trees: each decors
// drawn small (its atoms' first frames, reduced as the zoomed-out map
// reduces them, fit in 48 x 48) when a row first shows it, kept until the
// current scene's library is loaded again or another scene becomes current;
// and a tooltip with the decors at full size, its code, depth mode and
// footprint. A tree shows them through a TThumbnailDelegate.

#include <QIcon>
#include <QObject>
#include <QStyledItemDelegate>
#include <functional>
#include <unordered_map>

#include "TReducedFrames.h"

class QAbstractItemView;
class TDecors;
class TScenarioDocument;

class TDecorsThumbnails : public QObject {
    Q_OBJECT

public:
    // The side of the square a picture fits in, in pixels.
    static constexpr int Side = 48;
    // The side of the full-size picture of a tooltip, at most; a larger
    // decors shows reduced.
    static constexpr int ToolTipSide = 256;

    explicit TDecorsThumbnails(TScenarioDocument& Document, QObject* Parent = nullptr);

    // The picture of Decors, made on first use: transparent where no atom
    // covers it. A decors of no sprite has an empty icon.
    const QIcon& Icon(const TDecors& Decors);
    // The tooltip of a decors' row, rich text: the picture at full size, the
    // code, the depth mode and the footprint.
    QString ToolTip(const TDecors& Decors);
    // Forgets every picture (the library they were drawn from goes).
    void Clear();
    size_t Count() const { return FIcons.size(); }

signals:
    // The pictures were forgotten: the trees showing them repaint.
    void Cleared();

private:
    TReducedFrames FFrames;
    std::unordered_map<const TDecors*, QIcon> FIcons;
};

// The delegate of a tree whose item nodes show a decors: the node's decors
// picture in place of its icon, and its tooltip. DecorsOf gives the decors
// of a node's data, or nullptr (a node then keeps its own icon).
class TThumbnailDelegate : public QStyledItemDelegate {
public:
    using TDecorsOf = std::function<const TDecors*(const void* NodeData)>;

    explicit TThumbnailDelegate(QObject* Parent = nullptr);
    // Shows the pictures of Thumbnails in View (which takes this delegate).
    void ShowThumbnails(TDecorsThumbnails* Thumbnails, QAbstractItemView* View, TDecorsOf DecorsOf);

    bool helpEvent(QHelpEvent* Event, QAbstractItemView* View, const QStyleOptionViewItem& Option,
                   const QModelIndex& Index) override;
    // Every row as high as a picture: the trees' rows are all of one height.
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override;

private:
    const TDecors* DecorsAt(const QModelIndex& Index) const;

    TDecorsThumbnails* FThumbnails = nullptr;
    TDecorsOf FDecorsOf;
};
