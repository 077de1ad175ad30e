// rpg-tool pack DIR/library.json -o FILE.dec: a decors library built from a
// manifest and its PNG pictures.

#include <cstdio>
#include <stdexcept>

#include "Command.h"
#include "DecorsFileWriter.h"
#include "Input.h"
#include "LibraryFolder.h"
#include "Output.h"
#include "RecordErrors.h"

namespace {

int RunPack(const TArgs& args)
{
    const std::string output = args.Value("o");
    const bool dither = args.IsSet("dither");
    const std::vector<std::string>& files = args.Files(1, "pack needs DIR/library.json and -o FILE.dec");
    if (!args.IsSet("o") || output.empty())
        throw TToolError{"pack needs DIR/library.json and -o FILE.dec"};
    const std::string& manifest = files[0];
    AddInput(manifest);
    TManifestOptions options;
    options.Dither = dither;
    // A manifest on standard input names its pictures from the current folder.
    const TManifestReadResult read = manifest == "-" ? ReadLibraryManifestText(ReadInputText(manifest), "", ".", options)
                                                     : ReadLibraryManifest(manifest, options);
    const std::string shown = Shown(manifest);
    for (const std::string& w : read.Warnings)
        std::fprintf(stderr, "rpg-tool: warning: %s: %s\n", shown.c_str(), w.c_str());
    for (const std::string& e : read.Errors)
        std::fprintf(stderr, "rpg-tool: %s: %s\n", shown.c_str(), e.c_str());
    if (!read.Errors.empty())
        return ExitUsage;

    for (const std::string& in : read.Inputs)
        AddInput(in);
    RefuseInput(output);
    std::vector<size_t> oversized;
    TDecorsLibrarySource library;
    try {
        library = EncodeLibrary(read.Sources, &oversized);
    } catch (const std::invalid_argument& e) {
        throw TToolError{e.what(), ExitUsage, shown};
    }
    for (size_t i : oversized)
        std::fprintf(stderr, "rpg-tool: %s: /Sprites/%zu: the sprite's run-length data is larger than the %zu bytes a "
                             "library holds\n", shown.c_str(), i, MaxSpriteDataSize);
    if (!oversized.empty())
        return ExitUsage;
    WriteRecordOutput(output, [&](const std::string& File) {
        if (!WriteDecorsFile(File, library))
            throw TToolError{"cannot write", ExitUsage, output};
    });
    return ExitOk;
}

TCommandRegistration registration({
    "pack", "DIR/library.json -o FILE.dec [--dither]", "builds a decors library from a manifest and PNG pictures",
    "Builds a decors library from a manifest of the shape rpg-tool unpack writes, with the PNG pictures it names "
    "(paths relative to the manifest). Only Name, Image and Frames are required for a sprite or a texture and "
    "Code for a decors; everything else takes the library format's default. A decors may draw its footprint as "
    "\"Footprint\": {\"Rows\": [\"..##.\", \".###.\"], \"Anchor\": [2, 1]} ('#' occupied, '.' free) instead of "
    "ColumnStart and ColumnLength.\n\n"
    "An indexed PNG keeps its indices as the image bytes and its palette as the first palette (unless Palettes "
    "are given). Any other PNG is reduced to at most 255 colours chosen for the 5-6-5 screen (alpha below 128 is "
    "transparent in sprites), or mapped to the first of the given Palettes. The same input gives the same bytes.\n\n"
    "Every error in the manifest is printed on a line of its own with the JSON Pointer of the value at fault "
    "(/Decors/3/Atoms/0/Code); FILE.dec is then not written.\n\n"
    "A manifest read from standard input (-) names its pictures from the current folder.",
    {{"o", "FILE.dec", "the library to write; - for standard output", ""},
     {"dither", "", "diffuses the error of the colour reduction (Floyd-Steinberg)", ""}},
    {{0, "the library was written"},
     {2, "bad arguments, an error in the manifest or a picture, or FILE.dec cannot be written"}},
    RunPack});

} // namespace
