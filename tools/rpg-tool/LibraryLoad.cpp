#include "LibraryLoad.h"

#include "Command.h"
#include "Input.h"
#include "Messages.h"
#include "ScenarioLoad.h"
#include "UnitDecors.h"
#include "UnitDivers.h"

void LoadLibraryOrExit(TDecorsContainer& Library, const std::string& FileName)
{
    GiveStandardInput(FileName);
    // A scenario is a record file too, but no library: its TYPE says what it is.
    try {
        if (OpenRecordFile(FileName)) {
            std::string type;
            ReadString("TYPE", type);
            AbandonRecordFile();
            if (type == "SCENARIO")
                throw TToolError{"not a decors library (its TYPE is SCENARIO)", ExitUsage, Shown(FileName)};
        }
    } catch (const ERecordError& e) {
        AbandonRecordFile();
        throw FileError(Shown(FileName), e, ExitCodeOf(e));
    }
    // One open: a file that cannot be opened or read at all is a usage error;
    // one that reads but ends early is malformed.
    try {
        if (!Library.LoadFromFile(FileName, true, true)) {
            ThrowIfCannotOpen(FileName);
            throw TToolError{"cannot read", ExitUsage, Shown(FileName)};
        }
    } catch (const ERecordError& e) {
        throw FileError(Shown(FileName), e, ExitCodeOf(e));
    }
    Library.ResolveSprites();
}
