// rpg-tool unpack FILE.dec DIR: a decors library taken apart into a folder of
// PNG pictures and a JSON manifest that rpg-tool pack builds it again from.

#include <cstdio>
#include <stdexcept>

#include "Command.h"
#include "Input.h"
#include "LibraryFolder.h"
#include "LibraryLoad.h"
#include "Output.h"
#include "UnitDecors.h"

namespace {

int RunUnpack(const TArgs& args)
{
    const std::vector<std::string>& files = args.Files(2, "unpack needs FILE.dec and DIR");
    AddInput(files[0]);
    TDecorsContainer library;
    LoadLibraryOrExit(library, files[0]);
    TLibrarySources sources;
    try {
        sources = TakeApartLibrary(library);
    } catch (const std::length_error& e) {
        throw TToolError{e.what(), ExitUsage, Shown(files[0])};
    }
    const TFolderWriteResult written = WriteLibraryFolder(sources, files[1], &library, {files[0]});
    for (const std::string& e : written.Errors)
        std::fprintf(stderr, "rpg-tool: %s\n", e.c_str());
    return written.Errors.empty() ? ExitOk : ExitUsage;
}

TCommandRegistration registration({
    "unpack", "FILE.dec DIR", "takes a decors library apart into PNG pictures and a JSON manifest",
    "Writes everything the library holds into folder DIR (created if missing): DIR/library.json, which has the "
    "shape of rpg-tool library's output, and one PNG picture a sprite (DIR/sprites/) and a texture "
    "(DIR/textures/), its frames side by side. Each picture is an indexed PNG whose palette is the asset's first "
    "palette: index v is image byte v, colour v - 1 of the palette; index 0 is transparent. Files of the same "
    "names are replaced, nothing else in DIR is touched; a symbolic link among the output names, or as DIR, "
    "DIR/sprites or DIR/textures, is refused before anything is written, so that nothing is written through it. "
    "rpg-tool pack builds the library again from DIR.",
    {},
    {{0, "the folder was written"},
     {2, "bad arguments, the library cannot be opened, or DIR cannot be written (a symbolic link among its names)"},
     {4, "the library is cut short or malformed"}},
    RunUnpack});

} // namespace
