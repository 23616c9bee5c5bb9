#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "files/file_port.h"

namespace korveline::files {

/// A failure of Load or Save that ends the command. `what()` is the message the
/// top-level error display shows (UTF-8), from the system's error code by the kind each
/// platform gives it (FileErrorKindOf):
///   not found, on Load in a folder that exists gives "The specified file was not found"
///   not found otherwise, and a name the system     gives "Invalid file name - <name>"
///   cannot take (a missing folder or drive, a name too long)
///   too many open files                            gives "Too many open files"
///   access denied (a read-only file or folder, a   gives "File access denied"
///   folder as the file, a running program)
///   any other code                                 gives "I/O error <code>"
/// The name is shown by DisplayFileName. When Save could not put a file's previous
/// contents back, the message says where their copy is:
///   "I/O error 5; the previous contents are kept in /home/u/.cash.tsv.k3x9a0b1c2d4.tmp"
class EInOutError : public std::runtime_error {
public:
    EInOutError(const std::string& message, int error_code)
        : std::runtime_error(message), error_code_(error_code) {}

    /// The errno behind the failure (on Windows, the Windows error code); 0 for a refused
    /// name.
    int ErrorCode() const { return error_code_; }

private:
    int error_code_;
};

/// A failed file call inside Load or Save, carried up to the command, which turns it into
/// its EInOutError. `kept_copy` names the copy of a file's previous contents that could
/// not be put back, when there is one.
struct SystemFailure {
    int error;
    std::u16string kept_copy;
};

[[noreturn]] void Fail(int error);

/// The kinds of the system's error codes that have messages of their own.
enum class FileErrorKind { kNotFound, kInvalidName, kTooManyOpenFiles, kAccessDenied, kOther };

/// The kind of the system's error code `error` (file_error_posix.cpp, file_error_windows.cpp).
FileErrorKind FileErrorKindOf(int error);

enum class FileCommand { kLoad, kSave };

/// The message of `error` for `command` on `name` by the table above; `folder_exists`
/// tells whether the folder of a file that was not found exists.
std::string FileErrorMessage(int error, FileCommand command, std::u16string_view name,
                             bool folder_exists);

/// Throws "Invalid file name - <name>" with `error` as its code.
[[noreturn]] void ThrowInvalidName(std::u16string_view name, int error);

/// Throws the EInOutError for `failure` of `command` on `name` (its system name `path`);
/// `port` tells whether the folder of a missing file exists.
[[noreturn]] void ThrowFileError(const SystemFailure& failure, FileCommand command,
                                 std::u16string_view name, const NativeName& path, FilePort& port);

}  // namespace korveline::files
