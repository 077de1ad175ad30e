#include "TMemoryStream.h"

#include <cstring>

void TMemoryStream::Fail(size_t count) const
{
    throw EReadError("Read past end of " + (FName.empty() ? std::string("stream") : "\"" + FName + "\"") +
                     ": " + std::to_string(count) + " bytes wanted at offset " + std::to_string(FPosition) +
                     " of " + std::to_string(FData.size()));
}

const uint8_t* TMemoryStream::Take(size_t count)
{
    if (count > Remaining())
        Fail(count);
    const uint8_t* p = FData.data() + FPosition;
    FPosition += count;
    return p;
}

void TMemoryStream::ReadBuffer(void* dest, size_t count)
{
    const uint8_t* p = Take(count);
    if (count)
        std::memcpy(dest, p, count);
}

void TMemoryStream::Skip(size_t count)
{
    Take(count);
}
