#include "ScenarioLoad.h"

#include "Command.h"
#include "UnitDivers.h"
#include "UnitScene.h"
#include "UnitUnzip.h"

int ExitCodeOf(const ERecordError& Error)
{
    return Error.Kind() == TErrorKind::CutShort ? ExitMalformed : ExitUsage;
}

void ThrowIfCannotOpen(const std::string& FileName)
{
    if (!RecordFileExists(FileName))
        throw TToolError{"cannot open " + FileName + ": No such file or directory"};
    if (!ArchiveFallbackRefusal().empty())
        throw TToolError{"cannot open " + FileName + ": " + ArchiveFallbackRefusal()};
}

void LoadScenarioOrExit(TObjetScenario& scenario, const std::string& FileName)
{
    // One open: a file that cannot be read at all is a usage error, one that
    // reads but ends early or is damaged is malformed.
    try {
        if (scenario.LoadFromFile(FileName))
            return;
    } catch (const ERecordError& e) {
        const int code = ExitCodeOf(e);
        throw TToolError{code == ExitMalformed ? FileName + ": " + e.what() : std::string(e.what()), code};
    }
    ThrowIfCannotOpen(FileName);
    throw TToolError{FileName + " is not a scenario", ExitNotScenario};
}
