// A scenario load of any bytes: the record reader and the scenario layout.

#include <cstdlib>

#include "FuzzInput.h"
#include "UnitDivers.h"
#include "UnitScene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& file = WriteFuzzFile(data, size, ".sco");
    TObjetScenario scenario;
    try {
        scenario.LoadFromFile(file);
    } catch (const ERecordError&) {
    }
    // Whatever happened, the record module must be usable again.
    if (RecordFileOpen())
        std::abort();
    return 0;
}
