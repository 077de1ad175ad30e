// Linking decors objects to the scene's library, placing and moving them, and
// keeping them in drawing order.

#include <algorithm>
#include <filesystem>

#include "TObjetScenario.h"
#include "TObjetScene.h"
#include "UnitDecors.h"

namespace {

// What the depth comparison needs of an object, read once per sort.
struct TDepthKey {
    const TObjetDecors* Object;
    const TDecors* Decors;
    int X, Y;
    bool Reversed;
    int Left, Right, Top, Bottom;

    explicit TDepthKey(const TObjetDecors& o)
        : Object(&o), Decors(o.Decors), X(o.X), Y(o.Y), Reversed(o.Reversed), Left(o.Left()), Right(o.Right()),
          Top(o.Top()), Bottom(o.Bottom())
    {
    }

    // Entry of the decors' column tables at a column offset taken to 8 bits,
    // mirrored when reversed; 0 outside the tables.
    int TableIndex(int offset) const
    {
        int c = int8_t(offset);
        if (Reversed)
            c = -c;
        return (c >= -10 && c <= 10) ? c + 10 : -1;
    }
    int ColumnStart(int offset) const
    {
        const int i = TableIndex(offset);
        return (Decors && i >= 0) ? Decors->FColumnStart[i] : 0;
    }
    int ColumnLength(int offset) const
    {
        const int i = TableIndex(offset);
        return (Decors && i >= 0) ? Decors->FColumnLength[i] : 0;
    }
    // Row just below the object's footprint in map column c.
    int Foot(int c) const { return Y + ColumnStart(c - X) + ColumnLength(c - X); }
};

int CompareY(const TDepthKey& a, const TDepthKey& b)
{
    return a.Y < b.Y ? -1 : (a.Y == b.Y ? 0 : 1);
}

// -1 when a is drawn before (behind) b, 1 after it, 0 when either will do.
int CompareDepthKeys(const TDepthKey& a, const TDepthKey& b)
{
    if (a.Object == b.Object)
        return 0;
    if (!a.Decors || !b.Decors)
        return CompareY(a, b);
    const int ma = a.Decors->FDepthMode;
    const int mb = b.Decors->FDepthMode;
    if (ma != mb) {
        if (ma == 0)
            return -1;
        if (ma == 1)
            return 1;
        if (mb == 0)
            return 1;
        return -1;
    }
    if (ma != 2)
        return CompareY(a, b);
    if (a.Bottom < b.Top || a.Top > b.Bottom)
        return CompareY(a, b);
    if (a.Right < b.Left || a.Left > b.Right)
        return 0;
    const int r = std::min(a.Right, b.Right);
    const int l = std::max(a.Left, b.Left);
    const int dr = a.Foot(r) - b.Foot(r);
    const int dl = a.Foot(l) - b.Foot(l);
    const int d = std::abs(dl) > std::abs(dr) ? dl : dr;
    if (d > 0)
        return 1;
    if (d < 0)
        return -1;
    return a.Bottom > b.Bottom ? 1 : -1;
}

// Moves element from to position to of v, so that it ends at index to.
template <typename T>
void MoveTo(std::vector<T>& v, size_t from, size_t to)
{
    if (from < to)
        std::rotate(v.begin() + long(from), v.begin() + long(from) + 1, v.begin() + long(to) + 1);
    else if (from > to)
        std::rotate(v.begin() + long(to), v.begin() + long(from), v.begin() + long(from) + 1);
}

} // namespace

int TObjetDecors::Left() const
{
    if (!Decors)
        return 0;
    return Reversed ? X - Decors->FMaxColumn : X + Decors->FMinColumn;
}

int TObjetDecors::Right() const
{
    if (!Decors)
        return 0;
    return Reversed ? X - Decors->FMinColumn : X + Decors->FMaxColumn;
}

int TObjetDecors::Top() const
{
    return Decors ? Y + Decors->FMinRow : 0;
}

int TObjetDecors::Bottom() const
{
    return Decors ? Y + Decors->FMaxRow : 0;
}

int8_t TObjetDecors::ColumnStartAt(int8_t Offset) const
{
    return int8_t(TDepthKey(*this).ColumnStart(Offset));
}

uint8_t TObjetDecors::ColumnLengthAt(int8_t Offset) const
{
    return uint8_t(TDepthKey(*this).ColumnLength(Offset));
}

int TObjetDecors::CompareDepth(const TObjetDecors& Other) const
{
    return CompareDepthKeys(TDepthKey(*this), TDepthKey(Other));
}

void TObjetScene::FreeDecorsLibrary()
{
    for (auto& obj : DecorsObjects)
        obj->Decors = nullptr;
    DecorsLibrary.reset();
}

std::string TObjetScene::DecorsLibraryPath() const
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (DecorsFile.empty() || fs::is_regular_file(DecorsFile, ec) || !Scenario)
        return DecorsFile;
    const fs::path folder = fs::path(Scenario->FileName).parent_path();
    if (folder.empty())
        return DecorsFile;
    const fs::path beside = folder / DecorsFile;
    return fs::is_regular_file(beside, ec) ? beside.string() : DecorsFile;
}

bool TObjetScene::LoadDecorsLibrary()
{
    FreeDecorsLibrary();
    DecorsLibrary = std::make_unique<TDecorsContainer>();
    // A library cut short raises a read error; what was read stays attached and
    // the objects are linked to it all the same, so none points into the old one.
    auto link = [this] {
        DecorsLibrary->ResolveSprites();
        RelinkDecorsObjects();
        TextureNames.clear();
        for (uint16_t i = 0; i < DecorsLibrary->TextureCount(); ++i)
            TextureNames.push_back(DecorsLibrary->TextureByIndex(i)->FName);
    };
    bool result = false;
    try {
        result = DecorsLibrary->LoadFromFile(DecorsLibraryPath(), true, true);
    } catch (...) {
        link();
        throw;
    }
    link();
    return result;
}

void TObjetScene::RelinkDecorsObjects()
{
    for (auto& obj : DecorsObjects)
        obj->Decors = DecorsLibrary ? DecorsLibrary->FindDecors(obj->DecorsCode) : nullptr;
    SortDecorsObjects();
}

TObjetDecors* TObjetScene::AddDecorsObject(uint16_t X, uint16_t Y, int DecorsIndex)
{
    auto obj = std::make_unique<TObjetDecors>(this);
    obj->X = X;
    obj->Y = Y;
    obj->Decors = DecorsLibrary ? DecorsLibrary->DecorsByIndex(DecorsIndex) : nullptr;
    if (obj->Decors)
        obj->DecorsCode = obj->Decors->FCode;
    DecorsObjects.push_back(std::move(obj));
    return DecorsObjects.back().get();
}

TObjetDecors* TObjetScene::PlaceDecors(TDecors* Decors, int X, int Y)
{
    // The decors is found by identity, so any index of the library works.
    int index = -1;
    if (DecorsLibrary && Decors) {
        const auto& list = DecorsLibrary->FDecors;
        auto it = std::find_if(list.begin(), list.end(), [Decors](const auto& d) { return d.get() == Decors; });
        if (it != list.end())
            index = int(it - list.begin());
    }
    TObjetDecors* obj = AddDecorsObject(uint16_t(X), uint16_t(Y), index);
    Modified = true;
    SortDecorsObjects();
    return obj;
}

bool TObjetScene::MoveDecorsObject(TObjetDecors* Obj, int X, int Y)
{
    if (!Obj)
        return false;
    const uint16_t newX = X == -1 ? Obj->X : uint16_t(X);
    const uint16_t newY = Y == -1 ? Obj->Y : uint16_t(Y);
    if (newX == Obj->X && newY == Obj->Y)
        return false;
    Obj->X = newX;
    Obj->Y = newY;
    SortDecorsObjects();
    Modified = true;
    return true;
}

void TObjetScene::SortDecorsObjects()
{
    // Two passes of: take each position in turn and move its object to the
    // first position (from the front) of an object it must be drawn behind.
    // The footprints are read once; the keys move with their objects.
    std::vector<TDepthKey> keys;
    keys.reserve(DecorsObjects.size());
    for (const auto& obj : DecorsObjects)
        keys.emplace_back(*obj);
    for (int pass = 0; pass < 2; ++pass) {
        const size_t n = keys.size();
        for (size_t i = 0; i < n; ++i) {
            for (size_t j = 0; j < keys.size(); ++j) {
                if (j == i || CompareDepthKeys(keys[i], keys[j]) != -1)
                    continue;
                MoveTo(keys, i, j);
                MoveTo(DecorsObjects, i, j);
                break;
            }
        }
    }
}
