#pragma once
// Reading helpers shared by the palette, sprite and texture loaders. The
// stream itself checks every read against its end; these helpers add the
// block idents, the short names and the failure that ends a load.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "TMemoryStream.h"

// Ends a load with a result code. Message says why; nobody is shown it.
struct EAssetLoad {
    int Code;
    const char* Message;
};

// Reads an ident (a length byte and its characters) and compares it with the
// expected one; a mismatch ends the load with Code. EReadError when cut.
inline void ReadIdent(TMemoryStream& Stream, const char* Ident, int Code, const char* Message)
{
    const size_t length = std::strlen(Ident);
    const uint8_t* bytes = Stream.Take(length + 1);
    if (bytes[0] != length || std::memcmp(bytes + 1, Ident, length) != 0)
        throw EAssetLoad{Code, Message};
}

// A short string of at most 23 characters stored in 24 bytes: a length byte
// and 23 character bytes. A length above 23 is cut to 23.
inline std::string ReadShortName(TMemoryStream& Stream)
{
    const uint8_t* bytes = Stream.Take(24);
    const size_t length = bytes[0] > 23 ? 23 : bytes[0];
    return std::string(reinterpret_cast<const char*>(bytes + 1), length);
}

// Allocation sizes read from a block are bounded by the bytes the stream
// still holds: a block that claims more can never be filled, so it is refused
// with the allocation code before anything is allocated.
inline void CheckAllocation(const TMemoryStream& Stream, uint64_t Size, int Code)
{
    if (Size > Stream.Remaining())
        throw EAssetLoad{Code, "Out of memory"};
}
