// rpg-tool pack DIR/library.json -o FILE.dec: a decors library built from a
// manifest and its PNG pictures.

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include <unistd.h>

#include "Command.h"
#include "DecorsFileWriter.h"
#include "LibraryFolder.h"
#include "Output.h"
#include "RecordErrors.h"
#include "RegularFile.h"

namespace {

// Writes the library to standard output through a temporary file, since the
// record writer writes files.
void WriteToStandardOutput(const TDecorsLibrarySource& Library)
{
    const std::filesystem::path temp =
        std::filesystem::temp_directory_path() / ("rpg-tool-pack-" + std::to_string(getpid()) + ".dec");
    struct TRemove {
        std::filesystem::path Path;
        ~TRemove()
        {
            std::error_code ec;
            std::filesystem::remove(Path, ec);
        }
    } remove{temp};
    if (!WriteDecorsFile(temp.string(), Library))
        throw TToolError{"cannot write a temporary file " + temp.string()};
    std::vector<uint8_t> bytes;
    std::string failure;
    if (!ReadRegularFile(temp.string(), bytes, failure))
        throw TToolError{"cannot read back " + temp.string() + ": " + failure};
    WriteStdout(bytes.data(), bytes.size());
}

int RunPack(const TArgs& args)
{
    const std::string output = args.Value("o");
    const bool dither = args.IsSet("dither");
    const std::vector<std::string>& files = args.Files(1, "pack needs DIR/library.json and -o FILE.dec");
    if (!args.IsSet("o") || output.empty())
        throw TToolError{"pack needs DIR/library.json and -o FILE.dec"};
    const std::string& manifest = files[0];
    TManifestOptions options;
    options.Dither = dither;
    const TManifestReadResult read = ReadLibraryManifest(manifest, options);
    for (const std::string& w : read.Warnings)
        std::fprintf(stderr, "rpg-tool: warning: %s: %s\n", manifest.c_str(), w.c_str());
    for (const std::string& e : read.Errors)
        std::fprintf(stderr, "rpg-tool: %s: %s\n", manifest.c_str(), e.c_str());
    if (!read.Errors.empty())
        return ExitUsage;

    AddInput(manifest);
    for (const std::string& in : read.Inputs)
        AddInput(in);
    RefuseInput(output);
    std::vector<size_t> oversized;
    TDecorsLibrarySource library;
    try {
        library = EncodeLibrary(read.Sources, &oversized);
    } catch (const std::invalid_argument& e) {
        throw TToolError{manifest + ": " + e.what()};
    }
    for (size_t i : oversized)
        std::fprintf(stderr, "rpg-tool: %s: $.Sprites[%zu]: the sprite's run-length data is larger than the %zu bytes a "
                             "library holds\n", manifest.c_str(), i, MaxSpriteDataSize);
    if (!oversized.empty())
        return ExitUsage;
    try {
        if (output == "-")
            WriteToStandardOutput(library);
        else if (!WriteDecorsFile(output, library))
            throw TToolError{"cannot write " + output};
    } catch (const ERecordError& e) {
        throw TToolError{"cannot write " + output + ": " + e.what()};
    }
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
    "Every error in the manifest is printed on a line of its own with its JSON path ($.Decors[3].Atoms[0].Code); "
    "FILE.dec is then not written.",
    {{"o", "FILE.dec", "the library to write; - for standard output", ""},
     {"dither", "", "diffuses the error of the colour reduction (Floyd-Steinberg)", ""}},
    {{0, "the library was written"},
     {2, "bad arguments, an error in the manifest or a picture, or FILE.dec cannot be written"}},
    RunPack});

} // namespace
