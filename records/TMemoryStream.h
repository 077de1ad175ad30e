#pragma once
// A byte buffer with a read position. Every read checks that the bytes are
// there and raises EReadError (naming the stream and the offset) otherwise,
// so a reader can never step outside the data whatever sizes it was given.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "RecordErrors.h"

class TMemoryStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::vector<uint8_t> data, std::string name = {})
        : FData(std::move(data)), FBytes(FData.data()), FSize(FData.size()), FName(std::move(name)) {}
    // The first size bytes at bytes, which the stream takes over.
    TMemoryStream(std::unique_ptr<uint8_t[]> bytes, size_t size, std::string name = {})
        : FOwned(std::move(bytes)), FBytes(FOwned.get()), FSize(size), FName(std::move(name)) {}
    // The bytes stay where they are: a copy would leave them behind.
    TMemoryStream(const TMemoryStream&) = delete;
    TMemoryStream& operator=(const TMemoryStream&) = delete;

    // Name used in error messages (the file the bytes came from).
    const std::string& Name() const { return FName; }
    void SetName(std::string name) { FName = std::move(name); }

    size_t Size() const { return FSize; }
    // Current read position; it may lie past the end after a seek.
    uint64_t Position() const { return FPosition; }
    void Seek(uint64_t position) { FPosition = position; }
    // Bytes left between the position and the end (0 when past the end).
    size_t Remaining() const { return FPosition >= FSize ? 0 : FSize - size_t(FPosition); }

    const uint8_t* Memory() const { return FBytes; }

    // Copies exactly count bytes to dest and advances, or raises EReadError.
    void ReadBuffer(void* dest, size_t count)
    {
        const uint8_t* p = Take(count);
        if (count)
            std::memcpy(dest, p, count);
    }
    // Advances over count bytes, or raises EReadError when they are not there.
    void Skip(size_t count) { Take(count); }
    // Pointer to the next count bytes (advancing over them), or EReadError.
    const uint8_t* Take(size_t count)
    {
        if (count > Remaining())
            Fail(count);
        const uint8_t* p = FBytes + FPosition;
        FPosition += count;
        return p;
    }

    uint8_t ReadUInt8() { return *Take(1); }
    uint16_t ReadUInt16() { const uint8_t* p = Take(2); return uint16_t(p[0] | p[1] << 8); }
    int16_t ReadInt16() { return int16_t(ReadUInt16()); }
    uint32_t ReadUInt32() {
        const uint8_t* p = Take(4);
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    int32_t ReadInt32() { return int32_t(ReadUInt32()); }

private:
    [[noreturn]] void Fail(size_t count) const;

    std::vector<uint8_t> FData;
    std::unique_ptr<uint8_t[]> FOwned;
    const uint8_t* FBytes = nullptr;
    size_t FSize = 0;
    uint64_t FPosition = 0;
    std::string FName;
};
