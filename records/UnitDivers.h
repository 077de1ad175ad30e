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

#include <cstdint>
#include <string>
#include <string_view>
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
