#pragma once
// A decors library as a folder of sources: one JSON manifest, library.json,
// and a PNG picture a sprite and a texture, each holding its frames side by
// side. Writing takes a library's sources apart into such a folder; reading
// builds the sources again from a manifest, with the pictures reduced to
// palette colours where they are not indexed.
//
// The manifest is UTF-8; every string of the library is code page 1252.

#include <string>
#include <vector>

#include "LibrarySources.h"

class TDecorsContainer;

constexpr const char* ManifestFileName = "library.json";

struct TFolderWriteResult {
    std::vector<std::string> Errors; // one line each; nothing more was written after the first
    std::vector<std::string> Files;  // the files written, manifest last
};

// Writes Sources into Folder (created when missing): the pictures in
// "sprites/" and "textures/" under names made safe and unique, then the
// manifest. Files of the same names are replaced, nothing else is touched.
// Loaded, when given, is the library the sources were taken from, whose
// derived values (footprint bounds, load results) the manifest shows for
// reading. No file is written when one of those to be written is one of
// Protected (the same file through any path).
TFolderWriteResult WriteLibraryFolder(const TLibrarySources& Sources, const std::string& Folder,
                                      const TDecorsContainer* Loaded, const std::vector<std::string>& Protected);

struct TManifestOptions {
    bool Dither = false; // dithering when reducing a picture to palette colours
};

struct TManifestReadResult {
    TLibrarySources Sources;
    std::vector<std::string> Errors;   // "/Decors/3/Atoms/0/Code: ..." one a line; Sources is unusable then
    std::vector<std::string> Warnings; // the sources are usable
    std::vector<std::string> Inputs;   // the files read: the manifest and every picture
};

// Reads a manifest and the pictures it names (paths relative to the
// manifest's folder). Every error found is reported, with the JSON Pointer of
// the value at fault.
TManifestReadResult ReadLibraryManifest(const std::string& ManifestFile, const TManifestOptions& Options);
// The same for a manifest's Text (standard input, for example) whose pictures
// are named from Folder; ManifestName is recorded among the inputs when given.
TManifestReadResult ReadLibraryManifestText(const std::string& Text, const std::string& ManifestName,
                                            const std::string& Folder, const TManifestOptions& Options);
