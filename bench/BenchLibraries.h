#pragma once
// Decors libraries that several benchmarks share.

#include <filesystem>
#include <string>
#include <unistd.h>

#include "DecorsFileWriter.h"
#include "UnitScene.h"

// The code of decors N of FootprintLibraryFile: "D0" to "D5".
inline std::string DecorsCode(int N)
{
    std::string code = std::to_string(N);
    code.insert(code.begin(), 'D');
    return code;
}

// A library of six decors with three-column footprints, written once to the
// temporary folder.
inline const std::string& FootprintLibraryFile()
{
    static std::string file;
    if (!file.empty())
        return file;
    file = (std::filesystem::temp_directory_path() / "rpg-bench-footprints.dec").string();
    TDecorsLibrarySource lib;
    for (int n = 0; n < 6; ++n) {
        TDecorsSource d;
        d.Code = DecorsCode(n);
        for (int c = -1; c <= 1; ++c)
            d.ColumnLength[size_t(c + 10)] = 1;
        lib.Decors.push_back(d);
    }
    WriteDecorsFile(file, lib);
    return file;
}

// Names LibraryFile as Scene's library the way the editor stores it, by its
// file name alone, with the scenario's file beside it when it has none, so
// that the lookup finds it there.
inline void NameLibraryFile(TObjetScene& Scene, const std::string& LibraryFile)
{
    const std::filesystem::path path(LibraryFile);
    Scene.DecorsFile = path.filename().string();
    if (Scene.Scenario->FileName.empty())
        Scene.Scenario->FileName = (path.parent_path() / "bench.sco").string();
}

#ifdef RPG_SAMPLE_DIR
// Makes a folder of the program's own, holding a copy of the sample made at
// build time, the working folder, once: the editor's document opens
// scenarios and libraries by name from the working folder.
inline void EnterSampleFolder(const std::string& Program)
{
    static bool entered = false;
    if (entered)
        return;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("rpg-bench-" + Program + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    for (const char* name : {"sample.sco", "sample.dec"})
        std::filesystem::copy_file(std::filesystem::path(RPG_SAMPLE_DIR) / name, folder / name,
                                   std::filesystem::copy_options::overwrite_existing);
    std::filesystem::current_path(folder);
    entered = true;
}
#endif
