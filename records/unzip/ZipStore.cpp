/*
 * Passes an entry's bytes unchanged from input to writer, one buffered chunk at a time, and
 * reports Done even when the writer fills up early.
 */
#include "ZipDecoders.h"

#include <algorithm>

TZipStatus CopyStored(TZipInput& Input, TZipWriter& Writer, uint64_t Length)
{
    while (Length > 0) {
        if (!Input.Fill())
            return TZipStatus::InputEnded;
        const size_t n = size_t(std::min<uint64_t>(Length, Input.Available()));
        if (!Writer.Write(Input.Data(), n))
            return TZipStatus::Done;
        Input.Consume(n);
        Length -= n;
    }
    return TZipStatus::Done;
}
