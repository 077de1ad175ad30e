#pragma once
// What the editor knows of a file it read or wrote: enough to tell, later,
// whether another program changed it. The file's identity, size and times
// are compared first; only when they differ is the content read again and
// compared by its hash, so that a file rewritten with the same bytes, or
// touched, counts as unchanged, and a replacement of the same size and times
// does not.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

struct TDiskState {
    bool Exists = false;
    bool Regular = false;
    uint64_t Device = 0;
    uint64_t Inode = 0;
    uint64_t Size = 0;
    int64_t ModifiedNs = 0; // modification time
    int64_t ChangedNs = 0;  // status change time (renames, links, permissions)
    // Of the content, when it was read; empty otherwise.
    QByteArray Hash;

    // The same file as far as its identity, size and times tell.
    bool SameStat(const TDiskState& Other) const;
};

enum class TDiskChange {
    Same,    // the content known (the times may have moved)
    Changed, // other bytes
    Removed, // no file under the name any more
};

// The identity, size and times of FileName, its symbolic links followed;
// no hash. Exists is false when nothing is found under the name.
TDiskState StatOnDisk(const QString& FileName);
// The hash kept of a file's content.
QByteArray ContentHash(const uint8_t* Data, size_t Size);
// StatOnDisk, then the content's hash for a regular file that can be read
// (an empty hash otherwise). The stat is taken first, so that a file replaced
// while it is read shows as changed at the next comparison.
TDiskState ReadDiskState(const QString& FileName);
// Reads FileName whole as Bytes, with its state; false when it is not there
// (nothing else is read). Raises EReadError naming the file when it is not a
// regular file or cannot be read.
bool ReadWithState(const QString& FileName, std::vector<uint8_t>& Bytes, TDiskState& State);

// How FileName stands against Known, a state of it the editor read or wrote:
// Now receives its present state (with its hash when it was read again).
// The content is read again only when the identity, size or times differ,
// unless ReadAlways: a file rewritten in place with as many bytes within the
// clock's tick after the state was taken shows only in its content.
TDiskChange CompareWithDisk(const QString& FileName, const TDiskState& Known, TDiskState& Now,
                            bool ReadAlways = false);
