#include "FragmentEdits.h"

#include <algorithm>
#include <climits>
#include <type_traits>

#include "SceneCodes.h"
#include "TCellSelection.h"
#include "TGridGeometry.h"
#include "TObjetScenario.h"
#include "TObjetScene.h"
#include "UnitDecors.h"

namespace {

// The grid of every scenario, for the places that have no scene to ask.
constexpr TGridGeometry Grid;

// Bits of a cell word: the tile, the texture index, the two orientation bits.
constexpr uint16_t TileBits = 0x00FF, TextureBits = 0x3F00, LeftToRightBit = 0x8000, TopToBottomBit = 0x4000;

int FloorDiv(long long A, int B)
{
    const long long q = A / B;
    return int(q * B > A ? q - 1 : q);
}

// Pixels in whole steps, the nearest, halves away from zero.
int RoundedSteps(long long Pixels, int Step)
{
    const long long half = Step / 2;
    return int(Pixels >= 0 ? (Pixels + half) / Step : -((half - Pixels) / Step));
}

// Whether step (X, Y) lies in the scene, as the scene check counts its
// steps (those that cover its cells), on steps a position can hold.
bool StepInScene(const TObjetScene& Scene, long long X, long long Y)
{
    const TGridGeometry grid = Scene.Scenario->Grid();
    const long long columns = grid.StepColumns(Scene.Width);
    const long long rows = grid.StepRows(Scene.Height);
    return X >= 0 && Y >= 0 && X < columns && Y < rows && X <= UINT16_MAX && Y <= UINT16_MAX;
}

// Whether the fragment's cells are as many as its rectangle says: a fragment
// read from outside may say otherwise, and then pastes no cell.
bool CellsComplete(const TSceneFragment& Fragment)
{
    if (!Fragment.HasCells())
        return false;
    const size_t count = size_t(Fragment.Width) * size_t(Fragment.Height);
    return Fragment.Cells.size() >= count && (Fragment.Mask.empty() || Fragment.Mask.size() >= count);
}

// The cell words of the fragment written with its top-left cell at (Col,
// Row), inside the scene and, when Limit is given, inside it; the cells
// whose texture the target lacks are counted in Missing.
TCellPatch PatchOfCells(const TObjetScene& Target, const TSceneFragment& Fragment, int Col, int Row,
                        const TCellSelection* Limit, int& Missing)
{
    TCellPatch patch;
    if (!CellsComplete(Fragment))
        return patch;
    const std::vector<int> indexes = TextureIndexMap(Fragment, Target);
    const int width = Target.Width;
    const long long left = std::max(0LL, -(long long)Col), top = std::max(0LL, -(long long)Row);
    const long long right = std::min<long long>(Fragment.Width, (long long)width - Col);
    const long long bottom = std::min<long long>(Fragment.Height, (long long)Target.Height - Row);
    for (long long r = top; r < bottom; ++r) {
        const int row = int(Row + r);
        for (long long c = left; c < right; ++c) {
            const size_t from = size_t(c) + size_t(r) * size_t(Fragment.Width);
            if (!Fragment.Mask.empty() && Fragment.Mask[from] == 0)
                continue;
            const int col = int(Col + c);
            if (Limit && !Limit->Contains(col, row))
                continue;
            const int mapped = MappedCellWord(Fragment.Cells[from], indexes);
            if (mapped < 0) {
                ++Missing;
                continue;
            }
            const uint16_t word = uint16_t(mapped);
            const size_t to = size_t(col) + size_t(row) * size_t(width);
            if (Target.Cells[to] != word)
                patch.RecordNew(uint32_t(to), Target.Cells[to], word);
        }
    }
    return patch;
}

// Codes of one kind of item of the scene, to number pasted ones on from.
template <class T>
TCodeNumbering NumberingOf(const std::vector<std::unique_ptr<T>>& Items)
{
    TCodeNumbering numbering;
    for (const auto& item : Items)
        numbering.Take(item->Code);
    return numbering;
}

// A fragment of the scene with no cells and no items yet.
TSceneFragment FragmentOf(const TObjetScene& Scene)
{
    TSceneFragment fragment;
    fragment.DecorsFile = Scene.DecorsFile;
    fragment.TextureNames = SceneTextureNames(Scene);
    return fragment;
}

// Copies of the items, which belong to no scene.
void AddCopies(TSceneFragment& Fragment, const TSceneItems& Items)
{
    Fragment.DecorsObjects.reserve(Items.DecorsObjects.size());
    for (const TObjetDecors* obj : Items.DecorsObjects) {
        TObjetDecors& copy = Fragment.DecorsObjects.emplace_back(*obj);
        copy.Scene = nullptr;
        copy.Decors = nullptr;
    }
    for (const TAction* action : Items.Actions)
        Fragment.Actions.push_back(*action);
    for (const TBruitage* sound : Items.Bruitages)
        Fragment.Bruitages.push_back(*sound);
}

} // namespace

std::vector<int> TextureIndexMap(const TSceneFragment& Fragment, const TObjetScene& Target)
{
    const std::vector<std::string> names = SceneTextureNames(Target);
    TCodeMap<int> byName;
    for (size_t i = 0; i < names.size() && i < 64; ++i)
        byName.emplace(names[i], int(i));
    std::vector<int> indexes(64, -1);
    for (size_t i = 0; i < Fragment.TextureNames.size() && i < 64; ++i) {
        const auto it = byName.find(Fragment.TextureNames[i]);
        if (it != byName.end())
            indexes[i] = it->second;
    }
    return indexes;
}

int MappedCellWord(uint16_t Word, const std::vector<int>& Map)
{
    if ((Word & TileBits) == 0)
        return Word;
    const int index = Map[(Word & TextureBits) >> 8];
    return index < 0 ? -1 : (Word & ~TextureBits) | index << 8;
}

std::vector<std::string> SceneTextureNames(const TObjetScene& Scene)
{
    if (!Scene.DecorsLibrary)
        return Scene.TextureNames;
    std::vector<std::string> names;
    names.reserve(Scene.DecorsLibrary->TextureCount());
    for (const auto& texture : Scene.DecorsLibrary->FTextures)
        names.push_back(texture->FName);
    return names;
}

TSceneFragment CopyFragment(const TObjetScene& Scene, const TCellSelection& Selection)
{
    TSceneFragment fragment = FragmentOf(Scene);
    const TCellRect bounds = Selection.Bounds();
    if (bounds.Empty())
        return fragment;
    fragment.Column = bounds.Left;
    fragment.Row = bounds.Top;
    fragment.Width = bounds.Right - bounds.Left + 1;
    fragment.Height = bounds.Bottom - bounds.Top + 1;
    fragment.Cells.reserve(size_t(fragment.Width) * size_t(fragment.Height));
    for (int row = bounds.Top; row <= bounds.Bottom; ++row)
        for (int col = bounds.Left; col <= bounds.Right; ++col)
            fragment.Cells.push_back(Scene.CellWord(col, row));
    if (!Selection.IsRectangle())
        fragment.Mask = Selection.Mask();
    AddCopies(fragment, ItemsInCells(Scene, Selection));
    return fragment;
}

TSceneFragment CopyItems(const TObjetScene& Scene, const TSceneItems& Items)
{
    TSceneFragment fragment = FragmentOf(Scene);
    AddCopies(fragment, Items);
    return fragment;
}

void TRegionEdit::Apply(TObjetScene& Scene)
{
    Cells.Apply(Scene);
    Items.Apply(Scene);
}

void TRegionEdit::Revert(TObjetScene& Scene)
{
    Items.Revert(Scene);
    Cells.Revert(Scene);
}

TPastePlace PlaceInPlace(const TSceneFragment& Fragment)
{
    return {Fragment.Column, Fragment.Row, 0, 0};
}

TPastePlace PlaceAtCell(const TSceneFragment& Fragment, int Col, int Row)
{
    return {Col, Row, RoundedSteps((long long)(Col - (long long)Fragment.Column) * Grid.CellWidth(), Grid.StepX()),
            RoundedSteps((long long)(Row - (long long)Fragment.Row) * Grid.CellHeight(), Grid.StepY())};
}

TPastePlace PlaceUnder(const TSceneFragment& Fragment, int X, int Y)
{
    if (Fragment.HasCells())
        return PlaceAtCell(Fragment, FloorDiv((long long)X * Grid.StepX() + Grid.StepX() / 2, Grid.CellWidth()),
                           FloorDiv((long long)Y * Grid.StepY() + Grid.StepY() / 2, Grid.CellHeight()));
    int left = INT_MAX, top = INT_MAX;
    auto take = [&](int ItemX, int ItemY) {
        left = std::min(left, ItemX);
        top = std::min(top, ItemY);
    };
    for (const TObjetDecors& obj : Fragment.DecorsObjects)
        take(obj.X, obj.Y);
    for (const TAction& action : Fragment.Actions)
        take(action.X, action.Y);
    for (const TBruitage& sound : Fragment.Bruitages)
        take(sound.X, sound.Y);
    if (left == INT_MAX)
        return PlaceInPlace(Fragment);
    return {Fragment.Column, Fragment.Row, X - left, Y - top};
}

TPastePlan PlanPaste(TObjetScene& Target, const TSceneFragment& Fragment, const TPastePlace& Place)
{
    TPastePlan plan;
    plan.Edit.Cells = PatchOfCells(Target, Fragment, Place.Column, Place.Row, nullptr, plan.MissingCells);

    auto placed = [&](int X, int Y, uint16_t& ToX, uint16_t& ToY) {
        const long long x = (long long)X + Place.DX, y = (long long)Y + Place.DY;
        if (!StepInScene(Target, x, y))
            return false;
        ToX = uint16_t(x);
        ToY = uint16_t(y);
        return true;
    };

    TCodeSet decorsCodes;
    if (Target.DecorsLibrary)
        for (const auto& decors : Target.DecorsLibrary->FDecors)
            decorsCodes.insert(decors->FCode);
    TCodeNumbering objectCodes = NumberingOf(Target.DecorsObjects);
    // The codes of the objects pasted renamed: the actions pasted with them follow.
    TCodeMap<std::string> renamed;
    std::vector<std::unique_ptr<TObjetDecors>> objects;
    objects.reserve(Fragment.DecorsObjects.size());
    for (const TObjetDecors& source : Fragment.DecorsObjects) {
        auto obj = std::make_unique<TObjetDecors>(source);
        obj->Scene = &Target;
        obj->Decors = nullptr;
        if (!placed(source.X, source.Y, obj->X, obj->Y))
            continue;
        if (!decorsCodes.count(obj->DecorsCode)) {
            ++plan.MissingObjects;
            continue;
        }
        obj->Code = objectCodes.Unique(source.Code);
        if (obj->Code != source.Code)
            renamed.emplace(source.Code, obj->Code);
        objects.push_back(std::move(obj));
    }

    // Actions and sound effects are never left out, only dropped outside.
    auto copies = [&](const auto& Sources, const auto& SceneItems, auto Adjust) {
        using T = std::decay_t<decltype(Sources[0])>;
        TCodeNumbering codes = NumberingOf(SceneItems);
        std::vector<std::unique_ptr<T>> items;
        for (const T& source : Sources) {
            auto item = std::make_unique<T>(source);
            if (!placed(source.X, source.Y, item->X, item->Y))
                continue;
            item->Code = codes.Unique(source.Code);
            Adjust(*item);
            items.push_back(std::move(item));
        }
        return items;
    };
    auto actions = copies(Fragment.Actions, Target.Actions, [&](TAction& Action) {
        const auto it = renamed.find(Action.ObjectCode);
        if (it != renamed.end())
            Action.ObjectCode = it->second;
    });
    auto sounds = copies(Fragment.Bruitages, Target.Bruitages, [](TBruitage&) {});
    plan.Edit.Items = TItemsPresence::Arriving(std::move(objects), std::move(actions), std::move(sounds));
    return plan;
}

TRegionEdit PlanCut(const TObjetScene& Scene, const TCellSelection& Selection)
{
    TRegionEdit edit;
    const int height = std::min<int>(Selection.Height(), Scene.Height);
    for (int row = 0; row < height; ++row) {
        for (const TCellRun& run : Selection.RowRuns(row)) {
            for (int col = run.Left; col <= run.Right && col < Scene.Width; ++col) {
                const size_t index = size_t(col) + size_t(row) * Scene.Width;
                if (Scene.Cells[index] != 0)
                    edit.Cells.RecordNew(uint32_t(index), Scene.Cells[index], 0);
            }
        }
    }
    edit.Items = TItemsPresence::Leaving(Scene, ItemsInCells(Scene, Selection));
    return edit;
}

namespace {

// Reverses the fragment's cells and mask along one axis, toggling Bit in
// each cell of a tile.
void Flip(TSceneFragment& Fragment, bool AcrossColumns, uint16_t Bit)
{
    if (!CellsComplete(Fragment))
        return;
    const size_t width = size_t(Fragment.Width), height = size_t(Fragment.Height);
    auto reverse = [&](auto& Values) {
        if (AcrossColumns) {
            for (size_t r = 0; r < height; ++r)
                std::reverse(Values.begin() + long(r * width), Values.begin() + long((r + 1) * width));
        } else {
            for (size_t r = 0; r < height / 2; ++r)
                std::swap_ranges(Values.begin() + long(r * width), Values.begin() + long((r + 1) * width),
                                 Values.begin() + long((height - 1 - r) * width));
        }
    };
    reverse(Fragment.Cells);
    if (!Fragment.Mask.empty())
        reverse(Fragment.Mask);
    for (size_t i = 0; i < width * height; ++i)
        if ((Fragment.Cells[i] & TileBits) != 0)
            Fragment.Cells[i] ^= Bit;
}

} // namespace

void FlipFragmentX(TSceneFragment& Fragment)
{
    Flip(Fragment, true, LeftToRightBit);
}

void FlipFragmentY(TSceneFragment& Fragment)
{
    Flip(Fragment, false, TopToBottomBit);
}

TCellPatch PlanStamp(const TObjetScene& Scene, const TSceneFragment& Stamp, int Col, int Row,
                     const TCellSelection* Limit)
{
    int missing = 0;
    return PatchOfCells(Scene, Stamp, Col, Row, Limit && !Limit->Empty() ? Limit : nullptr, missing);
}
