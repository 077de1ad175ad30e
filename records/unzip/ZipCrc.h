#pragma once
// The CRC-32 of ZIP archives (ISO 3309: reflected polynomial 0xEDB88320,
// initial value all ones, final complement), in zlib's convention: the
// running value is kept complemented, so a fresh one is 0.

#include <cstddef>
#include <cstdint>

// Continues Crc over Count bytes. On x86-64 processors with carry-less
// multiplication, long runs are folded 64 bytes per step, several times
// faster than the table; elsewhere and for short runs, zlib's routine.
uint32_t ZipCrc32(uint32_t Crc, const uint8_t* Data, size_t Count);

// The ways of computing it, each giving the same value; ZipCrc32 takes the
// fastest this processor has. Table is always there, and ZipCrc32On uses it
// for a path the processor lacks.
enum class TZipCrcPath { Table, Narrow, Wide };
bool ZipCrcPathAvailable(TZipCrcPath Path);
uint32_t ZipCrc32On(TZipCrcPath Path, uint32_t Crc, const uint8_t* Data, size_t Count);

class TZipCrc {
public:
    void Update(const uint8_t* Data, size_t Count) { FValue = ZipCrc32(FValue, Data, Count); }
    uint32_t Value() const { return FValue; }

private:
    uint32_t FValue = 0;
};
