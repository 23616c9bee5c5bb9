/*
 * Turns system error codes into the exception that ends a Load or Save. A failed call throws
 * SystemFailure through Fail; ThrowFileError then picks the text by the code's kind, adds where a
 * kept copy lies, and throws EInOutError with the code unchanged. ThrowInvalidName goes around
 * that table for a name already refused.
 */
#include "files/file_error.h"

#include <string>

#include "files/file_name.h"

namespace korveline::files {

void Fail(int error) {
    throw SystemFailure{error, {}};
}

std::string FileErrorMessage(int error, FileCommand command, std::u16string_view name,
                             bool folder_exists) {
    switch (FileErrorKindOf(error)) {
        case FileErrorKind::kNotFound:
            // On POSIX, ENOENT also stands for a missing folder, so folder_exists decides whether
            // the file or its path gets the blame.
            if (command == FileCommand::kLoad && folder_exists) {
                return "The specified file was not found";
            }
            return "Invalid file name - " + DisplayFileName(name);
        case FileErrorKind::kInvalidName:
            return "Invalid file name - " + DisplayFileName(name);
        case FileErrorKind::kTooManyOpenFiles:
            return "Too many open files";
        case FileErrorKind::kAccessDenied:
            return "File access denied";
        case FileErrorKind::kOther:
            break;
    }
    return "I/O error " + std::to_string(error);
}

void ThrowInvalidName(std::u16string_view name, int error) {
    throw EInOutError("Invalid file name - " + DisplayFileName(name), error);
}

void ThrowFileError(const SystemFailure& failure, FileCommand command, std::u16string_view name,
                    const NativeName& path, FilePort& port) {
    const FileErrorKind kind = FileErrorKindOf(failure.error);
    // The folder is looked up for a Load's kNotFound alone, as no other message depends on it.
    const bool folder_exists = kind == FileErrorKind::kNotFound && command == FileCommand::kLoad
                               && port.FolderExists(path);
    std::string message = FileErrorMessage(failure.error, command, name, folder_exists);
    if (!failure.kept_copy.empty()) {
        message += "; the previous contents are kept in ";
        message += DisplayFileName(failure.kept_copy);
    }
    throw EInOutError(message, failure.error);
}

}  // namespace korveline::files
