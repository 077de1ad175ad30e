// Linking decors objects to the scene's library, placing and moving them, and
// keeping them in drawing order.

#include <algorithm>
#include <filesystem>
#include <vector>

#include "DecorsDrawingOrder.h"
#include "RecordErrors.h"
#include "TObjetScenario.h"
#include "TObjetScene.h"
#include "UnitDecors.h"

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
    LibraryStatus = TLibraryStatus::NotLoaded;
    for (auto& obj : DecorsObjects)
        obj->Decors = nullptr;
    DecorsLibrary.reset();
}

bool TObjetScene::LibraryIsLoaded() const
{
    return DecorsLibrary && (LibraryStatus == TLibraryStatus::Loaded || LibraryStatus == TLibraryStatus::NotLoaded);
}

std::string LibraryFileName(const std::string& StoredName)
{
    const size_t cut = StoredName.find_last_of("/\\:");
    return cut == std::string::npos ? StoredName : StoredName.substr(cut + 1);
}

std::string TObjetScene::DecorsLibraryPath() const
{
    namespace fs = std::filesystem;
    const std::string name = LibraryFileName(DecorsFile);
    if (name.empty())
        return name;
    const fs::path folder = Scenario ? fs::path(Scenario->FileName).parent_path() : fs::path();
    std::vector<fs::path> places = {fs::path(name)};
    if (!folder.empty())
        places.push_back(folder / name);
    // A regular file wins; failing one, whatever else stands under the name
    // is taken, so that the load refuses it by name instead of calling it
    // missing.
    std::error_code ec;
    for (const fs::path& place : places)
        if (fs::is_regular_file(place, ec))
            return place.string();
    for (const fs::path& place : places)
        if (fs::exists(place, ec))
            return place.string();
    return name;
}

bool TObjetScene::LoadDecorsLibrary()
{
    std::string path;
    try {
        path = DecorsLibraryPath();
        const bool loaded = LoadDecorsLibraryFrom(path);
        LibraryStatus = loaded ? TLibraryStatus::Loaded
                               : DecorsFile.empty() ? TLibraryStatus::Unnamed : TLibraryStatus::Missing;
        return loaded;
    } catch (const ERecordError& e) {
        LibraryStatus = e.Kind() == TErrorKind::CutShort ? TLibraryStatus::Damaged : TLibraryStatus::Unreadable;
        throw;
    } catch (...) {
        LibraryStatus = TLibraryStatus::Unreadable;
        RethrowNamingFile<EReadError>(path.empty() ? DecorsFile : path);
    }
}

bool TObjetScene::LoadDecorsLibraryFrom(const std::string& Path)
{
    FreeDecorsLibrary();
    DecorsLibrary = std::make_unique<TDecorsContainer>();
    // A library cut short raises a read error; what was read stays attached and
    // the objects are linked to it all the same, so none points into the old one.
    auto link = [this] {
        DecorsLibrary->ResolveSprites();
        RelinkDecorsObjects();
    };
    bool result = false;
    try {
        result = DecorsLibrary->LoadFromFile(Path, true, true);
    } catch (...) {
        link();
        throw;
    }
    link();
    // The texture names come from a library that loaded; a missing or
    // damaged one leaves those read from the scenario file, which a save
    // then keeps.
    if (result) {
        TextureNames.clear();
        for (uint16_t i = 0; i < DecorsLibrary->TextureCount(); ++i)
            TextureNames.push_back(DecorsLibrary->TextureByIndex(i)->FName);
    }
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
    SortByDepth(DecorsObjects);
}
