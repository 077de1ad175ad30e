#pragma once
// Puts a fuzzer input into a file, for the loaders that read files by name.

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>

// A file name of this process, its file removed when the process ends.
struct TFuzzFile {
    std::string Name;
    ~TFuzzFile() { std::remove(Name.c_str()); }
};

inline const std::string& FuzzFileName(const char* extension)
{
    static std::map<std::string, TFuzzFile> files;
    TFuzzFile& file = files[extension];
    if (file.Name.empty())
        file.Name = "/tmp/rpg-fuzz-" + std::to_string(::getpid()) + extension;
    return file.Name;
}

inline const std::string& WriteFuzzFile(const uint8_t* data, size_t size, const char* extension)
{
    const std::string& name = FuzzFileName(extension);
    std::FILE* f = std::fopen(name.c_str(), "wb");
    if (f) {
        if (size)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return name;
}
