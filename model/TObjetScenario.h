#pragma once
// The scenario: the document the editor edits, an ordered list of scenes with
// a title and a main music.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "TGridGeometry.h"

class TObjetScene;
enum class TReplaceMode;

class TObjetScenario {
public:
    TObjetScenario();
    ~TObjetScenario();
    TObjetScenario(const TObjetScenario&) = delete;
    TObjetScenario& operator=(const TObjetScenario&) = delete;

    int SceneCount() const { return int(Scenes.size()); }
    // The scene at Index, or nullptr past the end.
    TObjetScene* GetScene(int Index) const;
    // Appends a new scene with these texts and sets Modified.
    TObjetScene* AddScene(const std::string& Code, const std::string& Caption);
    // Removes and frees Scene; its former index, or -1 when it was not a scene of this scenario.
    int RemoveScene(TObjetScene* Scene);
    int IndexOfScene(const TObjetScene* Scene) const;
    // Empties the title, the main music and the file name, frees every scene, clears Modified.
    void Clear();
    // True when the scenario or any scene is modified.
    bool IsModified() const;

    // Writes the scenario file, replacing FileName only once the new file is
    // complete; raises EInOutError when it cannot be written, FileName then
    // being untouched and the Modified flags as they were.
    bool SaveToFile(const std::string& FileName);
    // SaveToFile keeping the file it replaces as FileName + ".bak" (one
    // generation, the previous backup removed). The new file is written in
    // full before either file is touched; after a failure FileName and its
    // backup are as they were.
    bool SaveWithBackup(const std::string& FileName);
    // The bytes SaveToFile would write, made in memory; the scenario keeps its
    // file name and Modified flags. Raises EInOutError as SaveToFile does.
    std::vector<uint8_t> SaveToBytes();
    // Appends the scenes of a scenario file whose bytes were read already, as
    // LoadFromFile does with the file FileName.
    bool LoadFromBytes(std::vector<uint8_t> Bytes, const std::string& FileName);
    // Appends the scenes of a scenario file. False, reading nothing, when the
    // file cannot be opened or is not a scenario; EReadError on a malformed or
    // cut short file (the scenes read so far stay appended).
    bool LoadFromFile(const std::string& FileName);

    std::vector<std::unique_ptr<TObjetScene>> Scenes;
    // The file the scenario was last read from or saved to, empty for a new
    // one; its scenes' decors libraries are also looked up in its folder.
    std::string FileName;
    std::string Title;
    std::string MainMusic;
    bool Modified = false;
    const uint16_t CellWidth = uint16_t(TGridGeometry().CellWidth());
    const uint16_t CellHeight = uint16_t(TGridGeometry().CellHeight());
    const uint16_t StepX = uint16_t(TGridGeometry().StepX());
    const uint16_t StepY = uint16_t(TGridGeometry().StepY());
    // The cells and steps of the scenes, in the metrics above.
    TGridGeometry Grid() const { return {CellWidth, CellHeight, StepX, StepY}; }
    // Cells that the scenes being read may still allocate. A grid is backed by
    // its cell block in every file the editor writes, so a load may allocate
    // no more cells than its file has bytes for (plus one largest grid); a
    // file that asks for more is refused instead of exhausting memory.
    size_t LoadCellBudget = SIZE_MAX;

private:
    bool Save(const std::string& FileName, TReplaceMode Mode);
    // The records of the scenario file, into the record file open for writing.
    void WriteRecords();
    bool Load(const std::string& FileName);
    // Reads the record file just opened for FileName.
    bool LoadOpened(const std::string& FileName);
};
