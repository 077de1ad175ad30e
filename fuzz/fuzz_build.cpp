// rpg-tool build's reader on any bytes: JSON text parsed and read as a
// scenario. Whatever is read without a refusal must save, load back and give
// the same document again.

#include <cstdlib>
#include <string_view>

#include "FuzzInput.h"
#include "JsonParser.h"
#include "RecordErrors.h"
#include "ScenarioJson.h"
#include "UnitDivers.h"
#include "UnitScene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TJsonRefusal syntax;
    const auto document = ParseJson(std::string_view(reinterpret_cast<const char*>(data), size), syntax);
    if (!document) {
        if (syntax.Reason.empty())
            std::abort();
        return 0;
    }
    TObjetScenario built;
    if (!ScenarioFromJson(document->Root(), built).empty())
        return 0;
    const std::string& file = FuzzFileName(".build.sco");
    if (!built.SaveToFile(file))
        std::abort();
    TObjetScenario loaded;
    try {
        if (!loaded.LoadFromFile(file))
            std::abort();
    } catch (const ERecordError&) {
        std::abort();
    }
    if (ScenarioToJson(loaded) != ScenarioToJson(built) || RecordFileOpen())
        std::abort();
    return 0;
}
