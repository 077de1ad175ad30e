#pragma once
// Placeholder until the decors library lands: the scene model only needs the
// texture names of a loaded library.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct TTexture {
    std::string FName = "NO_NAME";
};

class TDecors;

class TDecorsContainer {
public:
    uint16_t TextureCount() const { return uint16_t(FTextures.size()); }
    TTexture* TextureByIndex(int Index) const
    {
        return Index >= 0 && size_t(Index) < FTextures.size() ? FTextures[size_t(Index)].get() : nullptr;
    }
    std::vector<std::unique_ptr<TTexture>> FTextures;
};
