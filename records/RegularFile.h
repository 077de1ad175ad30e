#pragma once
// Opening a file to read it: every file the core and the tools read is opened
// here. Other programs may have left anything under a name: the file is
// opened without blocking (a FIFO with no writer, or a device, would hold a
// plain open or read forever), kept only when it is a regular file, and read
// no further than the size it had when it was opened, so that a file growing
// meanwhile cannot make a read run on.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What TRegularFile::TryOpen found under a name.
enum class TOpenResult {
    Opened,
    Missing,    // no file of that name (nor the file a symbolic link names)
    NotRegular, // a folder, FIFO, socket or device
    Failed,     // the system refused (permissions, I/O error...)
};

// A regular file open for reading, closed with its owner.
class TRegularFile {
public:
    TRegularFile() = default;
    ~TRegularFile();
    TRegularFile(TRegularFile&& Other) noexcept;
    TRegularFile& operator=(TRegularFile&& Other) noexcept;
    TRegularFile(const TRegularFile&) = delete;
    TRegularFile& operator=(const TRegularFile&) = delete;

    // Opens FileName, closing what was open. False, with nothing open, when
    // no file has that name; EReadError naming the file otherwise: of kind
    // NotRegularFile for a folder, FIFO, socket or device, else of the kind
    // of the system's error.
    bool Open(const std::string& FileName);
    // Open without raising: what was found, the error kept for RaiseOpenError.
    TOpenResult TryOpen(const std::string& FileName);
    // Raises the EReadError of the last TryOpen that did not open the file.
    [[noreturn]] void RaiseOpenError() const;
    // Why the last TryOpen or read failed, in a few English words ("not a
    // regular file (a named pipe)", or the system's message).
    std::string Failure() const;

    bool IsOpen() const { return FFd >= 0; }
    const std::string& FileName() const { return FFileName; }
    // The file's size when it was opened.
    uint64_t Size() const { return FSize; }
    // Reads up to Count bytes at Offset, never past Size(); the number read,
    // fewer only at the end (or when the file shrank). EReadError when the
    // system fails.
    size_t ReadAt(uint64_t Offset, void* Dest, size_t Count);
    // The whole file, Size() bytes or fewer when it shrank meanwhile.
    std::vector<uint8_t> ReadAll();
    // The same in a buffer that is not zeroed before the read: of its Size()
    // bytes, the first Read are the file's.
    struct TContents {
        std::unique_ptr<uint8_t[]> Bytes;
        size_t Read = 0;
    };
    TContents ReadContents();
    void Close() noexcept;

private:
    int FFd = -1;
    uint64_t FSize = 0;
    std::string FFileName;
    int FErrno = 0;          // of the last failure, 0 for a file not regular
    unsigned FFileType = 0;  // the st_mode type bits of a file not regular
};

// The whole content of FileName, read through TRegularFile; EReadError when
// it cannot be read, a missing file included (kind InputOutput, ENOENT's text).
std::vector<uint8_t> ReadRegularFile(const std::string& FileName);
// The same without raising: false, with Reason set as Failure() words it,
// when the file cannot be read.
bool ReadRegularFile(const std::string& FileName, std::vector<uint8_t>& Bytes, std::string& Reason);
