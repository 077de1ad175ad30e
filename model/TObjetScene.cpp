#include "TObjetScene.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "RecordErrors.h"
#include "TObjetScenario.h"
#include "UnitDecors.h"
#include "UnitDivers.h"

namespace {

template <typename T>
T* ItemAt(const std::vector<std::unique_ptr<T>>& list, int index)
{
    if (index < 0 || size_t(index) >= list.size())
        return nullptr;
    return list[size_t(index)].get();
}

// Removes (and frees) item from its owning list; true when it was there.
template <typename T>
bool RemoveItem(std::vector<std::unique_ptr<T>>& list, const T* item)
{
    auto it = std::find_if(list.begin(), list.end(), [item](const auto& p) { return p.get() == item; });
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

// Makes room in List for Count more items read from the record file, as far
// as the bytes left in it can hold their sections (two bytes each at least).
template <typename T>
void ReserveFor(std::vector<T>& List, size_t Count)
{
    const size_t size = RecordStream()->Size(), start = SectionStart();
    List.reserve(List.size() + std::min(Count, start < size ? (size - start) / 2 : 0));
}

// Name of the field holding the name of texture Index: "T0", "T1", ...
std::string TextureFieldName(uint16_t Index)
{
    std::string name(1, 'T');
    name += std::to_string(Index);
    return name;
}

} // namespace

TObjetScene::TObjetScene(TObjetScenario* Scenario) : Scenario(Scenario) {}

TObjetScene::~TObjetScene() = default;

TObjetDecors* TObjetScene::GetDecorsObject(int Index) const
{
    return ItemAt(DecorsObjects, Index);
}

TAction* TObjetScene::GetAction(int Index) const
{
    return ItemAt(Actions, Index);
}

TBruitage* TObjetScene::GetBruitage(int Index) const
{
    return ItemAt(Bruitages, Index);
}

bool TObjetScene::SetSize(uint16_t NewWidth, uint16_t NewHeight)
{
    if (NewWidth < 2 || NewHeight < 2)
        return false;
    if (NewWidth == Width && NewHeight == Height)
        return false;
    Modified = true;
    std::vector<uint16_t> cells(size_t(NewWidth) * NewHeight, 0);
    const size_t keepWidth = std::min(Width, NewWidth);
    const size_t keepHeight = std::min(Height, NewHeight);
    if (Cells.size() >= size_t(Width) * Height) {
        for (size_t r = 0; r < keepHeight; ++r)
            std::copy_n(Cells.begin() + r * Width, keepWidth, cells.begin() + r * NewWidth);
    }
    Cells = std::move(cells);
    Width = NewWidth;
    Height = NewHeight;
    return true;
}

uint16_t TObjetScene::CellWord(int Col, int Row) const
{
    if (Col < 0 || Row < 0 || Col >= Width || Row >= Height)
        return 0;
    return Cells[size_t(Col) + size_t(Row) * Width];
}

void TObjetScene::GetCell(int Col, int Row, int& TextureIndex, int& Tile, bool& LeftToRight, bool& TopToBottom) const
{
    if (Col < 0 || Row < 0 || Col >= Width || Row >= Height) {
        TextureIndex = -1;
        Tile = -1;
        return;
    }
    const uint16_t word = Cells[size_t(Col) + size_t(Row) * Width];
    Tile = word & 0xFF;
    TextureIndex = (word >> 8) & 0x3F;
    TopToBottom = (word & 0x4000) != 0;
    LeftToRight = (word & 0x8000) != 0;
}

bool TObjetScene::SetCell(int Col, int Row, int TextureIndex, int Tile, bool LeftToRight, bool TopToBottom)
{
    if (Col < 0 || Row < 0 || Col >= Width || Row >= Height)
        return false;
    const int high = TextureIndex + (TopToBottom ? 64 : 0) + (LeftToRight ? 128 : 0);
    Cells[size_t(Col) + size_t(Row) * Width] = uint16_t(high * 256 + Tile);
    return true;
}

bool TObjetScene::RemoveDecorsObject(TObjetDecors* Obj)
{
    return RemoveItem(DecorsObjects, Obj);
}

TObjetDecors* TObjetScene::FindDecorsObjectAt(int X, int Y) const
{
    for (const auto& obj : DecorsObjects)
        if (obj->X == X && obj->Y == Y)
            return obj.get();
    return nullptr;
}

TAction* TObjetScene::AddAction()
{
    Actions.push_back(std::make_unique<TAction>());
    Scenario->Modified = true;
    return Actions.back().get();
}

void TObjetScene::UpdateAction(TAction* Action, const std::string& Code, const std::string& Caption,
                               const std::string& ObjectCode, uint8_t Directions)
{
    Action->Code = Code;
    Action->Caption = Caption;
    Action->ObjectCode = ObjectCode;
    Action->Directions = Directions;
    Scenario->Modified = true;
}

void TObjetScene::DeleteAction(TAction* Action)
{
    RemoveItem(Actions, Action);
}

TAction* TObjetScene::FindActionAt(int X, int Y) const
{
    for (const auto& a : Actions)
        if (X >= a->X && X <= a->X + a->Width - 1 && Y >= a->Y && Y <= a->Y + a->Height - 1)
            return a.get();
    return nullptr;
}

TBruitage* TObjetScene::AddBruitage()
{
    Bruitages.push_back(std::make_unique<TBruitage>());
    Scenario->Modified = true;
    return Bruitages.back().get();
}

bool TObjetScene::RemoveBruitage(TBruitage* Bruitage)
{
    return RemoveItem(Bruitages, Bruitage);
}

TBruitage* TObjetScene::FindBruitageAt(int X, int Y) const
{
    for (const auto& b : Bruitages)
        if (b->X == X && b->Y == Y)
            return b.get();
    return nullptr;
}

void TObjetScene::SaveToRecordFile()
{
    WriteSection("SCE");
    WriteString("CODE", Code);
    WriteString("LIB", Caption);
    WriteWord("PDX", StartX);
    WriteWord("PDY", StartY);
    WriteWord("DD", StartDirection);
    WriteBoolean("AD", ActiveAtStart);
    WriteString("FILD", DecorsFile);
    WriteString("FILM", MusicFile);
    WriteString("FILA", AmbianceFile);
    // The names of the library's textures while it is loaded; otherwise the
    // names the scene holds, as read from its file (none for a scene that had
    // none), so that a save changes only what was edited.
    if (LibraryIsLoaded()) {
        const uint16_t count = DecorsLibrary->TextureCount();
        WriteWord("NBRTEX", count);
        for (uint16_t i = 0; i < count; ++i)
            WriteString(TextureFieldName(i), DecorsLibrary->TextureByIndex(i)->FName);
    } else if (!TextureNames.empty()) {
        WriteWord("NBRTEX", uint16_t(TextureNames.size()));
        for (size_t i = 0; i < TextureNames.size(); ++i)
            WriteString(TextureFieldName(uint16_t(i)), TextureNames[i]);
    }
    WriteWord("TERL", Width);
    WriteWord("TERH", Height);
    const size_t cellCount = std::min(Cells.size(), size_t(Width) * Height);
    std::vector<uint8_t> surface(cellCount * 2);
    for (size_t i = 0; i < cellCount; ++i) {
        surface[2 * i] = uint8_t(Cells[i]);
        surface[2 * i + 1] = uint8_t(Cells[i] >> 8);
    }
    WriteBlock("SURFACE", surface.data(), int32_t(surface.size()));
    WriteWord("NBRDEC", uint16_t(DecorsObjects.size()));
    for (const auto& obj : DecorsObjects)
        obj->SaveToRecordFile();
    WriteWord("NBRACT", uint16_t(Actions.size()));
    for (const auto& action : Actions)
        action->SaveToRecordFile();
    WriteWord("NBRBRUIT", uint16_t(Bruitages.size()));
    for (const auto& bruitage : Bruitages)
        bruitage->SaveToRecordFile();
    Modified = false;
}

void TObjetScene::LoadFromRecordFile()
{
    DecorsObjects.clear();
    std::string name;
    ReadSection(name);
    ReadString("CODE", Code);
    ReadString("LIB", Caption);
    ReadWord("PDX", StartX);
    ReadWord("PDY", StartY);
    ReadWord("DD", StartDirection);
    ReadBoolean("AD", ActiveAtStart);
    ReadString("FILD", DecorsFile);
    ReadString("FILM", MusicFile);
    ReadString("FILA", AmbianceFile);

    TextureNames.clear();
    uint16_t textureCount = 0;
    ReadWord("NBRTEX", textureCount);
    for (uint16_t i = 0; i < textureCount; ++i) {
        std::string textureName;
        ReadString(TextureFieldName(i), textureName);
        TextureNames.push_back(std::move(textureName));
    }

    uint16_t width = Width;
    uint16_t height = Height;
    ReadWord("TERL", width);
    ReadWord("TERH", height);
    if (width >= 2 && height >= 2 && !(width == Width && height == Height)) {
        const size_t cells = size_t(width) * height;
        if (cells > Scenario->LoadCellBudget)
            throw EReadError("Scene \"" + Code + "\": a grid of " + std::to_string(width) + " x " +
                             std::to_string(height) + " cells is more than the file holds");
        Scenario->LoadCellBudget -= cells;
    }
    SetSize(width, height);

    // A block of another length than the grid fills the whole cells that fit;
    // the words are read straight from the loaded file.
    int32_t stored = 0;
    if (LocateField("SURFACE", stored)) {
        const size_t cells = std::min(Cells.size(), size_t(uint32_t(stored)) / 2);
        const uint8_t* p = RecordStream()->Take(cells * 2);
        if constexpr (std::endian::native == std::endian::little) {
            if (cells)
                std::memcpy(Cells.data(), p, cells * 2);
        } else {
            for (size_t i = 0; i < cells; ++i)
                Cells[i] = uint16_t(p[2 * i] | p[2 * i + 1] << 8);
        }
    }

    uint16_t count = 0;
    ReadWord("NBRDEC", count);
    ReserveFor(DecorsObjects, count);
    LoadDecorsObjects(this, count, DecorsObjects);
    count = 0;
    ReadWord("NBRACT", count);
    ReserveFor(Actions, count);
    LoadActions(count, Actions);
    count = 0;
    ReadWord("NBRBRUIT", count);
    ReserveFor(Bruitages, count);
    for (uint16_t i = 0; i < count; ++i)
        AddBruitage()->LoadFromRecordFile();
    Modified = false;
}
