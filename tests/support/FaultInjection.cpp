#include "FaultInjection.h"

#include <cerrno>
#include <cstdlib>
#include <malloc.h>
#include <new>

#include "SystemCalls.h"

namespace {

struct TFaultState {
    size_t FailAt = 0;
    int Errno = 0;
    size_t KillAt = 0;
    int LinkErrno = 0;
    std::vector<TSystemCall> Log;
};

TFaultState Faults;

// Logs the call; true when it is to fail (errno is then set).
bool Fails(TSystemCall Call)
{
    Faults.Log.push_back(std::move(Call));
    const size_t n = Faults.Log.size();
    if (Faults.KillAt != 0 && n >= Faults.KillAt) {
        errno = EIO;
        return true;
    }
    if (n != Faults.FailAt)
        return false;
    errno = Faults.Errno;
    return true;
}

const TSystemCalls& System()
{
    return OperatingSystemCalls();
}

int FaultyMakeTemp(char* Pattern)
{
    if (Fails({"mkstemp", Pattern, {}}))
        return -1;
    const int fd = System().MakeTemp(Pattern);
    Faults.Log.back().Path = Pattern;
    Faults.Log.back().Fd = fd;
    return fd;
}
int FaultyOpenFolder(const char* Path)
{
    if (Fails({"open", Path, {}}))
        return -1;
    const int fd = System().OpenFolder(Path);
    Faults.Log.back().Fd = fd;
    return fd;
}
ssize_t FaultyWrite(int Fd, const void* Data, size_t Count)
{
    return Fails({"write", {}, {}, Fd}) ? -1 : System().Write(Fd, Data, Count);
}
ssize_t FaultyPread(int Fd, void* Data, size_t Count, off_t Offset)
{
    return Fails({"pread", {}, {}, Fd}) ? -1 : System().Pread(Fd, Data, Count, Offset);
}
int FaultyFsync(int Fd) { return Fails({"fsync", {}, {}, Fd}) ? -1 : System().Fsync(Fd); }
int FaultyClose(int Fd)
{
    // A failed close still releases the descriptor, as close(2) does on Linux.
    if (Fails({"close", {}, {}, Fd})) {
        const int e = errno;
        System().Close(Fd);
        errno = e;
        return -1;
    }
    return System().Close(Fd);
}
int FaultyFchmod(int Fd, mode_t Mode) { return Fails({"fchmod", {}, {}, Fd}) ? -1 : System().Fchmod(Fd, Mode); }
int FaultyLink(const char* From, const char* To)
{
    if (Fails({"link", From, To}))
        return -1;
    if (Faults.LinkErrno != 0) {
        errno = Faults.LinkErrno;
        return -1;
    }
    return System().Link(From, To);
}
int FaultyRename(const char* From, const char* To)
{
    return Fails({"rename", From, To}) ? -1 : System().Rename(From, To);
}
int FaultyUnlink(const char* Path) { return Fails({"unlink", Path, {}}) ? -1 : System().Unlink(Path); }

} // namespace

TSystemCallFaults::TSystemCallFaults()
{
    RecordSystemCalls = {FaultyMakeTemp, FaultyOpenFolder, FaultyWrite, FaultyPread,  FaultyFsync,
                         FaultyClose,    FaultyFchmod,     FaultyLink,  FaultyRename, FaultyUnlink};
    Arm(0, 0);
    RefuseLinks(0);
}

TSystemCallFaults::~TSystemCallFaults()
{
    RecordSystemCalls = OperatingSystemCalls();
}

void TSystemCallFaults::Arm(size_t Call, int Errno)
{
    Faults.FailAt = Call;
    Faults.Errno = Errno;
    Faults.KillAt = 0;
    Faults.Log.clear();
}

void TSystemCallFaults::Kill(size_t Call)
{
    Arm(0, 0);
    Faults.KillAt = Call;
}

void TSystemCallFaults::RefuseLinks(int Errno)
{
    Faults.LinkErrno = Errno;
}

const std::vector<TSystemCall>& TSystemCallFaults::Log() const
{
    return Faults.Log;
}

std::vector<std::string> TSystemCallFaults::Names() const
{
    std::vector<std::string> names;
    for (const TSystemCall& c : Faults.Log)
        names.push_back(c.Name);
    return names;
}

TUnsyncedSaves::TUnsyncedSaves()
{
    RecordSystemCalls.Fsync = [](int) { return 0; };
}

TUnsyncedSaves::~TUnsyncedSaves()
{
    RecordSystemCalls = OperatingSystemCalls();
}

// Allocations: operator new replaced for the whole test program. The counts
// are plain globals: the tests that arm them run on one thread.
namespace {

size_t AllocationFailAt = 0;
size_t AllocationCount = 0;
bool AllocationHasFailed = false;
size_t Allocated = 0;
size_t PeakAllocated = 0;

void* Allocate(size_t Size) noexcept
{
    ++AllocationCount;
    if (AllocationFailAt != 0 && AllocationCount == AllocationFailAt) {
        AllocationHasFailed = true;
        return nullptr;
    }
    void* p = std::malloc(Size ? Size : 1);
    if (p) {
        Allocated += malloc_usable_size(p);
        if (Allocated > PeakAllocated)
            PeakAllocated = Allocated;
    }
    return p;
}

void Release(void* p) noexcept
{
    if (!p)
        return;
    Allocated -= malloc_usable_size(p);
    std::free(p);
}

void* AllocateOrThrow(size_t Size)
{
    void* p = Allocate(Size);
    if (!p)
        throw std::bad_alloc();
    return p;
}

} // namespace

void FailAllocation(size_t Count)
{
    AllocationFailAt = Count;
    AllocationCount = 0;
    AllocationHasFailed = false;
}

size_t AllocationsMade()
{
    return AllocationCount;
}

bool AllocationFailed()
{
    return AllocationHasFailed;
}

size_t BytesAllocated()
{
    return Allocated;
}

size_t PeakBytesAllocated()
{
    return PeakAllocated;
}

void ResetPeakAllocated()
{
    PeakAllocated = Allocated;
}

void* operator new(size_t Size) { return AllocateOrThrow(Size); }
void* operator new[](size_t Size) { return AllocateOrThrow(Size); }
void* operator new(size_t Size, const std::nothrow_t&) noexcept { return Allocate(Size); }
void* operator new[](size_t Size, const std::nothrow_t&) noexcept { return Allocate(Size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, size_t) noexcept { Release(p); }
void operator delete[](void* p, size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
