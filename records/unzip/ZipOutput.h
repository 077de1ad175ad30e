#pragma once
// Where the decoders put the bytes of an entry: a destination of limited room
// (the caller's buffer), the CRC-32 of everything stored, and the sliding
// window of the methods that copy earlier output.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ZipCrc.h"

// The memory an extraction stores into.
class TZipOutput {
public:
    virtual ~TZipOutput() = default;
    // Room for up to Wanted more bytes at the end of what is stored; Granted
    // receives its length, 0 when the destination is full.
    virtual uint8_t* Room(size_t Wanted, size_t& Granted) = 0;
    // Count bytes were written at the start of the last Room.
    virtual void Commit(size_t Count) = 0;
    // The most bytes the destination takes.
    virtual size_t Capacity() const = 0;
};

// A fixed block of memory.
class TZipBufferOutput : public TZipOutput {
public:
    TZipBufferOutput(uint8_t* Buffer, size_t Capacity) : FBuffer(Buffer), FCapacity(Capacity) {}
    uint8_t* Room(size_t Wanted, size_t& Granted) override;
    void Commit(size_t Count) override { FCount += Count; }
    size_t Capacity() const override { return FCapacity; }
    size_t Count() const { return FCount; }

private:
    uint8_t* FBuffer;
    size_t FCapacity;
    size_t FCount = 0;
};

// Stores the decoded bytes and sums them into the CRC-32. Once more bytes
// come than the destination has room for, it is full: the rest is dropped and
// the decoder stops.
class TZipWriter {
public:
    explicit TZipWriter(TZipOutput& Output) : FOutput(Output) {}

    // Stores Count bytes; false once they do not all fit.
    bool Write(const uint8_t* Data, size_t Count);
    // Direct access for decoders that write in place (inflate): Room as in
    // TZipOutput, then Commit with the bytes actually written.
    uint8_t* Room(size_t Wanted, size_t& Granted) { return FOutput.Room(Wanted, Granted); }
    void Commit(const uint8_t* Data, size_t Count)
    {
        FCrc.Update(Data, Count);
        FOutput.Commit(Count);
        FTotal += Count;
    }
    // Records that output came which did not fit.
    void SetFull() { FFull = true; }
    bool Full() const { return FFull; }
    size_t Capacity() const { return FOutput.Capacity(); }
    uint32_t Crc() const { return FCrc.Value(); }
    uint64_t Total() const { return FTotal; }

private:
    TZipOutput& FOutput;
    TZipCrc FCrc;
    uint64_t FTotal = 0;
    bool FFull = false;
};

// The 32 KiB sliding window of shrink, reduce and implode. Bytes go into a
// ring and reach the writer each time the ring wraps, and at Finish. The ring
// starts zeroed: copies from before the start of the data yield zeros, as
// reduce and implode define (their distances never exceed 8 KiB).
class TZipWindow {
public:
    static constexpr unsigned Size = 32768;
    static constexpr unsigned Mask = Size - 1;

    // Limit: the number of bytes the entry holds (TZipInput::Unlimited when
    // not known); bytes beyond it are not produced.
    TZipWindow(TZipWriter& Writer, uint64_t Limit);

    // True when the entry is complete or the writer is full: decode no more.
    bool Done() const { return FTotal >= FLimit || FWriter.Full(); }
    void Put(uint8_t Byte)
    {
        if (FTotal >= FLimit)
            return;
        FRing[FPos] = Byte;
        ++FTotal;
        if (++FPos == Size)
            Flush();
    }
    // Appends Length bytes copied from Distance bytes back (1 <= Distance <= Size).
    void Copy(unsigned Distance, unsigned Length);
    // Hands the bytes not yet written to the writer.
    void Finish() { Flush(); }
    uint64_t Total() const { return FTotal; }

private:
    void Flush();

    TZipWriter& FWriter;
    std::vector<uint8_t> FRing;
    unsigned FPos = 0;     // next position in the ring
    unsigned FFlushed = 0; // start of the bytes not yet written
    uint64_t FTotal = 0;
    uint64_t FLimit;
};
