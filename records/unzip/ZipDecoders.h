#pragma once
// The decoders of the compression methods. Each reads the entry's data from
// its input and stores what it produces through the writer (directly, or
// through the sliding window), stopping early when the writer is full.

#include <cstdint>

#include "ZipInput.h"
#include "ZipOutput.h"

enum class TZipStatus {
    Done,        // the data is decoded (or the writer is full)
    InputEnded,  // the data ended, or could not be read, before the decoder was done
    Malformed,   // the data breaks the method's rules
};

// Method 0: copies the Length bytes of the input.
TZipStatus CopyStored(TZipInput& Input, TZipWriter& Writer, uint64_t Length);
// Method 8: Deflate (RFC 1951) through zlib. Ends with the end of the
// Deflate stream; the input is left just after it.
TZipStatus Inflate(TZipInput& Input, TZipWriter& Writer);
// Method 1: dynamic LZW with partial clearing. Ends when the window is done.
TZipStatus Unshrink(TZipInput& Input, TZipWindow& Window);
// Methods 2 to 5: follower sets and runs of earlier bytes, Factor 1 to 4.
TZipStatus Unreduce(TZipInput& Input, TZipWindow& Window, unsigned Factor);
// Method 6: Shannon-Fano coded matches over an 8 KiB (else 4 KiB) dictionary,
// with a literal tree when ThreeTrees.
TZipStatus Explode(TZipInput& Input, TZipWindow& Window, bool LargeDictionary, bool ThreeTrees);
