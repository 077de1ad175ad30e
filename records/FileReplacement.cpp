#include "FileReplacement.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "RecordErrors.h"
#include "RegularFile.h"
#include "SystemCalls.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view RandomPart = "XXXXXX";
// A temporary file left for longer than this belongs to a save that ended.
constexpr auto StaleAge = std::chrono::hours(1);

std::string FolderOf(const std::string& File)
{
    const fs::path folder = fs::path(File).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

std::string NameOf(const std::string& File)
{
    return fs::path(File).filename().string();
}

// The longest file name the folder's file system takes.
size_t NameMax(const std::string& Folder)
{
    const long n = ::pathconf(Folder.c_str(), _PC_NAME_MAX);
    return n > 0 ? size_t(n) : 255;
}

std::string HashedName(std::string_view Name)
{
    uint64_t h = 0xcbf29ce484222325u;
    for (char c : Name)
        h = (h ^ uint8_t(c)) * 0x100000001b3u;
    static const char digits[] = "0123456789abcdef";
    std::string hex(16, '0');
    for (int i = 15; i >= 0; --i, h >>= 4)
        hex[size_t(i)] = digits[h & 15];
    hex.insert(0, ".~");
    hex += '.';
    return hex;
}

// The prefixes before the random part of the two forms of temporary names of
// a file named Name.
std::string PlainPrefix(std::string_view Name)
{
    std::string prefix(1, '.');
    prefix.append(Name);
    prefix += '.';
    return prefix;
}

// Fills the random part at the end of Pattern with letters and digits, as
// mkstemp does, for names that mkstemp cannot make (hard links).
void FillRandomPart(std::string& Pattern)
{
    static uint64_t state = uint64_t(::getpid()) << 32 ^
                            uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    uint64_t z = (state += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    z ^= z >> 31;
    for (size_t i = Pattern.size() - RandomPart.size(); i < Pattern.size(); ++i, z /= 62)
        Pattern[i] = letters[z % 62];
}

[[noreturn]] void Raise(const TReplacement& R, int Errno, const std::string& What)
{
    throw EInOutError("Cannot write \"" + R.FileName + "\": " + What + ": " + std::strerror(Errno),
                      ErrorKindOfErrno(Errno), R.FileName);
}

// The errors of link(2) that say the file system makes no hard links (or
// no more for this file), rather than that something failed.
bool NoHardLinks(int Errno)
{
    return Errno == EPERM || Errno == EXDEV || Errno == ENOTSUP || Errno == EOPNOTSUPP || Errno == EMLINK ||
           Errno == ENOSYS;
}

void WriteAll(const TReplacement& R, int Fd, const uint8_t* Data, size_t Count, const char* What = "write a copy of the old file")
{
    while (Count > 0) {
        const ssize_t n = RecordSystemCalls.Write(Fd, Data, Count);
        if (n < 0) {
            const int e = errno;
            if (e == EINTR)
                continue;
            Raise(R, e, What);
        }
        Data += n;
        Count -= size_t(n);
    }
}

// Copies From into a new synced file named after Name, a pattern that
// receives the name made, with From's permission bits. The copy is removed
// again when a step fails.
void CopyUnderTemporaryName(const TReplacement& R, const std::string& From, std::string& Name)
{
    const TSystemCalls& sys = RecordSystemCalls;
    std::vector<uint8_t> buffer(size_t(1) << 20);
    TRegularFile source;
    struct stat info {};
    try {
        if (!source.Open(From))
            Raise(R, ENOENT, "copy \"" + From + "\"");
    } catch (const EReadError& e) {
        throw EInOutError(e.what(), e.Kind(), R.FileName);
    }
    if (::stat(From.c_str(), &info) != 0)
        info.st_mode = 0600;
    const int fd = sys.MakeTemp(Name.data());
    if (fd < 0) {
        const int e = errno;
        Raise(R, e, "create \"" + Name + "\"");
    }
    bool open = true;
    try {
        if (sys.Fchmod(fd, info.st_mode & 07777) != 0) {
            const int e = errno;
            Raise(R, e, "set the permissions of \"" + Name + "\"");
        }
        for (uint64_t at = 0;;) {
            size_t n = 0;
            try {
                n = source.ReadAt(at, buffer.data(), buffer.size());
            } catch (const EReadError& e) {
                throw EInOutError(e.what(), e.Kind(), R.FileName);
            }
            if (n == 0)
                break;
            WriteAll(R, fd, buffer.data(), n);
            at += n;
        }
        if (sys.Fsync(fd) != 0 && errno != EINVAL) {
            const int e = errno;
            Raise(R, e, "sync \"" + Name + "\"");
        }
        open = false;
        if (sys.Close(fd) != 0) {
            const int e = errno;
            Raise(R, e, "close \"" + Name + "\"");
        }
    } catch (...) {
        if (open)
            sys.Close(fd);
        sys.Unlink(Name.c_str());
        throw;
    }
}

// Makes a hard link to From under a name after Name, a temporary pattern
// that receives the name made. False, with nothing made, when the file
// system makes no hard links; EInOutError when the system fails otherwise.
bool LinkUnderTemporaryName(const TReplacement& R, const std::string& From, std::string& Name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        FillRandomPart(Name);
        if (RecordSystemCalls.Link(From.c_str(), Name.c_str()) == 0)
            return true;
        const int e = errno;
        if (NoHardLinks(e))
            return false;
        if (e != EEXIST)
            Raise(R, e, "link \"" + From + "\" to \"" + Name + "\"");
    }
    Raise(R, EEXIST, "link \"" + From + "\" under a temporary name");
}

// Gives the file From a second name after Name, as LinkUnderTemporaryName
// does, or through a synced copy where the file system makes no hard links.
void TwinUnderTemporaryName(const TReplacement& R, const std::string& From, std::string& Name)
{
    const std::string pattern = Name;
    if (LinkUnderTemporaryName(R, From, Name))
        return;
    Name = pattern;
    CopyUnderTemporaryName(R, From, Name);
}

// Makes the renames in a folder durable.
void SyncFolder(const TReplacement& R, const std::string& Folder)
{
    const TSystemCalls& sys = RecordSystemCalls;
    const int fd = sys.OpenFolder(Folder.c_str());
    if (fd < 0) {
        const int e = errno;
        Raise(R, e, "open folder \"" + Folder + "\"");
    }
    if (sys.Fsync(fd) != 0 && errno != EINVAL) {
        const int e = errno;
        sys.Close(fd);
        Raise(R, e, "sync folder \"" + Folder + "\"");
    }
    if (sys.Close(fd) != 0) {
        const int e = errno;
        Raise(R, e, "close folder \"" + Folder + "\"");
    }
}

bool Exists(const std::string& Path)
{
    struct stat info {};
    return ::lstat(Path.c_str(), &info) == 0;
}

void ReplaceWithoutBackup(TReplacement& R, const std::string& Folder)
{
    if (RecordSystemCalls.Rename(R.Temporary.c_str(), R.Target.c_str()) != 0) {
        const int e = errno;
        Raise(R, e, "rename \"" + R.Temporary + "\" to \"" + R.Target + "\"");
    }
    R.Temporary.clear();
    SyncFolder(R, Folder);
}

} // namespace

std::string TemporaryPattern(const std::string& Target)
{
    const std::string folder = FolderOf(Target), name = NameOf(Target);
    std::string pattern = PlainPrefix(name);
    if (pattern.size() + RandomPart.size() > NameMax(folder))
        pattern = HashedName(name);
    return folder + "/" + pattern + std::string(RandomPart);
}

void RemoveStaleTemporaries(const std::string& Target) noexcept
{
    try {
        const std::string folder = FolderOf(Target), name = NameOf(Target);
        const std::vector<std::string> prefixes = {PlainPrefix(name), HashedName(name), PlainPrefix(name + ".bak"),
                                                   HashedName(name + ".bak")};
        const auto limit = std::chrono::system_clock::now() - StaleAge;
        DIR* d = ::opendir(folder.c_str());
        if (!d)
            return;
        std::vector<std::string> stale;
        while (const dirent* e = ::readdir(d)) {
            const std::string_view entry = e->d_name;
            for (const std::string& prefix : prefixes) {
                if (entry.size() != prefix.size() + RandomPart.size() || entry.substr(0, prefix.size()) != prefix)
                    continue;
                const std::string path = folder + "/" + std::string(entry);
                struct stat info {};
                if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
                    std::chrono::system_clock::from_time_t(info.st_mtime) < limit)
                    stale.push_back(path);
                break;
            }
        }
        ::closedir(d);
        for (const std::string& path : stale)
            RecordSystemCalls.Unlink(path.c_str());
    } catch (...) {
        // What cannot be listed or removed now is removed by a later save.
    }
}

void ReplaceFile(TReplacement& R)
{
    const TSystemCalls& sys = RecordSystemCalls;
    const std::string folder = FolderOf(R.Target), backup = R.Target + ".bak";
    if (!R.KeepBackup || NameOf(backup).size() > NameMax(folder)) {
        ReplaceWithoutBackup(R, folder);
        return;
    }
    const bool hadTarget = Exists(R.Target), hadBackup = Exists(backup);
    // Every name is made before the first change, so that only a failure of
    // the system can stop the rotation midway.
    const std::string temporary = R.Temporary;
    std::string aside = TemporaryPattern(backup), twin = aside, restore = TemporaryPattern(R.Target);
    bool asideMade = false, twinMade = false, backupReplaced = false, targetReplaced = false;
    try {
        if (hadTarget) {
            // The old backup keeps a second name until the new file is in
            // place, so that a failure can put it back (not without hard
            // links: a copy of it would cost as much as the save).
            if (hadBackup)
                asideMade = LinkUnderTemporaryName(R, backup, aside);
            TwinUnderTemporaryName(R, R.Target, twin);
            twinMade = true;
            if (sys.Rename(twin.c_str(), backup.c_str()) != 0) {
                const int e = errno;
                Raise(R, e, "rename \"" + twin + "\" to \"" + backup + "\"");
            }
            twinMade = false;
            backupReplaced = true;
        }
        if (sys.Rename(R.Temporary.c_str(), R.Target.c_str()) != 0) {
            const int e = errno;
            Raise(R, e, "rename \"" + R.Temporary + "\" to \"" + R.Target + "\"");
        }
        R.Temporary.clear();
        targetReplaced = true;
        SyncFolder(R, folder);
    } catch (...) {
        // Back as it was, each name naming a complete file at every moment:
        // the old file under the target's name again through a second name
        // of its own, then the old backup from the name it was kept under.
        // A step that fails leaves the files as the rotation left them.
        auto quietly = [](auto&& Step) {
            try {
                return Step();
            } catch (...) {
                return false;
            }
        };
        if (twinMade)
            sys.Unlink(twin.c_str());
        bool targetBack = !targetReplaced;
        if (targetReplaced && hadTarget) {
            targetBack = quietly([&] {
                TwinUnderTemporaryName(R, backup, restore);
                if (sys.Rename(restore.c_str(), R.Target.c_str()) == 0)
                    return true;
                sys.Unlink(restore.c_str());
                return false;
            });
        } else if (targetReplaced && sys.Rename(R.Target.c_str(), temporary.c_str()) == 0) {
            R.Temporary = temporary;
            targetBack = true;
        }
        if (backupReplaced && targetBack) {
            if (asideMade && sys.Rename(aside.c_str(), backup.c_str()) == 0)
                asideMade = false;
            else if (!hadBackup)
                sys.Unlink(backup.c_str());
        }
        if (asideMade)
            sys.Unlink(aside.c_str());
        throw;
    }
    // The new file is in place and durable; what is left to remove is only
    // in the way, and a later save removes it when this cannot.
    if (asideMade)
        sys.Unlink(aside.c_str());
    if (hadBackup && !hadTarget)
        sys.Unlink(backup.c_str());
}

void WriteFileWhole(const std::string& FileName, const void* Data, size_t Size, unsigned Mode)
{
    const TSystemCalls& sys = RecordSystemCalls;
    TReplacement r{FileName, FileName, TemporaryPattern(FileName), false};
    const int fd = sys.MakeTemp(r.Temporary.data());
    if (fd < 0) {
        const int e = errno;
        throw EInOutError("Cannot create \"" + FileName + "\": " + std::strerror(e), ErrorKindOfErrno(e), FileName);
    }
    bool open = true;
    try {
        if (sys.Fchmod(fd, mode_t(Mode & 07777)) != 0) {
            const int e = errno;
            Raise(r, e, "set the permissions of \"" + r.Temporary + "\"");
        }
        WriteAll(r, fd, static_cast<const uint8_t*>(Data), Size, "write");
        if (sys.Fsync(fd) != 0 && errno != EINVAL) {
            const int e = errno;
            Raise(r, e, "sync");
        }
        open = false;
        if (sys.Close(fd) != 0) {
            const int e = errno;
            Raise(r, e, "close");
        }
        ReplaceFile(r);
    } catch (...) {
        if (open)
            sys.Close(fd);
        if (!r.Temporary.empty())
            sys.Unlink(r.Temporary.c_str());
        throw;
    }
    RemoveStaleTemporaries(FileName);
}
