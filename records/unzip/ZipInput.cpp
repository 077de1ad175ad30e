#include "ZipInput.h"

#include <algorithm>

#include "RecordErrors.h"
#include "RegularFile.h"

TZipInput::TZipInput(TRegularFile& File, uint64_t Start, uint64_t Limit)
    : FFile(File), FNext(Start), FLeft(Limit), FBlock(BlockSize)
{
}

bool TZipInput::Fill()
{
    if (FPos < FEnd)
        return true;
    FPos = FEnd = 0;
    if (FAtEnd || FLeft == 0)
        return false;
    const size_t wanted = size_t(std::min<uint64_t>(FLeft, BlockSize));
    size_t got = 0;
    try {
        got = FFile.ReadAt(FNext, FBlock.data(), wanted);
    } catch (const ERecordError&) {
        FFailed = true;
    }
    if (got < wanted)
        FAtEnd = true;
    FEnd = got;
    FRead += got;
    FNext += got;
    if (FLeft != Unlimited)
        FLeft -= got;
    return got > 0;
}
