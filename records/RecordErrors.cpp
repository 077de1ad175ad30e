#include "RecordErrors.h"

#include <cerrno>

TErrorKind ErrorKindOfErrno(int Errno)
{
    switch (Errno) {
    case ENOSPC:
    case EDQUOT:
        return TErrorKind::DiskFull;
    case EACCES:
    case EPERM:
        return TErrorKind::NoPermission;
    case EROFS:
        return TErrorKind::ReadOnly;
    case ENOMEM:
        return TErrorKind::OutOfMemory;
    default:
        return TErrorKind::InputOutput;
    }
}
