#include "table/file_error_windows.h"

#include <windows.h>

#include "table/file_name.h"

namespace korveline::table {

std::string WindowsFileMessage(unsigned long error, std::u16string_view name) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
            return "The specified file was not found";
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_FILENAME_EXCED_RANGE:
        case ERROR_DIRECTORY:
            return "Invalid file name - " + DisplayFileName(name);
        case ERROR_TOO_MANY_OPEN_FILES:
            return "Too many open files";
        case ERROR_ACCESS_DENIED:
            return "File access denied";
        default:
            return "I/O error " + std::to_string(error);
    }
}

void Fail(int error) {
    throw SystemFailure{error, {}};
}

void FailWithLastError() {
    Fail(static_cast<int>(GetLastError()));
}

void ThrowInvalidName(std::u16string_view name, int error) {
    throw EInOutError("Invalid file name - " + DisplayFileName(name), error);
}

void ThrowWindowsFileError(const SystemFailure& failure, std::u16string_view name) {
    std::string message = WindowsFileMessage(static_cast<unsigned long>(failure.error), name);
    if (!failure.kept_copy.empty()) {
        message += "; the previous contents are kept in ";
        message += failure.kept_copy;
    }
    throw EInOutError(message, failure.error);
}

}  // namespace korveline::table
