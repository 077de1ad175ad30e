#include "UnitDivers.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "UnitUnzip.h"

std::string ArchiveFileName;

namespace {

// The file being written: a temporary file beside the target, filled through
// a buffer of our own so that many small records cost one system call.
struct TWriteTarget {
    std::string FileName;
    std::string TempName;
    int Fd = -1;
    std::vector<uint8_t> Buffer;
    size_t Used = 0;
    uint64_t Written = 0;
};

// A field of the current section as found while scanning it.
struct TFieldEntry {
    uint64_t Name;       // position of the name bytes
    uint8_t NameLength;
    uint64_t DataLength; // position of the 32-bit data length
};

struct TRecordModule {
    bool Open = false;
    std::optional<TWriteTarget> Write;
    std::unique_ptr<TMemoryStream> Stream;
    uint64_t SectionStart = 0;
    // The fields of the current section scanned so far, in file order, so
    // that the lookups of one section parse each record once. Scanning stops
    // exactly where a lookup from the section start would.
    std::vector<TFieldEntry> Fields;
    uint64_t FieldsSection = UINT64_MAX; // SectionStart the list belongs to
    uint64_t FieldsEnd = 0;              // position of the next record to scan
    bool FieldsComplete = false;         // the scan reached the end of the section
    uint64_t FieldNames = 0;             // NameBit of every field scanned
};

TRecordModule Module;

constexpr size_t WriteBufferSize = 1 << 20;

std::string ErrnoText()
{
    return std::strerror(errno);
}

void DiscardWriteTarget()
{
    if (!Module.Write)
        return;
    if (Module.Write->Fd >= 0)
        ::close(Module.Write->Fd);
    ::unlink(Module.Write->TempName.c_str());
    Module.Write.reset();
}

void ForgetFields()
{
    Module.Fields.clear();
    Module.FieldsSection = UINT64_MAX;
}

void ResetModule()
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

[[noreturn]] void RaiseWriteError(const std::string& what)
{
    const std::string name = Module.Write ? Module.Write->FileName : std::string();
    throw EInOutError("Cannot write \"" + name + "\": " + what);
}

void WriteAll(const uint8_t* p, size_t left)
{
    TWriteTarget& w = *Module.Write;
    while (left > 0) {
        ssize_t n = ::write(w.Fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            RaiseWriteError(ErrnoText() + " at offset " + std::to_string(w.Written));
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

void Emit(const void* data, size_t size)
{
    TWriteTarget& w = *Module.Write;
    if (w.Used + size > WriteBufferSize) {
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
    if (w.Used + size > WriteBufferSize)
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

char UpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

bool SameName(const uint8_t* Data, const TFieldEntry& field, std::string_view Name)
{
    if (field.NameLength != Name.size())
        return false;
    const uint8_t* stored = Data + field.Name;
    for (size_t i = 0; i < Name.size(); ++i)
        if (UpperAscii(char(stored[i])) != UpperAscii(Name[i]))
            return false;
    return true;
}

// One of 64 bits for a name, the same for names equal but for letter case.
uint64_t NameBit(const uint8_t* Name, size_t Length)
{
    if (Length == 0)
        return 1;
    const unsigned first = uint8_t(UpperAscii(char(Name[0]))), last = uint8_t(UpperAscii(char(Name[Length - 1])));
    return uint64_t(1) << ((Length * 11 + first * 5 + last) & 63);
}

uint32_t LittleEndian32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

[[noreturn]] void RaiseCutField(TMemoryStream& s, const TFieldEntry& field, std::string_view Name)
{
    s.Seek(field.DataLength);
    s.ReadUInt32();
    throw EReadError("Field \"" + std::string(Name) + "\" of \"" + s.Name() + "\" at offset " +
                     std::to_string(field.DataLength) + " runs past the end of the data");
}

// Positions the stream at the data of a found field and returns its length.
inline uint32_t EnterField(TMemoryStream& s, const TFieldEntry& field, std::string_view Name)
{
    const uint64_t at = field.DataLength, size = s.Size();
    if (at > size || size - at < 4)
        RaiseCutField(s, field, Name);
    const uint32_t d = LittleEndian32(s.Memory() + at);
    if (d > size - at - 4)
        RaiseCutField(s, field, Name);
    s.Seek(at + 4);
    return d;
}

constexpr int64_t NotFound = -1;

// Raises the stream's read error for a field record at P whose header or
// name runs past the end of the data.
[[noreturn]] void RaiseCutRecord(TMemoryStream& s, uint64_t P)
{
    s.Seek(P + 1);
    s.ReadUInt32();
    s.Skip(s.ReadUInt8());
    throw EReadError("Field record of \"" + s.Name() + "\" at offset " + std::to_string(P) +
                     " runs past the end of the data");
}

// Looks Name up in the current section: the first field of that name, walking
// the records from the section start up to the first record that is not a
// field. On success the stream stands at the field's data and the data length
// is returned; NotFound otherwise.
int64_t FindField(std::string_view Name)
{
    if (!Module.Open || !Module.Stream)
        return NotFound;
    TMemoryStream& s = *Module.Stream;
    if (Module.FieldsSection != Module.SectionStart) {
        Module.Fields.clear();
        Module.FieldsSection = Module.SectionStart;
        Module.FieldsEnd = Module.SectionStart;
        Module.FieldsComplete = false;
        Module.FieldNames = 0;
    }
    const uint8_t* const data = s.Memory();
    // Fields are mostly read in file order, so the name is usually not among
    // those scanned yet; the name bits tell without comparing.
    const uint64_t bit = NameBit(reinterpret_cast<const uint8_t*>(Name.data()), Name.size());
    if (Module.FieldNames & bit)
        for (const TFieldEntry& field : Module.Fields)
            if (SameName(data, field, Name))
                return EnterField(s, field, Name);
    if (Module.FieldsComplete)
        return NotFound;
    const uint64_t size = s.Size();
    uint64_t p = Module.FieldsEnd;
    for (;;) {
        if (p + 1 >= size || data[p] != 1) {
            Module.FieldsComplete = true;
            return NotFound;
        }
        // Marker, 32-bit record size, name length, name.
        if (size - p < 6 || size - p - 6 < data[p + 5])
            RaiseCutRecord(s, p);
        const uint8_t nameLength = data[p + 5];
        const uint64_t next = p + uint64_t(LittleEndian32(data + p + 1)) + 5;
        TFieldEntry& field = Module.Fields.emplace_back();
        field.Name = p + 6;
        field.NameLength = nameLength;
        field.DataLength = p + 6 + nameLength;
        Module.FieldsEnd = next;
        Module.FieldNames |= NameBit(data + p + 6, nameLength);
        if (SameName(data, field, Name))
            return EnterField(s, field, Name);
        p = next;
    }
}

// Copies the found field's data into a target of fixed width, first byte first.
bool ReadFixed(std::string_view Name, void* target, size_t width)
{
    return Guarded([&] {
        const int64_t found = FindField(Name);
        if (found == NotFound)
            return false;
        const uint32_t d = uint32_t(found);
        const size_t count = d < width ? d : width;
        Module.Stream->ReadBuffer(target, count);
        return true;
    });
}

std::string FolderOf(const std::string& fileName)
{
    std::filesystem::path folder = std::filesystem::path(fileName).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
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

bool CreateRecordFile(const std::string& FileName)
{
    if (Module.Open || FileName.empty())
        return false;
    const std::string base = std::filesystem::path(FileName).filename().string();
    std::string temp = FolderOf(FileName) + "/." + base + ".XXXXXX";
    std::vector<char> pattern(temp.begin(), temp.end());
    pattern.push_back('\0');
    int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        throw EInOutError("Cannot create \"" + FileName + "\": " + ErrnoText());
    // mkstemp makes the file private; give it the permissions of a new file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);

    TWriteTarget target;
    target.FileName = FileName;
    target.TempName = pattern.data();
    target.Fd = fd;
    target.Buffer.resize(WriteBufferSize);
    Module.Write = std::move(target);
    Module.Open = true;
    return true;
}

bool OpenRecordFile(const std::string& FileName)
{
    if (Module.Open || FileName.empty())
        return false;
    std::error_code ec;
    if (!std::filesystem::exists(FileName, ec)) {
        if (!ArchiveFileName.empty())
            return Guarded([&] { return ArchiveFallback(FileName); });
        return false;
    }
    std::FILE* f = std::fopen(FileName.c_str(), "rb");
    if (!f)
        throw EReadError("Cannot read \"" + FileName + "\": " + ErrnoText());
    std::vector<uint8_t> data;
    struct stat info {};
    if (::fstat(::fileno(f), &info) == 0 && S_ISREG(info.st_mode))
        data.reserve(size_t(info.st_size));
    bool failed = false;
    for (;;) {
        // Read into the reserved room, growing only when the file grew meanwhile.
        const size_t room = data.capacity() > data.size() ? data.capacity() - data.size() : size_t(1) << 16;
        const size_t old = data.size();
        data.resize(old + room);
        const size_t n = std::fread(data.data() + old, 1, room, f);
        data.resize(old + n);
        if (n < room) {
            failed = std::ferror(f) != 0;
            break;
        }
    }
    std::fclose(f);
    if (failed)
        throw EReadError("Cannot read \"" + FileName + "\" at offset " + std::to_string(data.size()));
    return OpenRecordMemory(std::move(data), FileName);
}

bool OpenRecordMemory(std::vector<uint8_t> Data, std::string_view Name)
{
    if (Module.Open)
        return false;
    Module.Stream = std::make_unique<TMemoryStream>(std::move(Data), std::string(Name));
    Module.SectionStart = 0;
    ForgetFields();
    Module.Open = true;
    return true;
}

bool CloseRecordFile()
{
    if (!Module.Open)
        return false;
    if (Module.Write) {
        Guarded([] {
            FlushBuffer();
            TWriteTarget& w = *Module.Write;
            if (::fsync(w.Fd) != 0 && errno != EINVAL)
                RaiseWriteError(ErrnoText());
            const int fd = w.Fd;
            w.Fd = -1;
            if (::close(fd) != 0)
                RaiseWriteError(ErrnoText());
            if (std::rename(w.TempName.c_str(), w.FileName.c_str()) != 0)
                RaiseWriteError(ErrnoText());
            Module.Write.reset();
        });
    }
    ResetModule();
    return true;
}

void FinalizeRecordModule()
{
    ResetModule();
    ArchiveFileName.clear();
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
        TMemoryStream& s = *Module.Stream;
        // The records the field scan of this section passed are fields; the
        // next section can only start after them.
        uint64_t start = Module.FieldsSection == Module.SectionStart ? Module.FieldsEnd : Module.SectionStart;
        for (;;) {
            s.Seek(start);
            if (s.ReadUInt8() == 0) {
                const uint8_t n = s.ReadUInt8();
                const uint8_t* name = s.Take(n);
                Name.assign(reinterpret_cast<const char*>(name), n);
                Module.SectionStart = start + 2 + n;
                return true;
            }
            start += uint64_t(s.ReadUInt32()) + 5;
        }
    });
}

bool ReadBoolean(std::string_view Name, bool& Value)
{
    uint8_t b = Value ? 1 : 0;
    if (!ReadFixed(Name, &b, 1))
        return false;
    Value = b != 0;
    return true;
}

bool ReadByte(std::string_view Name, uint8_t& Value)
{
    return ReadFixed(Name, &Value, 1);
}

// Multi-byte targets are filled in little-endian order, so a short field
// sets the low bytes and keeps the high ones on any host.
template <typename T>
bool ReadLittleEndian(std::string_view Name, T& Value)
{
    using U = std::make_unsigned_t<T>;
    return Guarded([&] {
        const int64_t found = FindField(Name);
        if (found == NotFound)
            return false;
        const size_t count = uint32_t(found) < sizeof(T) ? uint32_t(found) : sizeof(T);
        const uint8_t* p = Module.Stream->Take(count);
        U u = 0;
        if (count == sizeof(T)) {
            for (size_t i = 0; i < sizeof(T); ++i)
                u = U(u | U(p[i]) << (8 * i));
        } else {
            u = U(Value);
            for (size_t i = 0; i < count; ++i)
                u = U((u & U(~(U(0xFF) << (8 * i)))) | U(p[i]) << (8 * i));
        }
        Value = T(u);
        return true;
    });
}

bool ReadWord(std::string_view Name, uint16_t& Value)
{
    return ReadLittleEndian(Name, Value);
}

bool ReadSmallInt(std::string_view Name, int16_t& Value)
{
    return ReadLittleEndian(Name, Value);
}

bool ReadInteger(std::string_view Name, int32_t& Value)
{
    return ReadLittleEndian(Name, Value);
}

bool ReadString(std::string_view Name, std::string& Value)
{
    return Guarded([&] {
        const int64_t found = FindField(Name);
        if (found == NotFound)
            return false;
        const uint32_t d = uint32_t(found);
        const uint8_t* p = Module.Stream->Take(d);
        Value.assign(reinterpret_cast<const char*>(p), d);
        return true;
    });
}

bool ReadBlock(std::string_view Name, void* Dest, int32_t Capacity, int32_t& Size)
{
    return Guarded([&] {
        const int64_t found = FindField(Name);
        if (found == NotFound)
            return false;
        const uint32_t d = uint32_t(found);
        const uint8_t* p = Module.Stream->Take(d);
        const size_t count = Capacity < 0 ? 0 : (d < uint32_t(Capacity) ? d : size_t(Capacity));
        if (count)
            std::memcpy(Dest, p, count);
        Size = int32_t(d);
        return true;
    });
}

bool LocateField(std::string_view Name, int32_t& Size)
{
    return Guarded([&] {
        const int64_t found = FindField(Name);
        if (found == NotFound)
            return false;
        const uint32_t d = uint32_t(found);
        Size = int32_t(d);
        return true;
    });
}
