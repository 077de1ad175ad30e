#pragma once
// Failures injected into the record writer and into allocations, to check
// that no failure at any point of a save or load loses data, leaves a stray
// file or aborts.

#include <cstddef>
#include <string>
#include <vector>

// One system call of a run, with what it named.
struct TSystemCall {
    std::string Name; // "mkstemp", "open" (a folder), "write", "pread", "fsync", "close", "fchmod", "link",
                      // "rename", "unlink"
    std::string Path; // the file named (for mkstemp the name made, for open the folder); empty for a descriptor
    std::string To;   // the new name of link and rename
    int Fd = -1;      // the descriptor used, or the one mkstemp and open returned
};

// Replaces the record module's system calls, while it lives, with calls that
// log what they do and make chosen ones fail with an errno.
class TSystemCallFaults {
public:
    TSystemCallFaults();
    ~TSystemCallFaults();
    TSystemCallFaults(const TSystemCallFaults&) = delete;
    TSystemCallFaults& operator=(const TSystemCallFaults&) = delete;

    // Starts a run: the log empties, and call number Call (from 1; 0 for
    // none) will fail with Errno without doing anything.
    void Arm(size_t Call, int Errno);
    // Starts a run cut off by the end of the process just before call number
    // Call (from 1): that call and every later one do nothing and fail (with
    // EIO), so that the files stay as a kill at that moment leaves them.
    void Kill(size_t Call);
    // Every link fails with Errno from now on, as on a file system without
    // hard links; 0 makes links again.
    void RefuseLinks(int Errno);
    // The calls of the run so far.
    const std::vector<TSystemCall>& Log() const;
    // Their names alone.
    std::vector<std::string> Names() const;
};

// Makes the record writer's syncs, while it lives, return at once without
// syncing: for tests that save many times only to read the bytes back.
class TUnsyncedSaves {
public:
    TUnsyncedSaves();
    ~TUnsyncedSaves();
    TUnsyncedSaves(const TUnsyncedSaves&) = delete;
    TUnsyncedSaves& operator=(const TUnsyncedSaves&) = delete;
};

// Makes allocation number Count (from 1) through operator new fail from now
// on, with std::bad_alloc (nullptr for the nothrow forms); 0 disarms.
void FailAllocation(size_t Count);
// Allocations through operator new since the last FailAllocation, and
// whether the one armed has failed.
size_t AllocationsMade();
bool AllocationFailed();

// Bytes held through operator new now, and the most held since the last
// ResetPeakAllocated.
size_t BytesAllocated();
size_t PeakBytesAllocated();
void ResetPeakAllocated();
