#pragma once
// A scene: a grid of terrain cells with its decors objects, actions and sound
// effects, and, while it is current, its loaded decors library.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "SceneObjects.h"

class TObjetScenario;
class TDecorsContainer;
class TBitmap;

// What the last load of a scene's decors library found.
enum class TLibraryStatus {
    NotLoaded,  // no load since the scene was made or its library freed
    Loaded,
    Unnamed,    // the scene names no library
    Missing,    // no file of that name, in the current folder, beside the scenario or in the archive
    Damaged,    // cut short, or bytes that form no record
    Unreadable, // there, but not read: no permission, not a regular file, an I/O error, out of memory
};

// The last component of a stored file name: what follows its last '/', '\\'
// or ':' ("C:\\JEU\\village.dec" and "../x/village.dec" give "village.dec").
// A scene's library is looked up by it, so that a name read from a file can
// lead nowhere but the folders the editor searches.
std::string LibraryFileName(const std::string& StoredName);

class TObjetScene {
public:
    explicit TObjetScene(TObjetScenario* Scenario);
    ~TObjetScene();
    TObjetScene(const TObjetScene&) = delete;
    TObjetScene& operator=(const TObjetScene&) = delete;

    int DecorsObjectCount() const { return int(DecorsObjects.size()); }
    int ActionCount() const { return int(Actions.size()); }
    int BruitageCount() const { return int(Bruitages.size()); }
    // The element at Index, or nullptr past the end.
    TObjetDecors* GetDecorsObject(int Index) const;
    TAction* GetAction(int Index) const;
    TBruitage* GetBruitage(int Index) const;

    // Resizes the grid, keeping the overlapping cells, and sets Modified;
    // nothing below 2 x 2 or when unchanged. True when the size changed.
    bool SetSize(uint16_t NewWidth, uint16_t NewHeight);
    bool IsModified() const { return Modified; }
    // Decodes a cell; outside the grid TextureIndex and Tile are -1 and the flags untouched.
    void GetCell(int Col, int Row, int& TextureIndex, int& Tile, bool& LeftToRight, bool& TopToBottom) const;
    // Stores a cell word; false outside the grid.
    bool SetCell(int Col, int Row, int TextureIndex, int Tile, bool LeftToRight, bool TopToBottom);
    // The raw cell word, or 0 outside the grid.
    uint16_t CellWord(int Col, int Row) const;

    bool RemoveDecorsObject(TObjetDecors* Obj);
    // First object in list order standing exactly on (X, Y), or nullptr.
    TObjetDecors* FindDecorsObjectAt(int X, int Y) const;
    TAction* AddAction();
    void UpdateAction(TAction* Action, const std::string& Code, const std::string& Caption,
                      const std::string& ObjectCode, uint8_t Directions);
    void DeleteAction(TAction* Action);
    // First action in list order whose rectangle holds (X, Y), or nullptr.
    TAction* FindActionAt(int X, int Y) const;
    TBruitage* AddBruitage();
    bool RemoveBruitage(TBruitage* Bruitage);
    // First sound effect standing exactly on (X, Y), or nullptr.
    TBruitage* FindBruitageAt(int X, int Y) const;

    // Writes and reads the scene's section. The texture name fields are those
    // of the library while it is loaded (LibraryIsLoaded), else TextureNames.
    void SaveToRecordFile();
    void LoadFromRecordFile();

    // Decors placement and drawing order.
    // The file LoadDecorsLibrary reads, looked up by the last component of
    // DecorsFile alone (LibraryFileName): in the current folder, else in the
    // folder of the scenario's file, a regular file first; else that bare
    // name (for the archive fallback).
    std::string DecorsLibraryPath() const;
    // Loads the library at DecorsLibraryPath with its graphics, links the
    // objects and sorts them; false when the file cannot be opened. The
    // library stays attached even when its file failed to load. Raises
    // EReadError naming the file when it cannot be read or is damaged, of
    // kind OutOfMemory when an allocation fails. LibraryStatus tells which.
    bool LoadDecorsLibrary();
    // Frees the library and unlinks the objects from it.
    void FreeDecorsLibrary();
    // True when a library is attached and its last load did not fail (one
    // attached otherwise counts as loaded).
    bool LibraryIsLoaded() const;
    void RelinkDecorsObjects();
    TObjetDecors* AddDecorsObject(uint16_t X, uint16_t Y, int DecorsIndex);
    TObjetDecors* PlaceDecors(TDecors* Decors, int X, int Y);
    bool MoveDecorsObject(TObjetDecors* Obj, int X, int Y);
    void SortDecorsObjects();

    // Drawing (RenderScene draws both): the cells that meet the bitmap's area
    // [Left, Right) x [Top, Bottom), empty ones black; then the objects in
    // list order. The scene's map pixel (0, 0) lies at (OriginX, OriginY).
    void DrawTerrain(TBitmap& Bitmap, int32_t OriginX, int32_t OriginY, int Left, int Top, int Right,
                     int Bottom) const;
    void DrawDecorsObjects(TBitmap& Bitmap, int32_t OriginX, int32_t OriginY, int32_t Tick) const;

    TObjetScenario* Scenario;
    std::vector<std::unique_ptr<TObjetDecors>> DecorsObjects;
    std::vector<std::unique_ptr<TAction>> Actions;
    std::vector<std::unique_ptr<TBruitage>> Bruitages;
    std::vector<std::string> TextureNames;
    std::vector<uint16_t> Cells;
    bool Modified = false;
    std::string Code;
    std::string Caption;
    std::string DecorsFile;
    std::string MusicFile;
    std::string AmbianceFile;
    uint16_t StartX = 1;
    uint16_t StartY = 1;
    uint16_t StartDirection = 0;
    bool ActiveAtStart = false;
    uint16_t Width = 0;
    uint16_t Height = 0;
    std::unique_ptr<TDecorsContainer> DecorsLibrary;
    TLibraryStatus LibraryStatus = TLibraryStatus::NotLoaded;

private:
    bool LoadDecorsLibraryFrom(const std::string& Path);
};
