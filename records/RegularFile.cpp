#include "RegularFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "RecordErrors.h"
#include "SystemCalls.h"

namespace {

// What a file of these type bits is, for messages.
const char* FileTypeName(unsigned Type)
{
    switch (Type & S_IFMT) {
    case S_IFDIR:
        return "a folder";
    case S_IFIFO:
        return "a named pipe";
    case S_IFSOCK:
        return "a socket";
    case S_IFCHR:
        return "a character device";
    case S_IFBLK:
        return "a block device";
    default:
        return "not a file";
    }
}

bool IsMissing(int Errno)
{
    return Errno == ENOENT || Errno == ENOTDIR;
}

} // namespace

TRegularFile::~TRegularFile()
{
    Close();
}

TRegularFile::TRegularFile(TRegularFile&& Other) noexcept
{
    *this = std::move(Other);
}

TRegularFile& TRegularFile::operator=(TRegularFile&& Other) noexcept
{
    if (this != &Other) {
        Close();
        FFd = Other.FFd;
        FSize = Other.FSize;
        FFileName = std::move(Other.FFileName);
        FErrno = Other.FErrno;
        FFileType = Other.FFileType;
        Other.FFd = -1;
        Other.FSize = 0;
    }
    return *this;
}

void TRegularFile::Close() noexcept
{
    if (FFd >= 0)
        ::close(FFd);
    FFd = -1;
    FSize = 0;
}

TOpenResult TRegularFile::TryOpen(const std::string& FileName)
{
    Close();
    FFileName = FileName;
    FErrno = 0;
    FFileType = 0;
    // A name that is known not to be a regular file is not opened at all:
    // opening some devices has effects of its own.
    struct stat info {};
    if (::stat(FileName.c_str(), &info) != 0) {
        FErrno = errno;
        return IsMissing(FErrno) ? TOpenResult::Missing : TOpenResult::Failed;
    }
    if (!S_ISREG(info.st_mode)) {
        FFileType = unsigned(info.st_mode);
        return TOpenResult::NotRegular;
    }
    // The name may have been given to something else since: the open never
    // waits, and the file opened is the one checked.
    const int fd = ::open(FileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        FErrno = errno;
        if (FErrno == ENXIO) {
            // A socket, or a device without its driver.
            FErrno = 0;
            FFileType = S_IFSOCK;
            return TOpenResult::NotRegular;
        }
        return IsMissing(FErrno) ? TOpenResult::Missing : TOpenResult::Failed;
    }
    if (::fstat(fd, &info) != 0) {
        FErrno = errno;
        ::close(fd);
        return TOpenResult::Failed;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        FFileType = unsigned(info.st_mode);
        return TOpenResult::NotRegular;
    }
    // Reads of a regular file never wait anyway; the flag is cleared so that
    // the descriptor behaves as any other.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        FErrno = errno;
        ::close(fd);
        return TOpenResult::Failed;
    }
    FFd = fd;
    FSize = uint64_t(info.st_size);
    return TOpenResult::Opened;
}

bool TRegularFile::Open(const std::string& FileName)
{
    const TOpenResult result = TryOpen(FileName);
    if (result == TOpenResult::Opened)
        return true;
    if (result == TOpenResult::Missing)
        return false;
    RaiseOpenError();
}

std::string TRegularFile::Failure() const
{
    if (FErrno == 0)
        return std::string("not a regular file (") + FileTypeName(FFileType) + ")";
    return std::strerror(FErrno);
}

void TRegularFile::RaiseOpenError() const
{
    throw EReadError("Cannot read \"" + FFileName + "\": " + Failure(),
                     FErrno == 0 ? TErrorKind::NotRegularFile : ErrorKindOfErrno(FErrno), FFileName);
}

size_t TRegularFile::ReadAt(uint64_t Offset, void* Dest, size_t Count)
{
    if (FFd < 0 || Offset >= FSize)
        return 0;
    if (Count > FSize - Offset)
        Count = size_t(FSize - Offset);
    uint8_t* p = static_cast<uint8_t*>(Dest);
    size_t done = 0;
    while (done < Count) {
        const ssize_t n = RecordSystemCalls.Pread(FFd, p + done, Count - done, off_t(Offset + done));
        if (n < 0) {
            const int e = errno;
            if (e == EINTR)
                continue;
            FErrno = e;
            throw EReadError("Cannot read \"" + FFileName + "\" at offset " + std::to_string(Offset + done) + ": " +
                                 std::strerror(e),
                             ErrorKindOfErrno(e), FFileName);
        }
        if (n == 0)
            break;
        done += size_t(n);
    }
    return done;
}

std::vector<uint8_t> TRegularFile::ReadAll()
{
    std::vector<uint8_t> data(static_cast<size_t>(FSize));
    data.resize(ReadAt(0, data.data(), data.size()));
    return data;
}

TRegularFile::TContents TRegularFile::ReadContents()
{
    TContents contents;
    contents.Bytes.reset(new uint8_t[static_cast<size_t>(FSize)]);
    contents.Read = ReadAt(0, contents.Bytes.get(), static_cast<size_t>(FSize));
    return contents;
}

std::vector<uint8_t> ReadRegularFile(const std::string& FileName)
{
    TRegularFile file;
    if (file.TryOpen(FileName) != TOpenResult::Opened)
        file.RaiseOpenError();
    return file.ReadAll();
}

bool ReadRegularFile(const std::string& FileName, std::vector<uint8_t>& Bytes, std::string& Reason)
{
    TRegularFile file;
    if (file.TryOpen(FileName) != TOpenResult::Opened) {
        Reason = file.Failure();
        return false;
    }
    try {
        Bytes = file.ReadAll();
    } catch (const EReadError&) {
        Reason = file.Failure();
        return false;
    }
    return true;
}
