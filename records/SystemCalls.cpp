#include "SystemCalls.h"

#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int SysMakeTemp(char* Pattern) { return ::mkstemp(Pattern); }
int SysOpenFolder(const char* Path) { return ::open(Path, O_RDONLY | O_DIRECTORY | O_CLOEXEC); }
ssize_t SysWrite(int Fd, const void* Data, size_t Count) { return ::write(Fd, Data, Count); }
ssize_t SysPread(int Fd, void* Data, size_t Count, off_t Offset) { return ::pread(Fd, Data, Count, Offset); }
int SysFsync(int Fd) { return ::fsync(Fd); }
int SysClose(int Fd) { return ::close(Fd); }
int SysFchmod(int Fd, mode_t Mode) { return ::fchmod(Fd, Mode); }
int SysLink(const char* From, const char* To) { return ::link(From, To); }
int SysRename(const char* From, const char* To) { return std::rename(From, To); }
int SysUnlink(const char* Path) { return ::unlink(Path); }

constexpr TSystemCalls SystemCallsOfTheSystem = {SysMakeTemp, SysOpenFolder, SysWrite, SysPread,  SysFsync,
                                                 SysClose,    SysFchmod,     SysLink,  SysRename, SysUnlink};

} // namespace

const TSystemCalls& OperatingSystemCalls()
{
    return SystemCallsOfTheSystem;
}

TSystemCalls RecordSystemCalls = SystemCallsOfTheSystem;
