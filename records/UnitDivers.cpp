#include "UnitDivers.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FileReplacement.h"
#include "RegularFile.h"
#include "SystemCalls.h"
#include "UnitUnzip.h"

std::string ArchiveFileName;

namespace {

// The file being written: a temporary file beside the file it will replace,
// filled through a buffer of our own so that many small records cost one
// system call.
struct TWriteTarget {
    std::string FileName; // as the caller named it, for messages
    std::string Target;   // the file replaced: FileName with its symbolic links followed
    std::string TempName; // empty once the temporary file is gone or in place
    TReplaceMode Mode = TReplaceMode::Overwrite;
    int Fd = -1;
    // Written into memory (CreateRecordBuffer) rather than to a file: the
    // buffer then grows to hold the whole file.
    bool ToMemory = false;
    std::vector<uint8_t> Buffer;
    size_t Used = 0;
    uint64_t Written = 0;
};

// A field of the current section.
struct TFieldEntry {
    uint64_t Name;       // position of the name bytes
    uint64_t DataLength; // position of the 32-bit data length
    uint32_t First;      // the first field of the section with this name
    uint8_t NameLength;
};

struct TRecordModule {
    bool Open = false;
    std::optional<TWriteTarget> Write;
    std::unique_ptr<TMemoryStream> Stream;
    uint64_t SectionStart = 0;
    // The fields of the current section in file order, scanned once when the
    // section is first looked into, with an index by upper-cased name for
    // sections too long to search one by one.
    std::vector<TFieldEntry> Fields;
    std::vector<uint32_t> Index;         // open addressing: 1 + position in Fields, 0 = free
    uint64_t FieldsSection = UINT64_MAX; // SectionStart the fields belong to
    uint64_t FieldsEnd = 0;              // the record after the fields of the section at EndSection
    uint64_t EndSection = UINT64_MAX;    // SectionStart of the last section scanned or walked
    bool FieldsCut = false;              // the record at FieldsEnd is a field cut short
    size_t FieldsCursor = 0;             // after the last field found, where the next search starts
    // How far the records from the start are known to be whole (as the
    // sections were walked), and the first field seen whose size runs past
    // the end, for CheckRecordLayout.
    uint64_t WalkedEnd = 0;
    uint64_t PastEndAt = UINT64_MAX;
    // The record sizes of the fields last walked with the names at
    // GuessesFor, which the next walk with them takes for granted until a
    // record tells otherwise.
    const TStoredName* GuessesFor = nullptr;
    uint32_t Guesses[33] = {}; // one a name, and one read after the last
};

TRecordModule Module;

constexpr size_t WriteBufferSize = 1 << 20;
// Sections of at most this many fields are searched without the index.
constexpr size_t IndexedSection = 32;

// Closes the file being written and removes it; never raises.
void DiscardWriteTarget() noexcept
{
    if (!Module.Write)
        return;
    if (Module.Write->Fd >= 0)
        RecordSystemCalls.Close(Module.Write->Fd);
    if (!Module.Write->TempName.empty())
        RecordSystemCalls.Unlink(Module.Write->TempName.c_str());
    Module.Write.reset();
}

void ForgetFields() noexcept
{
    Module.Fields.clear();
    Module.FieldsSection = UINT64_MAX;
    Module.EndSection = UINT64_MAX;
}

void ResetModule() noexcept
{
    DiscardWriteTarget();
    Module.Stream.reset();
    Module.SectionStart = 0;
    Module.Open = false;
    ForgetFields();
}

// Runs an operation of the module; an error leaving it closes the module first.
template <typename F>
auto Guarded(F&& f) -> decltype(f())
{
    try {
        return f();
    } catch (...) {
        ResetModule();
        throw;
    }
}

// Raises the write error of the failed system call whose errno is Errno.
[[noreturn]] void RaiseWriteError(int Errno, const std::string& what)
{
    const std::string name = Module.Write ? Module.Write->FileName : std::string();
    throw EInOutError("Cannot write \"" + name + "\": " + what + ": " + std::strerror(Errno),
                      ErrorKindOfErrno(Errno), name);
}

void WriteAll(const uint8_t* p, size_t left)
{
    TWriteTarget& w = *Module.Write;
    while (left > 0) {
        ssize_t n = RecordSystemCalls.Write(w.Fd, p, left);
        if (n < 0) {
            const int e = errno;
            if (e == EINTR)
                continue;
            RaiseWriteError(e, "write at offset " + std::to_string(w.Written));
        }
        p += n;
        left -= size_t(n);
        w.Written += uint64_t(n);
    }
}

void FlushBuffer()
{
    TWriteTarget& w = *Module.Write;
    const size_t used = w.Used;
    w.Used = 0;
    WriteAll(w.Buffer.data(), used);
}

// In memory, the buffer is the file: it grows instead of being flushed.
void Grow(TWriteTarget& w, size_t size)
{
    if (w.Used + size > w.Buffer.size())
        w.Buffer.resize(std::max(w.Buffer.size() * 2, w.Used + size));
}

void Emit(const void* data, size_t size)
{
    TWriteTarget& w = *Module.Write;
    if (w.ToMemory)
        Grow(w, size);
    else if (w.Used + size > WriteBufferSize) {
        FlushBuffer();
        if (size >= WriteBufferSize) {
            WriteAll(static_cast<const uint8_t*>(data), size);
            return;
        }
    }
    std::memcpy(w.Buffer.data() + w.Used, data, size);
    w.Used += size;
}

// Room for size bytes (at most the buffer's size) at the end of the buffer,
// written straight there: small headers then need no copy.
uint8_t* Reserve(size_t size)
{
    TWriteTarget& w = *Module.Write;
    if (w.ToMemory)
        Grow(w, size);
    else if (w.Used + size > WriteBufferSize)
        FlushBuffer();
    uint8_t* p = w.Buffer.data() + w.Used;
    w.Used += size;
    return p;
}

void PutUInt32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

// Names are stored with a one-byte length; longer names are cut to 255 bytes.
size_t NameLength(std::string_view name)
{
    return name.size() > 255 ? 255 : name.size();
}

uint8_t UpperAscii(uint8_t c)
{
    return (c >= 'a' && c <= 'z') ? uint8_t(c - 'a' + 'A') : c;
}

bool SameName(const uint8_t* stored, size_t storedLength, std::string_view Name)
{
    if (storedLength != Name.size())
        return false;
    for (size_t i = 0; i < storedLength; ++i)
        if (UpperAscii(stored[i]) != UpperAscii(uint8_t(Name[i])))
            return false;
    return true;
}

// One of 64 bits for a name, the same for names equal but for letter case.
uint64_t NameBit(const uint8_t* Name, size_t Length)
{
    if (Length == 0)
        return 1;
    const unsigned first = UpperAscii(Name[0]), last = UpperAscii(Name[Length - 1]);
    return uint64_t(1) << ((Length * 11 + first * 5 + last) & 63);
}

// FNV-1a of the upper-cased name: equal for names equal but for letter case.
uint64_t NameHash(const uint8_t* Name, size_t Length)
{
    uint64_t h = 0xcbf29ce484222325u;
    for (size_t i = 0; i < Length; ++i)
        h = (h ^ UpperAscii(Name[i])) * 0x100000001b3u;
    return h ^ (h >> 29);
}

// The unsigned integer of type T stored at p, lowest byte first: one load on
// a little-endian host.
template <typename T>
T LittleEndian(const uint8_t* p)
{
    T v;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&v, p, sizeof v);
    } else {
        v = 0;
        for (size_t i = 0; i < sizeof v; ++i)
            v = T(v | T(p[i]) << (8 * i));
    }
    return v;
}

uint32_t LittleEndian32(const uint8_t* p)
{
    return LittleEndian<uint32_t>(p);
}

[[noreturn, gnu::noinline, gnu::cold]] void RaiseCutField(TMemoryStream& s, uint64_t DataLength, std::string_view Name)
{
    s.Seek(DataLength);
    s.ReadUInt32();
    throw EReadError("Field \"" + std::string(Name) + "\" of \"" + s.Name() + "\" at offset " +
                         std::to_string(DataLength) + " runs past the end of the data",
                     TErrorKind::CutShort, s.Name());
}

// Sets Field to the data of a found field whose 32-bit data length stands at
// DataLength, once it is known to lie within the stream.
inline void SetFieldData(TRecordField& Field, TMemoryStream& s, uint64_t DataLength, std::string_view Name)
{
    const uint64_t size = s.Size();
    if (DataLength > size || size - DataLength < 4)
        RaiseCutField(s, DataLength, Name);
    const uint8_t* const p = s.Memory() + DataLength;
    const uint32_t d = LittleEndian32(p);
    if (d > size - DataLength - 4)
        RaiseCutField(s, DataLength, Name);
    Field.Data = p + 4;
    Field.Size = d;
    Field.Found = true;
}

// Positions the stream at the data of a found field and returns the field.
inline TRecordField EnterField(TMemoryStream& s, const TFieldEntry& field, std::string_view Name)
{
    TRecordField found{};
    SetFieldData(found, s, field.DataLength, Name);
    s.Seek(field.DataLength + 4);
    return found;
}

// Raises the stream's read error for a field record at P whose header or
// name runs past the end of the data.
[[noreturn, gnu::noinline, gnu::cold]] void RaiseCutRecord(TMemoryStream& s, uint64_t P)
{
    s.Seek(P + 1);
    s.ReadUInt32();
    s.Skip(s.ReadUInt8());
    throw EReadError("Field record of \"" + s.Name() + "\" at offset " + std::to_string(P) +
                         " runs past the end of the data",
                     TErrorKind::CutShort, s.Name());
}

// Lists the fields of the current section: the records from the section
// start up to the first record that is not a field, or up to a field whose
// header runs past the end (which a lookup that misses must then report).
void ScanSection()
{
    TMemoryStream& s = *Module.Stream;
    const uint8_t* const data = s.Memory();
    const uint64_t size = s.Size();
    Module.Fields.clear();
    Module.FieldsSection = Module.SectionStart;
    Module.FieldsCut = false;
    Module.FieldsCursor = 0;
    uint64_t p = Module.SectionStart;
    for (;;) {
        if (p + 1 >= size || data[p] != 1)
            break;
        // Marker, 32-bit record size, name length, name.
        if (size - p < 6 || size - p - 6 < data[p + 5]) {
            Module.FieldsCut = true;
            break;
        }
        const uint8_t nameLength = data[p + 5];
        Module.Fields.push_back({p + 6, p + 6 + nameLength, uint32_t(Module.Fields.size()), nameLength});
        const uint64_t next = p + uint64_t(LittleEndian32(data + p + 1)) + 5;
        if (next > size && Module.PastEndAt == UINT64_MAX)
            Module.PastEndAt = p;
        p = next;
    }
    Module.FieldsEnd = p;
    Module.EndSection = Module.SectionStart;
    if (p > Module.WalkedEnd)
        Module.WalkedEnd = p;

    Module.Index.clear();
    const size_t count = Module.Fields.size();
    if (count <= IndexedSection) {
        // Names seen so far, one bit each: only a field whose bit is taken
        // may repeat an earlier name.
        uint64_t seen = 0;
        for (TFieldEntry& field : Module.Fields) {
            const uint64_t bit = NameBit(data + field.Name, field.NameLength);
            if (seen & bit) {
                const std::string_view name(reinterpret_cast<const char*>(data + field.Name), field.NameLength);
                for (uint32_t j = 0; j < field.First; ++j)
                    if (SameName(data + Module.Fields[j].Name, Module.Fields[j].NameLength, name)) {
                        field.First = j;
                        break;
                    }
            }
            seen |= bit;
        }
        return;
    }
    size_t slots = 16;
    while (slots < 2 * count)
        slots *= 2;
    Module.Index.assign(slots, 0);
    for (size_t i = 0; i < count; ++i) {
        const TFieldEntry& field = Module.Fields[i];
        size_t slot = NameHash(data + field.Name, field.NameLength) & (slots - 1);
        for (;; slot = (slot + 1) & (slots - 1)) {
            const uint32_t held = Module.Index[slot];
            if (held == 0) {
                Module.Index[slot] = uint32_t(i + 1);
                break;
            }
            // The first field of a name wins.
            const TFieldEntry& other = Module.Fields[held - 1];
            if (SameName(data + other.Name, other.NameLength,
                         std::string_view(reinterpret_cast<const char*>(data + field.Name), field.NameLength)))
                break;
        }
    }
}

// Looks Name up in the current section: the first field of that name. On
// success the stream stands at the field's data; a field not found otherwise.
TRecordField FindField(std::string_view Name)
{
    if (!Module.Open || !Module.Stream)
        return {};
    TMemoryStream& s = *Module.Stream;
    if (Module.FieldsSection != Module.SectionStart)
        ScanSection();
    const uint8_t* const data = s.Memory();
    if (Module.Index.empty()) {
        // Fields are mostly read in file order: the search starts after the
        // last field found and wraps around, so that order costs one
        // comparison a lookup; a field found stands for the first of its name.
        const size_t count = Module.Fields.size(), start = Module.FieldsCursor < count ? Module.FieldsCursor : 0;
        for (size_t k = 0; k < count; ++k) {
            const size_t i = start + k < count ? start + k : start + k - count;
            const TFieldEntry& field = Module.Fields[i];
            if (SameName(data + field.Name, field.NameLength, Name)) {
                Module.FieldsCursor = i + 1;
                return EnterField(s, Module.Fields[field.First], Name);
            }
        }
    } else {
        const size_t mask = Module.Index.size() - 1;
        size_t slot = NameHash(reinterpret_cast<const uint8_t*>(Name.data()), Name.size()) & mask;
        for (uint32_t held; (held = Module.Index[slot]) != 0; slot = (slot + 1) & mask) {
            const TFieldEntry& field = Module.Fields[held - 1];
            if (SameName(data + field.Name, field.NameLength, Name))
                return EnterField(s, field, Name);
        }
    }
    // A walk through the section would have run into the cut record.
    if (Module.FieldsCut)
        RaiseCutRecord(s, Module.FieldsEnd);
    return {};
}

// Makes the next section current: the records after the current section's
// fields are skipped up to a section header. Returns its name, which the
// stream stands after; EReadError past the end.
[[gnu::noinline]] std::string_view SkipToSection(uint64_t start);

inline std::string_view NextSection()
{
    TMemoryStream& s = *Module.Stream;
    // The records the field scan or walk of this section passed are fields;
    // the next section can only start after them.
    const uint64_t start = Module.EndSection == Module.SectionStart ? Module.FieldsEnd : Module.SectionStart;
    const uint8_t* const data = s.Memory();
    const uint64_t size = s.Size();
    if (start < size && size - start >= 2 && data[start] == 0 && size - start - 2 >= data[start + 1]) {
        // The fields end at a whole section header, as in every file written whole.
        const uint8_t n = data[start + 1];
        Module.SectionStart = start + 2 + n;
        if (Module.SectionStart > Module.WalkedEnd)
            Module.WalkedEnd = Module.SectionStart;
        s.Seek(Module.SectionStart);
        return {reinterpret_cast<const char*>(data + start + 2), n};
    }
    return SkipToSection(start);
}

// NextSection over the records at Start up to a section header.
std::string_view SkipToSection(uint64_t start)
{
    TMemoryStream& s = *Module.Stream;
    for (;;) {
        s.Seek(start);
        if (s.ReadUInt8() == 0) {
            const uint8_t n = s.ReadUInt8();
            const uint8_t* name = s.Take(n);
            Module.SectionStart = start + 2 + n;
            if (Module.SectionStart > Module.WalkedEnd)
                Module.WalkedEnd = Module.SectionStart;
            return {reinterpret_cast<const char*>(name), n};
        }
        start += uint64_t(s.ReadUInt32()) + 5;
    }
}

// The index in Names of the name of N bytes at Name, letter case ignored, or
// Count.
size_t FindName(const std::string_view* Names, size_t Count, const uint8_t* Name, size_t N)
{
    const std::string_view name(reinterpret_cast<const char*>(Name), N);
    size_t k = 0;
    while (k < Count && !SameName(reinterpret_cast<const uint8_t*>(Names[k].data()), Names[k].size(), name))
        ++k;
    return k;
}

// A walk through the fields of a section: where it stands and what it found.
struct TFieldWalk {
    uint64_t At;                   // the record to look at next
    uint64_t PastEndAt = UINT64_MAX; // the field whose size runs past the end of the data
    size_t Expected = 0;           // the index of the name expected next
    uint32_t Found = 0;            // bit i: Names[i] found
    bool Cut = false;              // it stopped at a field whose name runs past the end
    bool Over = false;             // it stopped: At is the first record that is no field of the section
};

// One step of a walk: the record at Walk.At, whatever it holds.
[[gnu::noinline]] void WalkOneRecord(TFieldWalk& Walk, const uint8_t* const Data, const uint64_t Size,
                                     const std::string_view* Names, const TStoredName* Stored, size_t Count,
                                     TRecordField* Fields, uint32_t* Guess)
{
    const uint64_t p = Walk.At;
    if (p + 1 >= Size || Data[p] != 1) {
        Walk.Over = true;
        return;
    }
    // Marker, 32-bit record size, name length, name, 32-bit data length.
    const uint64_t left = Size - p;
    if (left < 6 || left - 6 < Data[p + 5]) {
        Walk.Cut = Walk.Over = true;
        return;
    }
    const uint64_t n = Data[p + 5];
    Walk.At = p + 5 + LittleEndian32(Data + p + 1);
    if (Walk.At > Size)
        Walk.PastEndAt = p; // the last field walked: the next step ends the walk
    size_t k = Walk.Expected;
    if (left < 13 || (LittleEndian<uint64_t>(Data + p + 5) & Stored[k].Mask) != Stored[k].Bytes)
        k = FindName(Names, Count, Data + p + 6, n);
    if (k >= Count || (Walk.Found & uint32_t(1) << k))
        return;
    if (left < 10 + n || LittleEndian32(Data + p + 6 + n) > left - 10 - n)
        RaiseCutField(*Module.Stream, p + 6 + n, Names[k]);
    Fields[k].Data = Data + p + 10 + n;
    Fields[k].Size = LittleEndian32(Data + p + 6 + n);
    Fields[k].Found = true;
    Walk.Found |= uint32_t(1) << k;
    Walk.Expected = k + 1;
    Guess[k] = LittleEndian32(Data + p + 1);
}

// Where TakeFieldsInOrder stopped: the record it did not take, the index of
// the name expected there and the names found so far (bit i: Names[i]).
struct TFieldsInOrder {
    const uint8_t* At;
    uint32_t Expected;
    uint32_t Found;
};

// Takes the record at At when it is a whole field of the name Name as
// TFieldNames holds it (upper case, at most 7 bytes), of a record size that
// its name and data length make up: Field gets its data and At moves to the
// next record. At must be at least 17 bytes before End, so that the record's
// header, its name and its data length can be read before they are checked.
//
// Each record's size says where the next one starts, so a walk that waited
// for it would take a memory read's time a record. The record is assumed to
// have the size Guess (that of the field of the same name last walked) and
// the walk moves on at once; the size read confirms the guess or corrects
// the walk, so the guess changes its speed only.
inline bool TakeFieldInOrder(const uint8_t*& At, const uint8_t* const End, const TStoredName& Name,
                             TRecordField& Field, uint32_t& Guess)
{
    const uint8_t* next = At + 5 + Guess;
    // The compiler must not see that next is At + 5 + size once the guess
    // holds: the next record's position would wait for size.
    asm("" : "+r"(next));
    const uint64_t stored = LittleEndian<uint64_t>(At + 5);
    if (At[0] != 1 || (stored & Name.Mask) != Name.Bytes)
        return false;
    const uint64_t n = stored & 0xFF;
    const uint32_t size = LittleEndian32(At + 1), d = LittleEndian32(At + 6 + n);
    // A whole field: its size covers its name and data exactly and ends
    // within the data.
    if (size != n + d + 5 || size + uint64_t(5) > uint64_t(End - At))
        return false;
    Field.Data = At + 10 + n;
    Field.Size = d;
    Field.Found = true;
    if (size != Guess) [[unlikely]] {
        Guess = size;
        next = At + 5 + size;
    }
    At = next;
    return true;
}

// Takes the records from At on while each is a whole field of the name
// expected next (TakeFieldInOrder) not found before; stops at the first other
// record, or 17 bytes before End.
[[gnu::noinline]] TFieldsInOrder TakeFieldsInOrder(const uint8_t* At, const uint8_t* const End, uint32_t Expected,
                                                   uint32_t Found, const TStoredName* Stored, size_t Count,
                                                   TRecordField* Fields, uint32_t* Guess)
{
    // Names from the one expected on that were found already (out of order)
    // are left to the general walk, so none of those this loop takes is.
    if (End - At < 17 || (uint64_t(Found) >> Expected) != 0)
        return {At, Expected, Found};
    const uint8_t* const last = End - 17;
    uint32_t taken = Expected;
    while (taken < Count && At <= last && TakeFieldInOrder(At, End, Stored[taken], Fields[taken], Guess[taken]))
        ++taken;
    // The names from Expected to taken, each a bit.
    const uint64_t bits = ((uint64_t(1) << taken) - 1) & ~((uint64_t(1) << Expected) - 1);
    return {At, taken, Found | uint32_t(bits)};
}

// Walks the fields of the section whose first record is at P in the Size bytes
// at Data, as a field scan lists them, and sets Fields[i] to the first field
// of the name Names[i] (only those found). Loaders mostly read fields in the
// order they were written, which TakeFieldsInOrder takes; any other record
// takes one step of the general walk.
TFieldWalk WalkFields(const uint8_t* const Data, const uint64_t Size, const uint64_t P,
                      const std::string_view* Names, const TStoredName* Stored, size_t Count, TRecordField* Fields,
                      uint32_t* Guess)
{
    TFieldWalk walk{P};
    for (;;) {
        if (walk.At < Size) {
            const TFieldsInOrder run = TakeFieldsInOrder(Data + walk.At, Data + Size, uint32_t(walk.Expected),
                                                         walk.Found, Stored, Count, Fields, Guess);
            walk.At = uint64_t(run.At - Data);
            walk.Expected = run.Expected;
            walk.Found = run.Found;
            if (walk.At < Size && Data[walk.At] == 0) {
                // A section header, where the sections of a whole file end.
                walk.Over = true;
                return walk;
            }
        }
        WalkOneRecord(walk, Data, Size, Names, Stored, Count, Fields, Guess);
        if (walk.Over)
            return walk;
    }
}

// ReadSectionFields, the module being open.
// The record sizes guessed for the fields of the names at Stored.
uint32_t* GuessesFor(const TStoredName* Stored)
{
    if (Module.GuessesFor != Stored) {
        Module.GuessesFor = Stored;
        std::fill(std::begin(Module.Guesses), std::end(Module.Guesses), 0);
    }
    return Module.Guesses;
}

inline void ReadOpenSectionFields(const std::string_view* Names, const TStoredName* Stored, size_t Count,
                                  TRecordField* Fields)
{
    const uint32_t all = Count >= 32 ? UINT32_MAX : (uint32_t(1) << Count) - 1;
    NextSection();
    const TMemoryStream& s = *Module.Stream;
    GuessesFor(Stored);
    const TFieldWalk walk =
        WalkFields(s.Memory(), s.Size(), Module.SectionStart, Names, Stored, Count, Fields, Module.Guesses);
    // The walk set the fields it found only.
    for (uint32_t missing = all & ~walk.Found; missing != 0; missing &= missing - 1)
        Fields[std::countr_zero(missing)] = {};
    if (walk.PastEndAt != UINT64_MAX && Module.PastEndAt == UINT64_MAX)
        Module.PastEndAt = walk.PastEndAt;
    Module.FieldsEnd = walk.At;
    Module.EndSection = Module.SectionStart;
    if (walk.At > Module.WalkedEnd)
        Module.WalkedEnd = walk.At;
    // A lookup of a name not found would have run into the cut record.
    if (walk.Cut && walk.Found != all)
        RaiseCutRecord(*Module.Stream, walk.At);
}

// The record after the Count fields from At on when TakeFieldInOrder takes
// them all, in the order of their names; nullptr otherwise.
[[gnu::noinline]] const uint8_t* TakeAllFieldsInOrder(const uint8_t* At, const uint8_t* const End,
                                                      const TStoredName* Stored, size_t Count, TRecordField* Fields,
                                                      uint32_t* Guess)
{
    const uint8_t* const last = End - 17;
    for (size_t k = 0; k < Count; ++k)
        if (At > last || !TakeFieldInOrder(At, End, Stored[k], Fields[k], Guess[k]))
            return nullptr;
    return At;
}

// ReadSectionsFields, the module being open, for the sections from the
// current one on that are as a whole file holds them: a section header, then
// whole fields of all the names in their order, then the next section header
// or the end of the data. Such a section is what the general walk would make
// of it, and the loop through them keeps its place in registers; it stops
// before the first other section, which the general walk then reads. Returns
// how many sections it read, Take called after each.
size_t TakeSectionsInOrder(size_t Sections, const TStoredName* Stored, size_t Count, TRecordField* Fields,
                           void (*Take)(void*), void* Context)
{
    TMemoryStream& s = *Module.Stream;
    const uint8_t* const data = s.Memory();
    const uint64_t size = s.Size();
    if (size < 17)
        return 0;
    uint32_t* const guesses = GuessesFor(Stored);
    uint64_t start = Module.EndSection == Module.SectionStart ? Module.FieldsEnd : Module.SectionStart;
    size_t done = 0;
    while (done < Sections) {
        if (start >= size || size - start < 2 || data[start] != 0 || size - start - 2 < data[start + 1])
            break;
        const uint64_t sectionStart = start + 2 + data[start + 1];
        const uint8_t* const at = TakeAllFieldsInOrder(data + sectionStart, data + size, Stored, Count, Fields, guesses);
        const uint64_t end = at ? uint64_t(at - data) : 0;
        if (!at || !(end == size || (end < size && data[end] == 0)))
            break;
        Module.SectionStart = sectionStart;
        Module.FieldsEnd = end;
        Module.EndSection = sectionStart;
        if (end > Module.WalkedEnd)
            Module.WalkedEnd = end;
        s.Seek(sectionStart);
        start = end;
        ++done;
        Take(Context);
    }
    return done;
}

// Looks Name up and hands the field found to Read, then leaves the stream
// after the Consumed first bytes of its data; false when it is not found.
template <typename F>
bool ReadFound(std::string_view Name, size_t Consumed, F&& Read)
{
    return Guarded([&] {
        const TRecordField field = FindField(Name);
        if (!field.Found)
            return false;
        Read(field);
        Module.Stream->Skip(Consumed < field.Size ? Consumed : field.Size);
        return true;
    });
}

// FileName with the symbolic links that name it followed, so that writing
// replaces the file they lead to and keeps the links.
std::string FollowLinks(const std::string& FileName)
{
    namespace fs = std::filesystem;
    fs::path path = FileName;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(path, ec)))
            break;
        const fs::path to = fs::read_symlink(path, ec);
        if (ec)
            break;
        path = to.is_absolute() ? to : path.parent_path() / to;
    }
    return path.string();
}

// Moves the complete temporary file over the target, then removes what
// earlier saves of the same target cut off by the end of their process left.
void Commit(TWriteTarget& w)
{
    TReplacement replacement{w.FileName, w.Target, w.TempName, w.Mode == TReplaceMode::KeepBackup};
    try {
        ReplaceFile(replacement);
    } catch (...) {
        w.TempName = replacement.Temporary;
        throw;
    }
    w.TempName.clear();
    RemoveStaleTemporaries(w.Target);
}

// Makes Stream the open read file.
bool OpenRecordStream(std::unique_ptr<TMemoryStream> Stream)
{
    if (Module.Open)
        return false;
    Module.Stream = std::move(Stream);
    Module.SectionStart = 0;
    Module.WalkedEnd = 0;
    Module.PastEndAt = UINT64_MAX;
    ForgetFields();
    Module.Open = true;
    return true;
}

} // namespace

bool RecordFileOpen()
{
    return Module.Open;
}

TMemoryStream* RecordStream()
{
    return Module.Stream.get();
}

uint32_t SectionStart()
{
    return uint32_t(Module.SectionStart);
}

bool CreateRecordFile(const std::string& FileName, TReplaceMode Mode)
{
    if (Module.Open || FileName.empty())
        return false;
    // Everything the file needs is allocated before it is created, so that no
    // failure can leave it behind unnoticed.
    TWriteTarget target;
    target.FileName = FileName;
    target.Target = FollowLinks(FileName);
    target.TempName = TemporaryPattern(target.Target);
    target.Mode = Mode;
    target.Buffer.resize(WriteBufferSize);
    // The new file gets the permission bits of the one it replaces, or those
    // of a new file.
    mode_t mode = 0;
    struct stat info {};
    if (::stat(target.Target.c_str(), &info) == 0) {
        mode = info.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    Module.Write = std::move(target);
    TWriteTarget& w = *Module.Write;
    w.Fd = RecordSystemCalls.MakeTemp(w.TempName.data());
    if (w.Fd < 0) {
        const int e = errno;
        w.TempName.clear();
        Module.Write.reset();
        throw EInOutError("Cannot create \"" + FileName + "\": " + std::strerror(e), ErrorKindOfErrno(e), FileName);
    }
    Module.Open = true;
    Guarded([&] {
        if (RecordSystemCalls.Fchmod(w.Fd, mode) != 0) {
            const int e = errno;
            RaiseWriteError(e, "set the permissions of \"" + w.TempName + "\"");
        }
    });
    return true;
}

bool CreateRecordBuffer()
{
    if (Module.Open)
        return false;
    TWriteTarget target;
    target.ToMemory = true;
    target.Buffer.resize(WriteBufferSize);
    Module.Write = std::move(target);
    Module.Open = true;
    return true;
}

std::vector<uint8_t> CloseRecordBuffer()
{
    if (!Module.Open || !Module.Write || !Module.Write->ToMemory)
        throw EInOutError("Cannot close a record buffer: none is open");
    TWriteTarget& w = *Module.Write;
    w.Buffer.resize(w.Used);
    std::vector<uint8_t> bytes = std::move(w.Buffer);
    ResetModule();
    return bytes;
}

// The files whose bytes were given rather than read from disk.
static std::map<std::string, std::vector<uint8_t>>& GivenFiles()
{
    static std::map<std::string, std::vector<uint8_t>> files;
    return files;
}

void SetRecordFileData(const std::string& Name, std::vector<uint8_t> Data)
{
    GivenFiles()[Name] = std::move(Data);
}

bool OpenRecordFile(const std::string& FileName)
{
    if (Module.Open || FileName.empty())
        return false;
    try {
        if (const auto given = GivenFiles().find(FileName); given != GivenFiles().end())
            return Guarded([&] { return OpenRecordMemory(given->second, FileName); });
        TRegularFile file;
        if (!file.Open(FileName)) {
            if (ArchiveFileName.empty())
                return false;
            std::optional<std::vector<uint8_t>> entry =
                Guarded([&] { return ArchiveFallback(ArchiveFileName, FileName); });
            return entry && OpenRecordMemory(std::move(*entry), FileName);
        }
        TRegularFile::TContents contents = file.ReadContents();
        return OpenRecordStream(std::make_unique<TMemoryStream>(std::move(contents.Bytes), contents.Read, FileName));
    } catch (...) {
        RethrowNamingFile<EReadError>(FileName);
    }
}

bool OpenRecordMemory(std::vector<uint8_t> Data, std::string_view Name)
{
    if (Module.Open)
        return false;
    return OpenRecordStream(std::make_unique<TMemoryStream>(std::move(Data), std::string(Name)));
}

bool CloseRecordFile()
{
    if (!Module.Open)
        return false;
    if (Module.Write && !Module.Write->ToMemory) {
        Guarded([] {
            FlushBuffer();
            TWriteTarget& w = *Module.Write;
            if (RecordSystemCalls.Fsync(w.Fd) != 0 && errno != EINVAL) {
                const int e = errno;
                RaiseWriteError(e, "sync");
            }
            const int fd = w.Fd;
            w.Fd = -1;
            if (RecordSystemCalls.Close(fd) != 0) {
                const int e = errno;
                RaiseWriteError(e, "close");
            }
            Commit(w);
        });
    }
    ResetModule();
    return true;
}

void AbandonRecordFile() noexcept
{
    ResetModule();
}

void FinalizeRecordModule()
{
    ResetModule();
    ArchiveFileName.clear();
}

void CheckRecordLayout()
{
    if (!Module.Open || !Module.Stream)
        return;
    const TMemoryStream& s = *Module.Stream;
    const uint8_t* const data = s.Memory();
    const uint64_t size = s.Size();
    // The records the sections walked so far were checked on the way; the
    // rest of the file is walked here.
    uint64_t p = Module.PastEndAt != UINT64_MAX ? Module.PastEndAt : Module.WalkedEnd;
    while (p < size) {
        const uint64_t left = size - p;
        uint64_t length;
        if (data[p] == 0)
            length = left < 2 ? UINT64_MAX : 2 + uint64_t(data[p + 1]);
        else
            length = left < 5 ? UINT64_MAX : 5 + uint64_t(LittleEndian32(data + p + 1));
        if (length > left) {
            const std::string name = s.Name();
            Guarded([&]() -> bool {
                throw EReadError("Record of \"" + name + "\" at offset " + std::to_string(p) +
                                     " runs past the end of the data (" + std::to_string(size) + " bytes)",
                                 TErrorKind::CutShort, name);
            });
        }
        p += length;
    }
}

bool RecordFileExists(const std::string& FileName)
{
    if (FileName.empty())
        return false;
    std::error_code ec;
    if (GivenFiles().count(FileName) != 0 || std::filesystem::exists(FileName, ec))
        return true;
    TZipEntry entry;
    return !ArchiveFileName.empty() && FindArchiveEntry(ArchiveFileName, FileName, entry);
}

bool WriteSection(std::string_view Name)
{
    return Guarded([&] {
        if (!Module.Write)
            throw EInOutError("Cannot write section \"" + std::string(Name) + "\": no record file is open for writing");
        const size_t n = NameLength(Name);
        uint8_t* header = Reserve(2 + n);
        header[0] = 0;
        header[1] = uint8_t(n);
        std::memcpy(header + 2, Name.data(), n);
        return true;
    });
}

bool WriteField(std::string_view Name, int32_t Size, const void* Data)
{
    if (!Module.Open || Name.empty())
        return false;
    return Guarded([&] {
        if (!Module.Write)
            throw EInOutError("Cannot write field \"" + std::string(Name) + "\": the record file is open for reading");
        if (Size < 0)
            throw EInOutError("Cannot write field \"" + std::string(Name) + "\": negative size");
        const size_t n = NameLength(Name);
        uint8_t* header = Reserve(1 + 4 + 1 + n + 4);
        header[0] = 1;
        PutUInt32(header + 1, uint32_t(n + uint32_t(Size) + 5));
        header[5] = uint8_t(n);
        std::memcpy(header + 6, Name.data(), n);
        PutUInt32(header + 6 + n, uint32_t(Size));
        if (Size > 0)
            Emit(Data, size_t(Size));
        return true;
    });
}

bool WriteString(std::string_view Name, const std::string& Value)
{
    return WriteField(Name, int32_t(Value.size()), Value.data());
}

bool WriteBoolean(std::string_view Name, bool Value)
{
    const uint8_t b = Value ? 1 : 0;
    return WriteField(Name, 1, &b);
}

bool WriteByte(std::string_view Name, uint8_t Value)
{
    return WriteField(Name, 1, &Value);
}

bool WriteWord(std::string_view Name, uint16_t Value)
{
    const uint8_t b[2] = {uint8_t(Value), uint8_t(Value >> 8)};
    return WriteField(Name, 2, b);
}

bool WriteBlock(std::string_view Name, const void* Data, int32_t Size)
{
    return WriteField(Name, Size, Data);
}

bool ReadSection(std::string& Name)
{
    if (!Module.Open || !Module.Stream)
        return false;
    return Guarded([&] {
        const std::string_view name = NextSection();
        Name.assign(name.data(), name.size());
        return true;
    });
}

bool ReadSectionFields(const std::string_view* Names, const TStoredName* Stored, size_t Count, TRecordField* Fields)
{
    if (!Module.Open || !Module.Stream) {
        for (size_t i = 0; i < Count; ++i)
            Fields[i] = {};
        return false;
    }
    return Guarded([&] {
        ReadOpenSectionFields(Names, Stored, Count, Fields);
        return true;
    });
}

bool ReadSectionsFields(const std::string_view* Names, const TStoredName* Stored, size_t Count, TRecordField* Fields,
                        size_t Sections, void (*Take)(void*), void* Context)
{
    if (!Module.Open || !Module.Stream) {
        for (size_t i = 0; i < Count; ++i)
            Fields[i] = {};
        for (size_t i = 0; i < Sections; ++i)
            Take(Context);
        return false;
    }
    return Guarded([&] {
        for (size_t i = 0; i < Sections; ++i) {
            i += TakeSectionsInOrder(Sections - i, Stored, Count, Fields, Take, Context);
            if (i == Sections)
                break;
            ReadOpenSectionFields(Names, Stored, Count, Fields);
            Take(Context);
        }
        return true;
    });
}

bool ReadBoolean(std::string_view Name, bool& Value)
{
    return ReadFound(Name, 1, [&](const TRecordField& field) { field.ReadBoolean(Value); });
}

bool ReadByte(std::string_view Name, uint8_t& Value)
{
    return ReadFound(Name, 1, [&](const TRecordField& field) { field.ReadByte(Value); });
}

bool ReadWord(std::string_view Name, uint16_t& Value)
{
    return ReadFound(Name, 2, [&](const TRecordField& field) { field.ReadWord(Value); });
}

bool ReadSmallInt(std::string_view Name, int16_t& Value)
{
    return ReadFound(Name, 2, [&](const TRecordField& field) { field.ReadLittleEndian(Value); });
}

bool ReadInteger(std::string_view Name, int32_t& Value)
{
    return ReadFound(Name, 4, [&](const TRecordField& field) { field.ReadLittleEndian(Value); });
}

bool ReadString(std::string_view Name, std::string& Value)
{
    return ReadFound(Name, SIZE_MAX, [&](const TRecordField& field) { field.ReadString(Value); });
}

bool ReadBlock(std::string_view Name, void* Dest, int32_t Capacity, int32_t& Size)
{
    return ReadFound(Name, SIZE_MAX, [&](const TRecordField& field) {
        const size_t count = Capacity < 0 ? 0 : (field.Size < uint32_t(Capacity) ? field.Size : size_t(Capacity));
        if (count)
            std::memcpy(Dest, field.Data, count);
        Size = int32_t(field.Size);
    });
}

bool LocateField(std::string_view Name, int32_t& Size)
{
    return ReadFound(Name, 0, [&](const TRecordField& field) { Size = int32_t(field.Size); });
}
