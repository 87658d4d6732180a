// The causes of POSIX error numbers.
#include <cerrno>

#include "platform/base/Exception.h"

// Several error numbers share one cause, while the number itself stays in m_lOsError, so the cause
// the user sees is coarser than the system's report.
int CFileException::OsErrorToCause(LONG e) {
    switch (e) {
        case 0:
            return none;
        case ENOENT:
            return fileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
        case EINVAL:
            return badPath;
        case EMFILE:
        case ENFILE:
            return tooManyOpenFiles;
        case EACCES:
        case EPERM:
        // A name that already exists or is a directory counts as access refused, not as a bad
        // path.
        case EEXIST:
        case EISDIR:
        case EROFS:
            return accessDenied;
        case EBADF:
            return invalidFile;
        case EBUSY:
        case ETXTBSY:
            return sharingViolation;
        case EWOULDBLOCK:
            return lockViolation;
        case ESPIPE:
            return badSeek;
        case EIO:
            return hardIO;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return diskFull;
        // Any number not listed, including the constructor's default -1, becomes generic.
        default:
            return generic;
    }
}
