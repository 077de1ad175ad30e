#include "TMemoryStream.h"

#include <cstring>

void TMemoryStream::Fail(size_t count) const
{
    throw EReadError("Read past end of " + (FName.empty() ? std::string("stream") : "\"" + FName + "\"") +
                     ": " + std::to_string(count) + " bytes wanted at offset " + std::to_string(FPosition) +
                     " of " + std::to_string(FSize),
                     TErrorKind::CutShort, FName);
}
