#pragma once
// The CRC-32 of ZIP archives (ISO 3309: reflected polynomial 0xEDB88320,
// initial value all ones, final complement). zlib's table-driven routine
// computes exactly this one, several bytes per step.

#include <cstddef>
#include <cstdint>

#include <zlib.h>

class TZipCrc {
public:
    void Update(const uint8_t* Data, size_t Count) { FValue = uint32_t(crc32_z(FValue, Data, Count)); }
    uint32_t Value() const { return FValue; }

private:
    uint32_t FValue = 0; // zlib keeps the running value already complemented
};
