#pragma once
// A decors library in the form it is authored in: decors with their atoms,
// and sprites and textures as plain pictures of image bytes with their
// palette sets. Taking a loaded library apart gives this form; encoding it
// gives the blocks of a library file again.

#include <string>
#include <vector>

#include "AssetEncoders.h"
#include "DecorsFileWriter.h"

class TDecorsContainer;

struct TLibrarySources {
    std::vector<TDecorsSource> Decors;
    std::vector<TSpriteSource> Sprites;
    std::vector<TTextureSource> Textures;
};

// Largest band data block a sprite block may hold; the loader refuses more.
constexpr size_t MaxSpriteDataSize = 26112000;
// Largest picture (all frames) that TakeApartLibrary decodes, in pixels.
constexpr size_t MaxPicturePixels = size_t(1) << 28;

// The sources of a loaded library (with its graphics). A sprite's frames are
// what the drawing routine draws of them, so that encoding them again draws
// the same. Raises std::length_error for a sprite or texture larger than
// MaxPicturePixels, or a sprite frame wider or higher than a drawing reaches.
TLibrarySources TakeApartLibrary(const TDecorsContainer& Library);

// The library's blocks, in list order. Raises std::invalid_argument for a
// picture that does not match its sizes. Oversized, when given, receives the
// indices of the sprites whose band data exceeds MaxSpriteDataSize (blocks
// the loader would refuse).
TDecorsLibrarySource EncodeLibrary(const TLibrarySources& Sources, std::vector<size_t>* Oversized = nullptr);
