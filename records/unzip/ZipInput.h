#pragma once
// The compressed data of one entry, read from the archive in blocks. This is
// the only place that reads entry data and knows where it ends: at the
// entry's compressed size, or at the end of the file when the size is not
// known in advance.

#include <cstddef>
#include <cstdint>
#include <vector>

class TRegularFile;

class TZipInput {
public:
    static constexpr uint64_t Unlimited = UINT64_MAX;
    static constexpr size_t BlockSize = 32768;

    // Reads File from Start on, at most Limit bytes (and never past the
    // file's size at open).
    TZipInput(TRegularFile& File, uint64_t Start, uint64_t Limit);

    // The bytes read but not yet consumed.
    const uint8_t* Data() const { return FBlock.data() + FPos; }
    size_t Available() const { return FEnd - FPos; }
    void Consume(size_t Count) { FPos += Count; }
    // Reads the next block when nothing is left; false at the end of the data
    // (or on a read error).
    bool Fill();
    // The next byte; false at the end of the data.
    bool Next(uint8_t& Byte)
    {
        if (FPos == FEnd && !Fill())
            return false;
        Byte = FBlock[FPos++];
        return true;
    }
    // Bytes consumed from Start on.
    uint64_t Consumed() const { return FRead - (FEnd - FPos); }
    // True when a read of the file failed (as opposed to the data ending).
    bool Failed() const { return FFailed; }

private:
    TRegularFile& FFile;
    uint64_t FNext;          // file offset of the next block
    uint64_t FLeft;          // bytes of the data not yet read from the file
    uint64_t FRead = 0;      // bytes read from the file so far
    std::vector<uint8_t> FBlock;
    size_t FPos = 0;
    size_t FEnd = 0;
    bool FAtEnd = false;
    bool FFailed = false;
};

// Bits of the input, least significant bit of each byte first, as shrink,
// reduce and implode store them. Peeking past the end of the data yields
// zero bits; consuming bits that are not there fails.
class TZipBitReader {
public:
    explicit TZipBitReader(TZipInput& Input) : FInput(Input) {}

    // The next Count bits (Count <= 32) without consuming them.
    uint32_t Peek(unsigned Count)
    {
        if (FCount < Count)
            Refill();
        return uint32_t(FBits & ((uint64_t(1) << Count) - 1));
    }
    // Consumes Count bits; false when the data holds fewer.
    bool Skip(unsigned Count)
    {
        if (FCount < Count) {
            Refill();
            if (FCount < Count) {
                FBits = 0;
                FCount = 0;
                return false;
            }
        }
        FBits >>= Count;
        FCount -= Count;
        return true;
    }
    // Reads Count bits (Count <= 32) into Value; false at the end of the data.
    bool Read(unsigned Count, uint32_t& Value)
    {
        Value = Peek(Count);
        return Skip(Count);
    }
    // True when the data holds fewer than Count more bits (the last Peek of
    // that many bits was padded with zeros).
    bool Short(unsigned Count)
    {
        if (FCount < Count)
            Refill();
        return FCount < Count;
    }

private:
    void Refill()
    {
        uint8_t b;
        while (FCount <= 56 && FInput.Next(b)) {
            FBits |= uint64_t(b) << FCount;
            FCount += 8;
        }
    }

    TZipInput& FInput;
    uint64_t FBits = 0;   // bits above FCount are always zero
    unsigned FCount = 0;
};
