#include "table/file_error.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>

#include "table/file_name.h"

namespace korveline::table {

namespace {

bool FolderExists(FileSystem& fs, const std::string& path) {
    struct stat st {};

    const bool found = fs.Stat(FolderOf(path).c_str(), &st) == 0;
    return found && S_ISDIR(st.st_mode);
}

std::string MessageFor(int error, FileCommand command, std::u16string_view name,
                       const std::string& path, FileSystem& fs) {
    switch (error) {
        case ENOENT:
            if (command == FileCommand::kLoad && FolderExists(fs, path)) {
                return "The specified file was not found";
            }
            ThrowInvalidName(name, error);
        case ENOTDIR:
        case ENAMETOOLONG:
            ThrowInvalidName(name, error);
        case EMFILE:
        case ENFILE:
            return "Too many open files";
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ETXTBSY:
            return "File access denied";
        default: {
            std::string message = "I/O error ";
            message += std::to_string(error);
            return message;
        }
    }
}

}  // namespace

void Fail(int error) {
    throw SystemFailure{error, {}};
}

void FailWithErrno() {
    Fail(errno);
}

void ThrowInvalidName(std::u16string_view name, int error) {
    std::string message = "Invalid file name - ";
    message += DisplayFileName(name);
    throw EInOutError(message, error);
}

void ThrowFileError(const SystemFailure& failure, FileCommand command, std::u16string_view name,
                    const std::string& path, FileSystem& fs) {
    std::string message = MessageFor(failure.error, command, name, path, fs);
    if (!failure.kept_copy.empty()) {
        message += "; the previous contents are kept in ";
        message += DisplayFileName(FileNameFromBytes(failure.kept_copy));
    }
    throw EInOutError(message, failure.error);
}

}  // namespace korveline::table
