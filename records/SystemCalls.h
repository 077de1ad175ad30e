#pragma once
// The system calls through which the record module reads files and creates,
// writes, syncs, links and moves them. They go through this table so that
// tests can make any one of them fail; outside tests it holds the operating
// system's own calls.

#include <sys/types.h>

struct TSystemCalls {
    int (*MakeTemp)(char* Pattern);                       // mkstemp
    int (*OpenFolder)(const char* Path);                  // open(Path, O_RDONLY | O_DIRECTORY)
    ssize_t (*Write)(int Fd, const void* Data, size_t Count);
    ssize_t (*Pread)(int Fd, void* Data, size_t Count, off_t Offset);
    int (*Fsync)(int Fd);
    int (*Close)(int Fd);
    int (*Fchmod)(int Fd, mode_t Mode);
    int (*Link)(const char* From, const char* To);        // a hard link
    int (*Rename)(const char* From, const char* To);
    int (*Unlink)(const char* Path);
};

// The calls of the operating system.
const TSystemCalls& OperatingSystemCalls();
// The calls the record module makes; OperatingSystemCalls() unless a test
// replaced them.
extern TSystemCalls RecordSystemCalls;
