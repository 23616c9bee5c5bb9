// The kinds of Windows error codes that Load and Save name (file_error.h).
#include <windows.h>

#include "files/file_error.h"

namespace korveline::files {

// Codes travel as int in SystemFailure; the cast gives back the DWORD that GetLastError returned.
FileErrorKind FileErrorKindOf(int error) {
    switch (static_cast<DWORD>(error)) {
        case ERROR_FILE_NOT_FOUND:
            return FileErrorKind::kNotFound;
        // Windows reports a missing folder apart from a missing file, so it lands here and gives
        // "Invalid file name" even on Load, whatever folder_exists says.
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_FILENAME_EXCED_RANGE:
        case ERROR_DIRECTORY:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
            return FileErrorKind::kInvalidName;
        case ERROR_TOO_MANY_OPEN_FILES:
            return FileErrorKind::kTooManyOpenFiles;
        case ERROR_ACCESS_DENIED:
            return FileErrorKind::kAccessDenied;
        default:
            return FileErrorKind::kOther;
    }
}

}  // namespace korveline::files
