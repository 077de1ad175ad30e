#pragma once
// The tagged record file: the encoding shared by every data file.
//
// A file is a flat run of records: section headers (marker 0, name) and
// fields (marker 1, size, name, data length, data). Writing streams records
// to disk; reading loads the whole file into memory and looks fields up by
// name, ignoring ASCII letter case, inside the current section.
//
// The module keeps its state at module level: one record file is open at a
// time, for writing or for reading. Whenever a call raises an error (EReadError
// or EInOutError), the module is closed before the error leaves it, so the
// next open works.
//
// A written file replaces its target only when it is complete: the records go
// to a temporary file beside the target, which only CloseRecordFile, once
// everything is written and synced, moves into place. Every other way out
// (an error, AbandonRecordFile) removes the temporary file and leaves the
// target untouched.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "TMemoryStream.h"

// Path of a ZIP archive searched when a file to be read does not exist; empty
// means no archive.
extern std::string ArchiveFileName;

// What closing a written file does with the file it replaces.
enum class TReplaceMode {
    Overwrite,  // the new file takes its place
    KeepBackup, // it becomes FileName + ".bak", replacing the previous backup
};

// Opens FileName for writing. The records go to a temporary file beside it
// (beside the file a symbolic link leads to: the link is kept), with the
// permission bits of the file it replaces, or those of a new file. False when
// a record file is already open or FileName is empty; EInOutError when the
// system refuses.
bool CreateRecordFile(const std::string& FileName, TReplaceMode Mode = TReplaceMode::Overwrite);
// Opens FileName for reading (the file on disk, else an archive entry of the
// same name when ArchiveFileName is set). False when a file is already open,
// FileName is empty or nothing of that name is found.
bool OpenRecordFile(const std::string& FileName);
// Closes the open file. A written file is flushed, synced and moved into
// place (with KeepBackup, after the old file became the backup), then its
// folder is synced; when any step fails, EInOutError is raised and the files
// are as they were before CreateRecordFile. False when nothing is open.
bool CloseRecordFile();
// Closes whatever is open without moving a written file into place (its
// temporary file is removed). Never raises: meant for the ways out of a load
// or save that did not reach CloseRecordFile.
void AbandonRecordFile() noexcept;
// Abandons the record file when it leaves scope, so that a load or save that
// an error or an early return interrupts leaves nothing open and no temporary
// file; after CloseRecordFile it does nothing.
struct TRecordFileGuard {
    TRecordFileGuard() = default;
    TRecordFileGuard(const TRecordFileGuard&) = delete;
    TRecordFileGuard& operator=(const TRecordFileGuard&) = delete;
    ~TRecordFileGuard() { AbandonRecordFile(); }
};
// Opens a record file written into memory: the records are kept, not
// written anywhere, until CloseRecordBuffer hands them over (CloseRecordFile
// and AbandonRecordFile drop them). False when a record file is already open.
bool CreateRecordBuffer();
// Closes the file CreateRecordBuffer opened and returns its bytes; raises
// EInOutError when no such file is open.
std::vector<uint8_t> CloseRecordBuffer();
// True while a record file is open in either mode.
bool RecordFileOpen();

// Writers. WriteSection raises EInOutError when no file is open for writing;
// WriteField returns false, writing nothing, when no file is open or Name is
// empty.
bool WriteSection(std::string_view Name);
bool WriteField(std::string_view Name, int32_t Size, const void* Data);
bool WriteString(std::string_view Name, const std::string& Value);
bool WriteBoolean(std::string_view Name, bool Value);
bool WriteByte(std::string_view Name, uint8_t Value);
bool WriteWord(std::string_view Name, uint16_t Value);
bool WriteBlock(std::string_view Name, const void* Data, int32_t Size);

// Moves to the next section header after the current section and makes it
// current. False when no file is open; raises EReadError past the end.
bool ReadSection(std::string& Name);

// Typed readers: true when the field was found in the current section. A
// missing field leaves the target as it was. A field shorter than the target
// fills its first bytes only; a longer one fills the target's width only.
bool ReadBoolean(std::string_view Name, bool& Value);
bool ReadByte(std::string_view Name, uint8_t& Value);
bool ReadWord(std::string_view Name, uint16_t& Value);
bool ReadSmallInt(std::string_view Name, int16_t& Value);
bool ReadInteger(std::string_view Name, int32_t& Value);
bool ReadString(std::string_view Name, std::string& Value);
// A field's data as a lookup finds it, checked to lie within the file. Its
// readers fill a target as the typed readers above do; a field not found
// leaves the target as it was. TRecordField{} is a field not found.
struct TRecordField {
    const uint8_t* Data;
    uint32_t Size;
    bool Found;

    void ReadBoolean(bool& Value) const
    {
        if (Found && Size >= 1)
            Value = Data[0] != 0;
    }
    void ReadByte(uint8_t& Value) const
    {
        if (Found && Size >= 1)
            Value = Data[0];
    }
    // Little-endian, whatever the host: a field shorter than the target sets
    // its low bytes and keeps the high ones.
    template <typename T>
    void ReadLittleEndian(T& Value) const
    {
        using U = std::make_unsigned_t<T>;
        if (!Found)
            return;
        U u = 0;
        if (Size >= sizeof(T)) {
            for (size_t i = 0; i < sizeof(T); ++i)
                u = U(u | U(Data[i]) << (8 * i));
        } else {
            u = U(Value);
            for (size_t i = 0; i < Size; ++i)
                u = U((u & U(~(U(0xFF) << (8 * i)))) | U(Data[i]) << (8 * i));
        }
        Value = T(u);
    }
    void ReadWord(uint16_t& Value) const { ReadLittleEndian(Value); }
    void ReadString(std::string& Value) const
    {
        if (Found)
            Value.assign(reinterpret_cast<const char*>(Data), Size);
    }
};

// A name of at most 7 bytes as a field record stores it from its name length
// on, upper-cased: a field of that name written in upper case shows these
// bytes under the mask. Other names have a mask of 0 and never show it.
struct TStoredName {
    uint64_t Bytes = 1;
    uint64_t Mask = 0;
};

// The names a loader reads from a section, at most 32 of them and all
// different (in ASCII letter case too), with their stored forms and one that
// never matches after them.
template <size_t N>
class TFieldNames {
    static_assert(N >= 1 && N <= 32);

public:
    template <typename... T>
    constexpr explicit TFieldNames(const T&... Names) : FNames{std::string_view(Names)...}
    {
        static_assert(sizeof...(T) == N);
        for (size_t i = 0; i < N; ++i) {
            const std::string_view name = FNames[i];
            if (name.size() > 7)
                continue;
            uint64_t bytes = name.size();
            for (size_t j = 0; j < name.size(); ++j) {
                const unsigned char c = static_cast<unsigned char>(name[j]);
                bytes |= uint64_t(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c) << (8 * (j + 1));
            }
            FStored[i].Bytes = bytes;
            FStored[i].Mask = name.size() == 7 ? ~uint64_t(0) : (uint64_t(1) << (8 * (name.size() + 1))) - 1;
        }
    }
    const std::string_view* Names() const { return FNames.data(); }
    const TStoredName* Stored() const { return FStored.data(); }

private:
    std::array<std::string_view, N> FNames;
    std::array<TStoredName, N + 1> FStored{};
};

// Makes the next section current, as ReadSection does, and finds the fields of
// Names in it with one walk through its fields in file order: Fields[i] is
// what a lookup of Names[i] would find (the first field of that name, letter
// case ignored), or not found. The walk raises EReadError where the lookups
// of every name would: a found field whose data runs past the end, or a field
// record cut short before a name was found. False, every field not found,
// when no file is open.
bool ReadSectionFields(const std::string_view* Names, const TStoredName* Stored, size_t Count, TRecordField* Fields);
template <size_t N>
bool ReadSectionFields(const TFieldNames<N>& Names, std::array<TRecordField, N>& Fields)
{
    return ReadSectionFields(Names.Names(), Names.Stored(), N, Fields.data());
}

// Reads the next Sections sections as ReadSectionFields does, one after the
// other, and calls Take(Fields) with the fields of each before the next is
// read: a loader of a list of objects reads it so in one call. Take may not
// use the record module.
bool ReadSectionsFields(const std::string_view* Names, const TStoredName* Stored, size_t Count, TRecordField* Fields,
                        size_t Sections, void (*Take)(void*), void* Context);
template <size_t N, typename F>
bool ReadSectionsFields(const TFieldNames<N>& Names, size_t Sections, F&& Take)
{
    struct TContext {
        F& Take;
        std::array<TRecordField, N> Fields;
    } context{Take, {}};
    return ReadSectionsFields(
        Names.Names(), Names.Stored(), N, context.Fields.data(), Sections,
        [](void* c) {
            TContext& given = *static_cast<TContext*>(c);
            given.Take(std::as_const(given.Fields));
        },
        &context);
}

// Copies at most Capacity of the field's d data bytes to Dest and returns d
// in Size.
bool ReadBlock(std::string_view Name, void* Dest, int32_t Capacity, int32_t& Size);
// Finds the field, returns its data length in Size and leaves RecordStream()
// positioned at its first data byte.
bool LocateField(std::string_view Name, int32_t& Size);

// The memory stream of the file open for reading, or nullptr.
TMemoryStream* RecordStream();
// Position of the first record of the current section.
uint32_t SectionStart();

// Makes Data the open read file, as if read from disk (the archive fallback
// uses it). False when a record file is already open.
bool OpenRecordMemory(std::vector<uint8_t> Data, std::string_view Name);

// Makes Name stand for Data: OpenRecordFile(Name) opens a copy of these bytes
// and RecordFileExists(Name) is true, whatever the disk holds under that name.
// A program that reads a file from standard input ("-") gives its bytes so.
void SetRecordFileData(const std::string& Name, std::vector<uint8_t> Data);

// AbandonRecordFile, and empties ArchiveFileName.
void FinalizeRecordModule();

// Raises EReadError (CutShort) and closes the module unless the records of
// the file open for reading cover it exactly: a record whose size runs past
// the end, or bytes after the last record too few to form one, show a file
// cut short. A file cut exactly between two records passes. The sections
// walked by the reads so far are not walked again, so a load that calls it
// at its end pays only for the records it did not read.
void CheckRecordLayout();

// True when OpenRecordFile would find FileName: on disk, or as an archive
// entry when ArchiveFileName is set (the entry is not extracted).
bool RecordFileExists(const std::string& FileName);
