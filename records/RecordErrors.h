#pragma once
// Errors raised by the record module and by streams: one type for reads that
// fail (data cut short, a file that cannot be read) and one for failures of
// the operating system while creating or writing a file.
//
// Each error carries the file it concerns and a kind, the reason in terms a
// user can act on; what() keeps the technical detail (offsets, the system's
// message) in English.

#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>

enum class TErrorKind {
    InputOutput,  // the device or the system failed (EIO and the like)
    DiskFull,     // no room left on the device, or the quota is used up
    NoPermission, // the user may not read or write the file or its folder
    ReadOnly,     // the file system is mounted read-only
    CutShort,     // the data ends too soon or is damaged
    NotScenario,  // a readable file of another kind
    OutOfMemory,  // an allocation failed
    TooLarge,     // more than the format or a documented cap allows
    NotRegularFile, // a folder, FIFO, socket or device where a file was to be read
};

// The kind of a failed system call's errno.
TErrorKind ErrorKindOfErrno(int Errno);

class ERecordError : public std::runtime_error {
public:
    ERecordError(const std::string& What, TErrorKind Kind, std::string FileName = {})
        : std::runtime_error(What), FKind(Kind), FFileName(std::move(FileName))
    {
    }

    TErrorKind Kind() const { return FKind; }
    // The file concerned, empty when no file is known.
    const std::string& FileName() const { return FFileName; }

private:
    TErrorKind FKind;
    std::string FFileName;
};

// A read failed; by default because the data is cut short or damaged.
class EReadError : public ERecordError {
public:
    explicit EReadError(const std::string& What, TErrorKind Kind = TErrorKind::CutShort, std::string FileName = {})
        : ERecordError(What, Kind, std::move(FileName))
    {
    }
};

// A file could not be created or written; by default an input/output error.
class EInOutError : public ERecordError {
public:
    explicit EInOutError(const std::string& What, TErrorKind Kind = TErrorKind::InputOutput,
                         std::string FileName = {})
        : ERecordError(What, Kind, std::move(FileName))
    {
    }
};

// Rethrows the exception in flight; a failed allocation becomes a TError
// (EReadError or EInOutError) of kind OutOfMemory naming FileName, so that
// the user is told which file and why.
template <class TError>
[[noreturn]] void RethrowNamingFile(const std::string& FileName)
{
    try {
        throw;
    } catch (const std::bad_alloc&) {
        throw TError("Out of memory while " + std::string(std::is_same_v<TError, EReadError> ? "loading" : "saving") +
                         " \"" + FileName + "\"",
                     TErrorKind::OutOfMemory, FileName);
    }
}
