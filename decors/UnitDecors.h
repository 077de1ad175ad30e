#pragma once
// The decors library: the decors that scenes place on their map, each made of
// animated sprite atoms, and the container that loads a library file (.dec)
// with its sprites and textures.
//
// File layout (tagged record file): leading fields "NBR" (decors), "NBRSPR"
// (sprites) and "NBRTEXT" (textures); then for each decors a decors section
// followed by one section per atom; then one section per sprite and one per
// texture, each holding its block in a field "BIN". Section names are not
// looked at; their order is what matters.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "TBitmap.h"
#include "TSprite.h"
#include "TTexture.h"

class TDecorsContainer;

// One animated sprite of a decors, drawn at an offset from the decors'
// anchor. Its animation state belongs to the library entry, so every object
// placed with the same decors shows the same frame in the same tick.
class TAtome {
public:
    // Reads the next section of the open record file as an atom.
    void LoadFromRecordFile();
    // Draws the current frame for the object anchored at (X, Y) and moves the
    // animation once per tick. Later draws in the same tick show the frame
    // the first one showed.
    void Draw(TBitmap& Bitmap, int X, int Y, int Tick, bool Mirrored);
    // The frame the atom shows in Tick, moving the animation once per new
    // tick as Draw does; for renderers that draw the frame their own way.
    int32_t Animate(int Tick);
    // Links the atom to the library's sprite of name FCode (nullptr if none).
    void ResolveSprite(TDecorsContainer& Container);

    TSprite* FSprite = nullptr;  // not owned
    int32_t FFrame = -1;         // current frame, -1 = not started
    int32_t FDelayCount = 0;     // ticks already spent on the current frame
    int32_t FLastTick = 0;       // the tick at which the animation last moved
    std::string FCode = "?";     // "CODE": name of the sprite
    int16_t FX = 0;              // "X": horizontal offset in pixels
    int16_t FY = 0;              // "Y": vertical offset in pixels
    uint8_t FFirstFrame = 0;     // "ID": first frame of the cycle
    uint8_t FLastFrame = 0;      // "IF": last frame of the cycle
    uint8_t FStartFrame = 0;     // "ID" as well: the frame the cycle starts on
    uint8_t FTranslucency = 0;   // "T": 0..127
    uint8_t FFlip = 0;           // "D": bit 0 mirrored, bit 1 flipped vertically
    uint8_t FDelay = 0;          // "DA": extra ticks each frame stays

private:
    int32_t FTickFrame = -1;     // frame shown in tick FLastTick, -1 before any draw
};

// An entry of the library: a code, a group, a depth rule with its footprint,
// and the atoms it is drawn with.
class TDecors {
public:
    // Reads a decors section and its atom sections from the open record file.
    void LoadFromRecordFile();
    // Draws every atom in order for the object anchored at (X, Y).
    void Draw(TBitmap& Bitmap, int X, int Y, int Tick, bool Mirrored);
    uint16_t AtomCount() const { return uint16_t(FAtoms.size()); }
    // The atom at Index, or nullptr outside the list.
    TAtome* GetAtom(int Index) const;
    void ResolveSprites(TDecorsContainer& Container);

    std::vector<std::unique_ptr<TAtome>> FAtoms;
    std::string FCode = "?";     // "CODE"
    std::string FGroup;          // "GR"
    uint8_t FDepthMode = 2;      // "3D": 0 flat, 1 overhead, 2 ordered by footprint
    int8_t FColumnStart[21] = {};   // "PCL": first row offset per column -10..+10
    uint8_t FColumnLength[21] = {}; // "HCL": rows occupied per column, 0 = free
    // Footprint bounds, computed on reading when FDepthMode is 2. A decors
    // without occupied column keeps -127 in both column bounds.
    int8_t FMinColumn = 0;
    int8_t FMaxColumn = 0;
    int8_t FMinRow = 0;
    int8_t FMaxRow = 0;

private:
    void ComputeBounds();
};

// A loaded decors library: it owns its decors, sprites and textures.
class TDecorsContainer {
public:
    // Reads a library file; without LoadGraphics only the decors and atoms.
    // With Clear the lists are emptied first. False for an empty name or a
    // file that cannot be opened; a file cut short or damaged (whose records
    // do not cover it exactly, as CheckRecordLayout tells) raises the record
    // module's read error, the objects read so far staying in the lists; a
    // failed allocation raises EReadError of kind OutOfMemory. An empty file
    // is an empty library.
    bool LoadFromFile(const std::string& FileName, bool LoadGraphics, bool Clear);

    TDecors* AddDecors();
    TSprite* AddSprite();
    TTexture* AddTexture();

    uint16_t DecorsCount() const { return uint16_t(FDecors.size()); }
    uint16_t SpriteCount() const { return uint16_t(FSprites.size()); }
    uint16_t TextureCount() const { return uint16_t(FTextures.size()); }
    // The object at Index, or nullptr outside the list.
    TDecors* DecorsByIndex(int Index) const;
    TSprite* SpriteByIndex(int Index) const;
    TTexture* TextureByIndex(int Index) const;
    // Position of Decors in the list, -1 when absent.
    int16_t IndexOfDecors(const TDecors* Decors) const;
    // The first decors whose code, or sprite whose name, equals the given one
    // ignoring the case of the letters a to z; nullptr if none.
    TDecors* FindDecors(const std::string& Code) const;
    TSprite* FindSprite(const std::string& Name) const;
    // Links every atom of every decors to its sprite, through an index of the
    // sprites by upper-cased name built once for the whole pass.
    void ResolveSprites();

    std::vector<std::unique_ptr<TDecors>> FDecors;
    std::vector<std::unique_ptr<TSprite>> FSprites;
    std::vector<std::unique_ptr<TTexture>> FTextures;

private:
    bool Load(const std::string& FileName, bool LoadGraphics, bool Clear);

    // The first sprite of each upper-cased name, while ResolveSprites runs.
    std::unordered_map<std::string, TSprite*> FSpriteIndex;
};
