#include "ScenarioLoad.h"

#include "Command.h"
#include "Input.h"
#include "Messages.h"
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
        throw TToolError{"cannot read: No such file or directory", ExitUsage, FileName};
    if (!ArchiveFallbackRefusal().empty())
        throw TToolError{"cannot read: " + ArchiveFallbackRefusal(), ExitUsage, FileName};
}

void LoadScenarioOrExit(TObjetScenario& scenario, const std::string& FileName)
{
    GiveStandardInput(FileName);
    // One open: a file that cannot be read at all is a usage error, one that
    // reads but ends early or is damaged is malformed.
    try {
        if (scenario.LoadFromFile(FileName))
            return;
    } catch (const ERecordError& e) {
        throw FileError(Shown(FileName), e, ExitCodeOf(e));
    }
    ThrowIfCannotOpen(FileName);
    throw TToolError{"not a scenario (its TYPE is not SCENARIO)", ExitNotScenario, Shown(FileName)};
}
