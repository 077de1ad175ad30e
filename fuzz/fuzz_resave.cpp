// A scenario load of any bytes, then a save and a reload: whatever loads must
// save, and the reload must equal the first load. Two loads are equal when
// their saves are the same bytes, every loaded field being saved (the
// texture names as read, no decors library being loaded here).

#include <cstdlib>
#include <cstring>

#include "FuzzInput.h"
#include "UnitDivers.h"
#include "UnitScene.h"

namespace {

std::vector<uint8_t> Saved(TObjetScenario& Scenario, const char* Extension)
{
    const std::string& file = FuzzFileName(Extension);
    if (!Scenario.SaveToFile(file))
        std::abort();
    std::FILE* f = std::fopen(file.c_str(), "rb");
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    for (size_t n; f && (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + n);
    if (f)
        std::fclose(f);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& file = WriteFuzzFile(data, size, ".sco");
    TObjetScenario first;
    try {
        if (!first.LoadFromFile(file))
            return 0;
    } catch (const ERecordError&) {
        return 0;
    }
    const std::vector<uint8_t> once = Saved(first, ".once.sco");
    TObjetScenario second;
    // The save of a load is a whole scenario: it must load without error.
    if (!second.LoadFromFile(FuzzFileName(".once.sco")))
        std::abort();
    if (second.SceneCount() != first.SceneCount() || Saved(second, ".twice.sco") != once)
        std::abort();
    if (RecordFileOpen())
        std::abort();
    return 0;
}
