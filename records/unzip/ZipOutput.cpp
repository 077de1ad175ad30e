#include "ZipOutput.h"

#include <algorithm>
#include <cstring>

uint8_t* TZipBufferOutput::Room(size_t Wanted, size_t& Granted)
{
    Granted = std::min(Wanted, FCapacity - FCount);
    return FBuffer + FCount;
}

bool TZipWriter::Write(const uint8_t* Data, size_t Count)
{
    while (Count > 0) {
        size_t granted = 0;
        uint8_t* room = FOutput.Room(Count, granted);
        if (granted == 0) {
            FFull = true;
            return false;
        }
        std::memcpy(room, Data, granted);
        Commit(room, granted);
        Data += granted;
        Count -= granted;
    }
    return true;
}

TZipWindow::TZipWindow(TZipWriter& Writer, uint64_t Limit)
    : FWriter(Writer), FRing(Size, 0), FLimit(Limit)
{
}

void TZipWindow::Copy(unsigned Distance, unsigned Length)
{
    if (uint64_t(Length) > FLimit - FTotal)
        Length = unsigned(FLimit - FTotal);
    unsigned from = (FPos - Distance) & Mask;
    while (Length > 0) {
        // Copy in runs that stop where the ring wraps on either side; a run
        // that overlaps its own output must go byte by byte.
        unsigned run = std::min({Length, Size - FPos, Size - from});
        uint8_t* ring = FRing.data();
        if (Distance >= run) {
            std::memmove(ring + FPos, ring + from, run);
        } else {
            for (unsigned i = 0; i < run; ++i)
                ring[FPos + i] = ring[from + i];
        }
        FPos += run;
        from = (from + run) & Mask;
        FTotal += run;
        Length -= run;
        if (FPos == Size)
            Flush();
    }
}

void TZipWindow::Flush()
{
    if (FPos > FFlushed && !FWriter.Full())
        FWriter.Write(FRing.data() + FFlushed, FPos - FFlushed);
    if (FPos == Size)
        FPos = 0;
    FFlushed = FPos;
}
