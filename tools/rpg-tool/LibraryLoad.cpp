#include "LibraryLoad.h"

#include "Command.h"
#include "UnitDecors.h"
#include "UnitDivers.h"

void LoadLibraryOrExit(TDecorsContainer& Library, const std::string& FileName)
{
    // A file that cannot be opened or read at all is a usage error; one that
    // reads but ends early is malformed.
    try {
        if (!OpenRecordFile(FileName))
            throw TToolError{"cannot open " + FileName};
        CloseRecordFile();
    } catch (const ERecordError& e) {
        throw TToolError{FileName + ": " + e.what()};
    }
    try {
        if (!Library.LoadFromFile(FileName, true, true))
            throw TToolError{"cannot open " + FileName};
    } catch (const ERecordError& e) {
        throw TToolError{FileName + ": " + e.what(), ExitMalformed};
    }
    Library.ResolveSprites();
}
