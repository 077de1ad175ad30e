#pragma once
// Small files built to make a loader do as much work as their size allows,
// shared by the regression tests and bench_hostile. Written byte by byte,
// without the record module, so that they can be made while it is in use.

#include <cstdint>
#include <string>
#include <vector>

// The tagged record encoding, appended to a byte vector.
class TRecordBytes {
public:
    TRecordBytes& Section(const std::string& Name);
    TRecordBytes& Field(const std::string& Name, const std::vector<uint8_t>& Data = {});
    TRecordBytes& Word(const std::string& Name, uint16_t Value);
    TRecordBytes& Text(const std::string& Name, const std::string& Value);
    const std::vector<uint8_t>& Bytes() const { return FBytes; }

private:
    std::vector<uint8_t> FBytes;
};

// A scenario of one 2 x 2 scene that declares TextureNames texture names and
// holds OtherFields fields of another name in its section instead, so that
// every texture name lookup misses (about 1 MB with the defaults).
std::vector<uint8_t> ManyMissingFieldsScenario(int OtherFields = 90000, int TextureNames = 65535);

// A decors library of Decors decors of Atoms atoms each, none naming a
// sprite, and Sprites sprites: every atom's sprite lookup misses (about
// 0.9 MB with the defaults).
std::vector<uint8_t> ManyAtomsLibrary(int Decors = 980, int Atoms = 255, int Sprites = 27000);

// A ZIP archive of one deflated entry named Name holding Size zero bytes.
std::vector<uint8_t> ZerosArchive(const std::string& Name, uint64_t Size);
