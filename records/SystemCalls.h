#pragma once
// The system calls through which the record writer creates, writes, syncs
// and moves files. They go through this table so that tests can make any one
// of them fail; outside tests it holds the operating system's own calls.

#include <sys/types.h>

struct TSystemCalls {
    int (*MakeTemp)(char* Pattern);                       // mkstemp
    int (*OpenFolder)(const char* Path);                  // open(Path, O_RDONLY | O_DIRECTORY)
    ssize_t (*Write)(int Fd, const void* Data, size_t Count);
    int (*Fsync)(int Fd);
    int (*Close)(int Fd);
    int (*Fchmod)(int Fd, mode_t Mode);
    int (*Rename)(const char* From, const char* To);
    int (*Unlink)(const char* Path);
};

// The calls of the operating system.
const TSystemCalls& OperatingSystemCalls();
// The calls the record writer makes; OperatingSystemCalls() unless a test
// replaced them.
extern TSystemCalls RecordSystemCalls;
