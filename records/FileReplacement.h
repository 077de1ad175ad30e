#pragma once
// Replacing a file whole, so that no moment leaves a file's name without a
// complete file. The new content is written and synced under a hidden
// temporary name beside the file, then renamed over it, and the folder is
// synced. With a backup, the file replaced is first given the backup's name
// (NAME.bak) through a hard link made under a temporary name and renamed over
// the old backup (a synced copy where the file system has no hard links), so
// that NAME.bak too always names a complete file: the old backup, then the
// old file.
//
// Every system call goes through RecordSystemCalls (SystemCalls.h).

#include <string>

// The mkstemp pattern of a temporary file beside Target: ".NAME.XXXXXX", or
// ".~HASH.XXXXXX" (HASH 16 hexadecimal digits of NAME) when the first would
// be longer than the names the folder's file system takes.
std::string TemporaryPattern(const std::string& Target);

// Removes what saves of Target cut off by the end of their process left: the
// temporary files of Target and of its backup (names of TemporaryPattern's
// forms) that are regular files unchanged for more than an hour. Never raises.
void RemoveStaleTemporaries(const std::string& Target) noexcept;

// How a temporary file replaces its target.
struct TReplacement {
    std::string FileName;  // as the caller named the target, for messages
    std::string Target;    // the file replaced, its symbolic links followed
    std::string Temporary; // complete and synced, closed; emptied once it has no file under that name
    bool KeepBackup = false;
};

// Moves the temporary file over the target and syncs the folder; with
// KeepBackup, the file replaced becomes Target + ".bak" first (a target
// without a file removes the old backup once the new file is in place; a
// target whose backup name would be too long keeps none). Raises EInOutError
// naming FileName when a step fails, the temporary file left to the caller
// to remove and the files as they were, but for a failed sync of the folder
// without a backup (the new file stays in place) and for the old backup,
// which a file system without hard links cannot put back once the old file
// took its name (".bak" then holds the old file).
void ReplaceFile(TReplacement& Replacement);

// Makes Size bytes of Data the whole content of FileName (its symbolic links
// not followed): written and synced under a temporary name beside it with the
// permission bits Mode, then renamed over it, the folder synced. Raises
// EInOutError naming FileName when a step fails, FileName then as it was and
// no temporary file left. It keeps no state of its own, so it may run on any
// thread while the record module serves another.
void WriteFileWhole(const std::string& FileName, const void* Data, size_t Size, unsigned Mode);
