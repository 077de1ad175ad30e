#include "ZipInput.h"

#include <algorithm>

TZipInput::TZipInput(std::FILE* File, uint64_t Start, uint64_t Limit)
    : FFile(File), FLeft(Limit), FBlock(BlockSize)
{
    if (Start > uint64_t(INT64_MAX) || std::fseek(FFile, long(Start), SEEK_SET) != 0) {
        FAtEnd = true;
        FFailed = true;
    }
}

bool TZipInput::Fill()
{
    if (FPos < FEnd)
        return true;
    FPos = FEnd = 0;
    if (FAtEnd || FLeft == 0)
        return false;
    const size_t wanted = size_t(std::min<uint64_t>(FLeft, BlockSize));
    const size_t got = std::fread(FBlock.data(), 1, wanted, FFile);
    if (got < wanted) {
        FAtEnd = true;
        FFailed = std::ferror(FFile) != 0;
    }
    FEnd = got;
    FRead += got;
    if (FLeft != Unlimited)
        FLeft -= got;
    return got > 0;
}
