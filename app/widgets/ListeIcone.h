#pragma once
// The seven 16 x 16 images of the window's image list, drawn by the program:
// 0 an open yellow folder, 1 a floppy disk, 2 two running red figures, 3 a
// window with a grid, 4 a stack of yellow folders, 5 a red arrow pointing
// right, 6 a closed yellow folder.

#include <QIcon>
#include <QPixmap>
#include <array>

class TListeIcone {
public:
    static constexpr int Count = 7;
    static constexpr int Size = 16;

    TListeIcone();

    const QPixmap& Image(int Index) const { return FImages.at(size_t(Index)); }
    QIcon Icon(int Index) const { return QIcon(Image(Index)); }
    // Tree images: a group shows image 4 in both states, an item image 6,
    // and image 0 while it is selected.
    QIcon GroupIcon() const;
    QIcon ItemIcon() const;

    // Glyphs of the terrain tools and toggles of the surface page and of the
    // history commands of the toolbar, 16 x 16.
    enum TToolGlyph {
        tgPencil,
        tgBucket,
        tgPipette,
        tgUndo,
        tgRedo,
        tgSelection,
        tgRectangle,
        tgRandom,
        tgSameTexture,
        tgStamp
    };
    static QIcon ToolGlyph(TToolGlyph Glyph);

    // Glyphs of the clipboard commands of the toolbar, 16 x 16.
    enum TEditGlyph { egCut, egCopy, egPaste, egPasteInPlace, egDuplicate, egDelete };
    static QIcon EditGlyph(TEditGlyph Glyph);

private:
    std::array<QPixmap, Count> FImages;
};
