#pragma once
// A piece of a scene taken out of it: a rectangle of cell words with the
// cells that belong to it, the decors objects, actions and sound effects that
// came with it, and the names that its cell words' texture indexes refer to.
// The editor's clipboard and stamp brush carry one.

#include <cstdint>
#include <string>
#include <vector>

#include "SceneObjects.h"

struct TSceneFragment {
    // The library of the scene copied from, and its textures' names in
    // library order: a cell word's texture index refers to this list.
    std::string DecorsFile;
    std::vector<std::string> TextureNames;
    // The rectangle of cells copied, its top-left cell in the scene copied
    // from; 0 x 0 when only items were copied.
    int Column = 0;
    int Row = 0;
    int Width = 0;
    int Height = 0;
    // Width x Height cell words, row-major.
    std::vector<uint16_t> Cells;
    // Empty when every cell of the rectangle belongs to the fragment;
    // otherwise Width x Height values, row-major, 1 for a cell that belongs.
    std::vector<uint8_t> Mask;
    // Positions in steps of the scene copied from; the objects belong to no
    // scene (Scene and Decors are null).
    std::vector<TObjetDecors> DecorsObjects;
    std::vector<TAction> Actions;
    std::vector<TBruitage> Bruitages;

    bool HasCells() const { return Width > 0 && Height > 0; }
    bool HasItems() const { return !DecorsObjects.empty() || !Actions.empty() || !Bruitages.empty(); }
    // Whether the cell (Col, Row) of the rectangle, counted from its top-left
    // cell, belongs to the fragment.
    bool Holds(int Col, int Row) const
    {
        if (Col < 0 || Row < 0 || Col >= Width || Row >= Height)
            return false;
        if (Mask.empty())
            return true;
        // A mask shorter than the rectangle holds none of the cells it lacks.
        const size_t index = size_t(Col) + size_t(Row) * size_t(Width);
        return index < Mask.size() && Mask[index] != 0;
    }
};
