#include "ScenarioLoad.h"

#include "Command.h"
#include "UnitDivers.h"
#include "UnitScene.h"

void LoadScenarioOrExit(TObjetScenario& scenario, const std::string& FileName)
{
    try {
        if (!OpenRecordFile(FileName))
            throw TToolError{"cannot open " + FileName};
        CloseRecordFile();
    } catch (const ERecordError& e) {
        throw TToolError{e.what()};
    }
    try {
        if (!scenario.LoadFromFile(FileName))
            throw TToolError{FileName + " is not a scenario", ExitNotScenario};
    } catch (const ERecordError& e) {
        throw TToolError{FileName + ": " + e.what(), ExitMalformed};
    }
}
