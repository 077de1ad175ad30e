#include "LibraryLoad.h"

#include "Command.h"
#include "ScenarioLoad.h"
#include "UnitDecors.h"
#include "UnitDivers.h"

void LoadLibraryOrExit(TDecorsContainer& Library, const std::string& FileName)
{
    // One open: a file that cannot be opened or read at all is a usage error;
    // one that reads but ends early is malformed.
    try {
        if (!Library.LoadFromFile(FileName, true, true)) {
            ThrowIfCannotOpen(FileName);
            throw TToolError{"cannot open " + FileName};
        }
    } catch (const ERecordError& e) {
        throw TToolError{FileName + ": " + e.what(), ExitCodeOf(e)};
    }
    Library.ResolveSprites();
}
