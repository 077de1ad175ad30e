#include "TObjetScenario.h"

#include <algorithm>

#include "RecordErrors.h"
#include "TObjetScene.h"
#include "UnitDivers.h"

namespace {

constexpr size_t MaxCount = 65535;

// Counts are stored as 16-bit words: a list that does not fit would make a
// file that reads back wrong, so it is refused before anything is written.
void CheckCounts(const TObjetScenario& scenario)
{
    auto check = [](size_t count, const char* what) {
        if (count > MaxCount)
            throw EInOutError(std::string("Cannot save: more than 65535 ") + what, TErrorKind::TooLarge);
    };
    check(scenario.Scenes.size(), "scenes");
    for (const auto& scene : scenario.Scenes) {
        check(scene->DecorsObjects.size(), "decors objects in a scene");
        check(scene->Actions.size(), "actions in a scene");
        check(scene->Bruitages.size(), "sound effects in a scene");
        if (!scene->LibraryIsLoaded())
            check(scene->TextureNames.size(), "texture names in a scene");
    }
}

} // namespace

TObjetScenario::TObjetScenario() = default;

TObjetScenario::~TObjetScenario() = default;

TObjetScene* TObjetScenario::GetScene(int Index) const
{
    if (Index < 0 || Index >= SceneCount())
        return nullptr;
    return Scenes[size_t(Index)].get();
}

TObjetScene* TObjetScenario::AddScene(const std::string& Code, const std::string& Caption)
{
    auto scene = std::make_unique<TObjetScene>(this);
    scene->Code = Code;
    scene->Caption = Caption;
    Scenes.push_back(std::move(scene));
    Modified = true;
    return Scenes.back().get();
}

int TObjetScenario::IndexOfScene(const TObjetScene* Scene) const
{
    for (size_t i = 0; i < Scenes.size(); ++i)
        if (Scenes[i].get() == Scene)
            return int(i);
    return -1;
}

int TObjetScenario::RemoveScene(TObjetScene* Scene)
{
    const int index = IndexOfScene(Scene);
    if (index >= 0)
        Scenes.erase(Scenes.begin() + index);
    return index;
}

void TObjetScenario::Clear()
{
    Title.clear();
    MainMusic.clear();
    FileName.clear();
    Scenes.clear();
    Modified = false;
}

bool TObjetScenario::IsModified() const
{
    return Modified || std::any_of(Scenes.begin(), Scenes.end(), [](const auto& s) { return s->IsModified(); });
}

bool TObjetScenario::SaveToFile(const std::string& FileName)
{
    return Save(FileName, TReplaceMode::Overwrite);
}

bool TObjetScenario::SaveWithBackup(const std::string& FileName)
{
    return Save(FileName, TReplaceMode::KeepBackup);
}

void TObjetScenario::WriteRecords()
{
    WriteString("VERS", "1.1");
    WriteString("TYPE", "SCENARIO");
    WriteString("LIB", Title);
    WriteString("FM", MainMusic);
    WriteWord("NBR", uint16_t(Scenes.size()));
    for (const auto& scene : Scenes)
        scene->SaveToRecordFile();
}

bool TObjetScenario::Save(const std::string& FileName, TReplaceMode Mode)
{
    // The scenes clear their flags as they are written; a save that fails
    // midway puts them back, so the unsaved changes are still reported.
    std::vector<bool> sceneFlags;
    std::string savedName; // taken over without allocating once the file is in place
    try {
        CheckCounts(*this);
        savedName = FileName;
        sceneFlags.reserve(Scenes.size());
        for (const auto& scene : Scenes)
            sceneFlags.push_back(scene->Modified);
        const TRecordFileGuard guard;
        if (!CreateRecordFile(FileName, Mode))
            return false;
        WriteRecords();
        CloseRecordFile();
    } catch (...) {
        for (size_t i = 0; i < Scenes.size() && i < sceneFlags.size(); ++i)
            Scenes[i]->Modified = sceneFlags[i];
        RethrowNamingFile<EInOutError>(FileName);
    }
    Modified = false;
    this->FileName.swap(savedName);
    return true;
}

std::vector<uint8_t> TObjetScenario::SaveToBytes()
{
    std::vector<bool> sceneFlags;
    std::vector<uint8_t> bytes;
    auto putFlagsBack = [&] {
        for (size_t i = 0; i < Scenes.size() && i < sceneFlags.size(); ++i)
            Scenes[i]->Modified = sceneFlags[i];
    };
    try {
        CheckCounts(*this);
        sceneFlags.reserve(Scenes.size());
        for (const auto& scene : Scenes)
            sceneFlags.push_back(scene->Modified);
        const TRecordFileGuard guard;
        if (!CreateRecordBuffer())
            throw EInOutError("Cannot write the scenario: a record file is already open");
        WriteRecords();
        bytes = CloseRecordBuffer();
    } catch (...) {
        putFlagsBack();
        RethrowNamingFile<EInOutError>(FileName);
    }
    putFlagsBack();
    return bytes;
}

bool TObjetScenario::LoadFromFile(const std::string& FileName)
{
    try {
        return Load(FileName);
    } catch (...) {
        RethrowNamingFile<EReadError>(FileName);
    }
}

bool TObjetScenario::LoadFromBytes(std::vector<uint8_t> Bytes, const std::string& FileName)
{
    try {
        const TRecordFileGuard guard;
        if (!OpenRecordMemory(std::move(Bytes), FileName))
            return false;
        return LoadOpened(FileName);
    } catch (...) {
        RethrowNamingFile<EReadError>(FileName);
    }
}

bool TObjetScenario::Load(const std::string& FileName)
{
    const TRecordFileGuard guard;
    if (!OpenRecordFile(FileName))
        return false;
    return LoadOpened(FileName);
}

bool TObjetScenario::LoadOpened(const std::string& FileName)
{
    this->FileName = FileName;
    struct TBudget {
        size_t& Budget;
        ~TBudget() { Budget = SIZE_MAX; }
    } budget{LoadCellBudget};
    LoadCellBudget = RecordStream()->Size() / 2 + 200 * 200;
    std::string type;
    ReadString("TYPE", type);
    if (type != "SCENARIO") {
        CloseRecordFile();
        return false;
    }
    ReadString("LIB", Title);
    ReadString("FM", MainMusic);
    uint16_t count = uint16_t(Scenes.size());
    ReadWord("NBR", count);
    for (uint16_t i = 0; i < count; ++i)
        AddScene("", "")->LoadFromRecordFile();
    CheckRecordLayout();
    CloseRecordFile();
    Modified = false;
    return true;
}
