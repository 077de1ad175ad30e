#pragma once
// Failures injected into the record writer and into allocations, to check
// that no failure at any point of a save or load loses data, leaves a stray
// file or aborts.

#include <cstddef>
#include <string>
#include <vector>

// Replaces the record writer's system calls, while it lives, with calls that
// log their names and make the Nth call of a run fail with an errno.
class TSystemCallFaults {
public:
    TSystemCallFaults();
    ~TSystemCallFaults();
    TSystemCallFaults(const TSystemCallFaults&) = delete;
    TSystemCallFaults& operator=(const TSystemCallFaults&) = delete;

    // Starts a run: the log empties, and call number Call (from 1; 0 for
    // none) will fail with Errno without doing anything.
    void Arm(size_t Call, int Errno);
    // The names of the calls of the run so far ("write", "rename", ...).
    const std::vector<std::string>& Log() const;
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
