#pragma once
// The things a scene holds besides its cells: decors objects, actions (trigger
// zones) and sound effects. Each reads and writes its own section of the
// scenario file.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TObjetScene;
class TDecors;
class TBitmap;

// A decors object: an instance of a library decors placed on a grid step.
class TObjetDecors {
public:
    explicit TObjetDecors(TObjetScene* Scene) : Scene(Scene) {}

    void SaveToRecordFile() const;
    void LoadFromRecordFile();

    // Footprint on the position grid, from the linked decors; 0 without one.
    int Left() const;
    int Right() const;
    int Top() const;
    int Bottom() const;
    // The decors' column tables at a column offset (mirrored when Reversed); 0
    // without a decors or outside -10..+10.
    int8_t ColumnStartAt(int8_t Offset) const;
    uint8_t ColumnLengthAt(int8_t Offset) const;
    // -1 when this object is drawn before (behind) Other, 1 after, 0 either way.
    int CompareDepth(const TObjetDecors& Other) const;
    // Draws the linked decors at the middle of the object's step.
    void Draw(TBitmap& Bitmap, int OriginX, int OriginY, int Tick) const;

    TObjetScene* Scene;
    uint16_t X = 0;
    uint16_t Y = 0;
    std::string Code;
    std::string Group;
    std::string DecorsCode;
    TDecors* Decors = nullptr;
    bool Reversed = false;
};

// Reads the next Count sections of the record file open for reading as
// decors objects of Scene, appending each to List once it is read.
void LoadDecorsObjects(TObjetScene* Scene, size_t Count, std::vector<std::unique_ptr<TObjetDecors>>& List);

// Bits of TAction::Directions.
enum TDirection : uint8_t {
    dirRight = 1 << 0,
    dirDownRight = 1 << 1,
    dirDown = 1 << 2,
    dirDownLeft = 1 << 3,
    dirLeft = 1 << 4,
    dirUpLeft = 1 << 5,
    dirUp = 1 << 6,
    dirUpRight = 1 << 7,
};

// A trigger zone: a rectangle of grid steps.
class TAction {
public:
    void SaveToRecordFile() const;
    void LoadFromRecordFile();

    std::string Code = "?";
    std::string Caption = "??";
    uint16_t X = 0;
    uint16_t Y = 0;
    uint16_t Width = 1;
    uint16_t Height = 1;
    uint8_t Directions = 0;
    std::string ObjectCode;
};

// Reads the next Count sections of the record file open for reading as
// actions, appending each to List once it is read.
void LoadActions(size_t Count, std::vector<std::unique_ptr<TAction>>& List);

// A positioned sound effect.
class TBruitage {
public:
    void SaveToRecordFile() const;
    void LoadFromRecordFile();

    std::string Code;
    std::string FileName;
    std::string Group;
    uint16_t X = 0;
    uint16_t Y = 0;
    uint8_t Radius = 20;
    uint8_t Thickness = 5;
    bool Automatic = true;
    bool Repeating = true;
    uint16_t WaitMin = 0;
    uint16_t WaitAmplitude = 0;
};
