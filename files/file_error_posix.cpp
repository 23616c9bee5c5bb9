// The kinds of errno values that Load and Save name (file_error.h).
#include <cerrno>

#include "files/file_error.h"

namespace korveline::files {

FileErrorKind FileErrorKindOf(int error) {
    switch (error) {
        case ENOENT:
            return FileErrorKind::kNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
            return FileErrorKind::kInvalidName;
        case EMFILE:
        case ENFILE:
            return FileErrorKind::kTooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ETXTBSY:
            return FileErrorKind::kAccessDenied;
        default:
            return FileErrorKind::kOther;
    }
}

}  // namespace korveline::files
