#include "UnitDecors.h"

#include <algorithm>

#include "UnitDivers.h"

namespace {

char UpperAscii(char C)
{
    return C >= 'a' && C <= 'z' ? char(C - 'a' + 'A') : C;
}

bool SameTextAscii(const std::string& A, const std::string& B)
{
    return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char a, char b) { return UpperAscii(a) == UpperAscii(b); });
}

std::string UpperText(std::string Text)
{
    for (char& c : Text)
        c = UpperAscii(c);
    return Text;
}

template <class T>
T* ItemAt(const std::vector<std::unique_ptr<T>>& List, int Index)
{
    return Index >= 0 && size_t(Index) < List.size() ? List[size_t(Index)].get() : nullptr;
}

} // namespace

// TAtome

void TAtome::LoadFromRecordFile()
{
    std::string name;
    ReadSection(name);
    ReadString("CODE", FCode);
    ReadSmallInt("X", FX);
    ReadSmallInt("Y", FY);
    ReadByte("ID", FFirstFrame);
    ReadByte("ID", FStartFrame);
    ReadByte("IF", FLastFrame);
    ReadByte("T", FTranslucency);
    ReadByte("D", FFlip);
    ReadByte("DA", FDelay);
}

void TAtome::Draw(TBitmap& Bitmap, int X, int Y, int Tick, bool Mirrored)
{
    if (!FSprite)
        return;
    const int halfWidth = FSprite->FWidth / 2;
    const int x = Mirrored ? X - 12 - halfWidth - FX : X + 12 - halfWidth + FX;
    const int y = Y + 12 - FSprite->FHeight + FY;
    // The atom's flip bits, the object's mirroring and the atom's translucency
    // hold for this draw only; the sprite's own settings give the rest.
    const bool leftToRight = Mirrored ? (FFlip & 1) != 0 : (FFlip & 1) == 0;
    const bool topToBottom = (FFlip & 2) == 0;
    TDrawMode mode;
    mode.Translucency = FTranslucency;
    mode.Flags = TDrawFlags((topToBottom ? dfTopToBottom : 0) | (leftToRight ? dfLeftToRight : 0) |
                            (FSprite->FUnrotated ? dfUnrotated : 0));
    mode.PaletteIndex = FSprite->FPaletteIndex;

    const int32_t shown = Animate(Tick);
    // A position outside the 16-bit range lies outside every bitmap.
    if (x >= INT16_MIN && x <= INT16_MAX && y >= INT16_MIN && y <= INT16_MAX && shown >= 0 && shown <= UINT16_MAX)
        FSprite->DrawEx(&Bitmap, int16_t(x), int16_t(y), uint16_t(shown), mode, &FSprite->FClipRect);
}

int32_t TAtome::Animate(int Tick)
{
    if (FFrame == -1)
        FFrame = FStartFrame;
    if (FFrame < FFirstFrame)
        FFrame = FFirstFrame;
    const bool newTick = Tick != FLastTick;
    const int32_t shown = newTick || FTickFrame < 0 ? FFrame : FTickFrame;
    if (newTick) {
        if (FDelayCount < FDelay) {
            ++FDelayCount;
        } else {
            ++FFrame;
            if (FFrame > FLastFrame)
                FFrame = FFirstFrame;
            FDelayCount = 0;
        }
        FLastTick = Tick;
    }
    FTickFrame = shown;
    return shown;
}

void TAtome::ResolveSprite(TDecorsContainer& Container)
{
    FSprite = Container.FindSprite(FCode);
}

// TDecors

void TDecors::LoadFromRecordFile()
{
    std::string name;
    ReadSection(name);
    ReadString("CODE", FCode);
    ReadString("GR", FGroup);
    ReadByte("3D", FDepthMode);
    int32_t size = 0;
    ReadBlock("PCL", FColumnStart, int32_t(sizeof FColumnStart), size);
    ReadBlock("HCL", FColumnLength, int32_t(sizeof FColumnLength), size);
    uint8_t count = 0;
    ReadByte("NBR", count);
    for (int i = 0; i < count; ++i) {
        auto atom = std::make_unique<TAtome>();
        atom->LoadFromRecordFile();
        FAtoms.push_back(std::move(atom));
    }
    if (FDepthMode == 2)
        ComputeBounds();
}

void TDecors::ComputeBounds()
{
    int minColumn = -127, maxColumn = -127, minRow = 127, maxRow = -127;
    for (int i = 0; i < 21; ++i) {
        if (minColumn == -127 && FColumnLength[i] != 0)
            minColumn = i - 10;
        if (maxColumn == -127 && minColumn != -127 && FColumnLength[i] == 0)
            maxColumn = i - 11; // the column before the first free one after the first occupied run
        if (FColumnStart[i] < minRow)
            minRow = FColumnStart[i];
        if (FColumnStart[i] + FColumnLength[i] - 1 > maxRow)
            maxRow = FColumnStart[i] + FColumnLength[i] - 1;
    }
    if (minColumn != -127 && maxColumn == -127)
        maxColumn = 10;
    FMinColumn = int8_t(minColumn);
    FMaxColumn = int8_t(maxColumn);
    FMinRow = int8_t(minRow);
    // A column may reach below row 127; the bound saturates instead of wrapping.
    FMaxRow = int8_t(std::min(maxRow, 127));
}

void TDecors::Draw(TBitmap& Bitmap, int X, int Y, int Tick, bool Mirrored)
{
    for (const auto& atom : FAtoms)
        atom->Draw(Bitmap, X, Y, Tick, Mirrored);
}

TAtome* TDecors::GetAtom(int Index) const
{
    return ItemAt(FAtoms, Index);
}

void TDecors::ResolveSprites(TDecorsContainer& Container)
{
    for (const auto& atom : FAtoms)
        atom->ResolveSprite(Container);
}

// TDecorsContainer

bool TDecorsContainer::LoadFromFile(const std::string& FileName, bool LoadGraphics, bool Clear)
{
    try {
        return Load(FileName, LoadGraphics, Clear);
    } catch (...) {
        RethrowNamingFile<EReadError>(FileName);
    }
}

bool TDecorsContainer::Load(const std::string& FileName, bool LoadGraphics, bool Clear)
{
    if (FileName.empty())
        return false;
    if (Clear) {
        FDecors.clear();
        FSprites.clear();
        FTextures.clear();
    }
    if (!OpenRecordFile(FileName))
        return false;
    // The asset loaders read the record stream directly: whatever they raise,
    // the module is closed again, or no later load or save could open a file.
    const TRecordFileGuard guard;
    uint16_t decorsCount = 0, spriteCount = 0, textureCount = 0;
    ReadWord("NBR", decorsCount);
    ReadWord("NBRSPR", spriteCount);
    ReadWord("NBRTEXT", textureCount);
    for (int i = 0; i < decorsCount; ++i)
        AddDecors()->LoadFromRecordFile();
    if (LoadGraphics) {
        std::string name;
        int32_t size = 0;
        // The load results are not examined: a refused asset stays in its
        // list, empty, so that the indices of the following ones hold.
        for (int i = 0; i < spriteCount; ++i) {
            ReadSection(name);
            LocateField("BIN", size);
            AddSprite()->LoadFromStream(*RecordStream());
        }
        for (int i = 0; i < textureCount; ++i) {
            ReadSection(name);
            LocateField("BIN", size);
            AddTexture()->LoadFromStream(*RecordStream());
        }
    }
    // Bytes that form no record, or a first record running past the end,
    // leave every count at 0: such a file is damaged, not an empty library.
    CheckRecordLayout();
    CloseRecordFile();
    return true;
}

TDecors* TDecorsContainer::AddDecors()
{
    FDecors.push_back(std::make_unique<TDecors>());
    return FDecors.back().get();
}

TSprite* TDecorsContainer::AddSprite()
{
    FSprites.push_back(std::make_unique<TSprite>());
    return FSprites.back().get();
}

TTexture* TDecorsContainer::AddTexture()
{
    FTextures.push_back(std::make_unique<TTexture>());
    return FTextures.back().get();
}

TDecors* TDecorsContainer::DecorsByIndex(int Index) const
{
    return ItemAt(FDecors, Index);
}

TSprite* TDecorsContainer::SpriteByIndex(int Index) const
{
    return ItemAt(FSprites, Index);
}

TTexture* TDecorsContainer::TextureByIndex(int Index) const
{
    return ItemAt(FTextures, Index);
}

int16_t TDecorsContainer::IndexOfDecors(const TDecors* Decors) const
{
    for (size_t i = 0; i < FDecors.size(); ++i)
        if (FDecors[i].get() == Decors)
            return int16_t(i);
    return -1;
}

TDecors* TDecorsContainer::FindDecors(const std::string& Code) const
{
    for (const auto& d : FDecors)
        if (SameTextAscii(d->FCode, Code))
            return d.get();
    return nullptr;
}

TSprite* TDecorsContainer::FindSprite(const std::string& Name) const
{
    if (!FSpriteIndex.empty()) {
        const auto found = FSpriteIndex.find(UpperText(Name));
        return found == FSpriteIndex.end() ? nullptr : found->second;
    }
    for (const auto& s : FSprites)
        if (SameTextAscii(s->FName, Name))
            return s.get();
    return nullptr;
}

void TDecorsContainer::ResolveSprites()
{
    struct TIndexScope {
        std::unordered_map<std::string, TSprite*>& Index;
        ~TIndexScope() { Index.clear(); }
    } scope{FSpriteIndex};
    FSpriteIndex.reserve(FSprites.size());
    for (const auto& s : FSprites)
        FSpriteIndex.emplace(UpperText(s->FName), s.get()); // the first of a name stays
    for (const auto& d : FDecors)
        d->ResolveSprites(*this);
}
