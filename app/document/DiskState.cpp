#include "document/DiskState.h"

#include <QCryptographicHash>
#include <QFile>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "RecordErrors.h"
#include "RegularFile.h"

namespace {

// The hash of the regular file FileName, or an empty one when it cannot be
// read whole. Opened without waiting (a FIFO put there meanwhile is refused,
// not waited for), read no further than its size, and outside the record
// module's calls, which belong to loads and saves.
QByteArray HashOfFile(const QString& FileName)
{
    const int fd = ::open(QFile::encodeName(FileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    struct stat info {};
    bool whole = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    std::vector<char> chunk(size_t(1) << 20);
    for (off_t left = whole ? info.st_size : 0; left > 0;) {
        const ssize_t n = ::read(fd, chunk.data(), size_t(std::min<off_t>(left, off_t(chunk.size()))));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            whole = n == 0;
            break;
        }
        hash.addData(QByteArrayView(chunk.data(), n));
        left -= n;
    }
    ::close(fd);
    return whole ? hash.result() : QByteArray();
}

} // namespace

bool TDiskState::SameStat(const TDiskState& Other) const
{
    return Exists == Other.Exists && Regular == Other.Regular && Device == Other.Device && Inode == Other.Inode &&
           Size == Other.Size && ModifiedNs == Other.ModifiedNs && ChangedNs == Other.ChangedNs;
}

TDiskState StatOnDisk(const QString& FileName)
{
    TDiskState state;
    struct stat info {};
    if (FileName.isEmpty() || ::stat(QFile::encodeName(FileName).constData(), &info) != 0)
        return state;
    state.Exists = true;
    state.Regular = S_ISREG(info.st_mode);
    state.Device = uint64_t(info.st_dev);
    state.Inode = uint64_t(info.st_ino);
    state.Size = uint64_t(info.st_size);
    state.ModifiedNs = int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    state.ChangedNs = int64_t(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    return state;
}

QByteArray ContentHash(const uint8_t* Data, size_t Size)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(Data), qsizetype(Size)));
    return hash.result();
}

bool ReadWithState(const QString& FileName, std::vector<uint8_t>& Bytes, TDiskState& State)
{
    State = StatOnDisk(FileName);
    const std::string name = QFile::encodeName(FileName).toStdString();
    try {
        TRegularFile file;
        if (!file.Open(name))
            return false;
        Bytes = file.ReadAll();
    } catch (...) {
        RethrowNamingFile<EReadError>(name);
    }
    State.Hash = ContentHash(Bytes.data(), Bytes.size());
    return true;
}

TDiskState ReadDiskState(const QString& FileName)
{
    TDiskState state = StatOnDisk(FileName);
    if (state.Regular)
        state.Hash = HashOfFile(FileName);
    return state;
}

TDiskChange CompareWithDisk(const QString& FileName, const TDiskState& Known, TDiskState& Now, bool ReadAlways)
{
    Now = StatOnDisk(FileName);
    if (!Now.Exists)
        return Known.Exists ? TDiskChange::Removed : TDiskChange::Same;
    if (Now.SameStat(Known) && !(ReadAlways && Known.Regular)) {
        Now.Hash = Known.Hash;
        return TDiskChange::Same;
    }
    Now = ReadDiskState(FileName);
    return !Known.Hash.isEmpty() && Now.Hash == Known.Hash ? TDiskChange::Same : TDiskChange::Changed;
}
