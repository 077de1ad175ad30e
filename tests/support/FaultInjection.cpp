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
    std::vector<std::string> Log;
};

TFaultState Faults;

// True when this call is the one to fail (errno is then set).
bool Fails(const char* Name)
{
    Faults.Log.emplace_back(Name);
    if (Faults.Log.size() != Faults.FailAt)
        return false;
    errno = Faults.Errno;
    return true;
}

int FaultyMakeTemp(char* Pattern) { return Fails("mkstemp") ? -1 : OperatingSystemCalls().MakeTemp(Pattern); }
int FaultyOpenFolder(const char* Path) { return Fails("open") ? -1 : OperatingSystemCalls().OpenFolder(Path); }
ssize_t FaultyWrite(int Fd, const void* Data, size_t Count)
{
    return Fails("write") ? -1 : OperatingSystemCalls().Write(Fd, Data, Count);
}
int FaultyFsync(int Fd) { return Fails("fsync") ? -1 : OperatingSystemCalls().Fsync(Fd); }
int FaultyClose(int Fd)
{
    // A failed close still releases the descriptor, as close(2) does on Linux.
    if (Fails("close")) {
        const int e = errno;
        OperatingSystemCalls().Close(Fd);
        errno = e;
        return -1;
    }
    return OperatingSystemCalls().Close(Fd);
}
int FaultyFchmod(int Fd, mode_t Mode) { return Fails("fchmod") ? -1 : OperatingSystemCalls().Fchmod(Fd, Mode); }
int FaultyRename(const char* From, const char* To)
{
    return Fails("rename") ? -1 : OperatingSystemCalls().Rename(From, To);
}
int FaultyUnlink(const char* Path) { return Fails("unlink") ? -1 : OperatingSystemCalls().Unlink(Path); }

} // namespace

TSystemCallFaults::TSystemCallFaults()
{
    RecordSystemCalls = {FaultyMakeTemp, FaultyOpenFolder, FaultyWrite,  FaultyFsync,
                         FaultyClose,    FaultyFchmod,     FaultyRename, FaultyUnlink};
    Arm(0, 0);
}

TSystemCallFaults::~TSystemCallFaults()
{
    RecordSystemCalls = OperatingSystemCalls();
}

void TSystemCallFaults::Arm(size_t Call, int Errno)
{
    Faults.FailAt = Call;
    Faults.Errno = Errno;
    Faults.Log.clear();
}

const std::vector<std::string>& TSystemCallFaults::Log() const
{
    return Faults.Log;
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
