#pragma once
// Puts a fuzzer input into a file, for the loaders that read files by name.

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

inline const std::string& FuzzFileName(const char* extension)
{
    static const std::string name = "/tmp/rpg-fuzz-" + std::to_string(::getpid()) + extension;
    return name;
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
