#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "table/file_system.h"

namespace korveline::table {

/// A failure of Load or Save that ends the command. `what()` is the message the
/// top-level error display shows (UTF-8). On Linux, from errno (on Windows, from the
/// Windows error codes: file_error_windows.h):
///   ENOENT on load, folder exists         gives "The specified file was not found"
///   a name over kMaxNameLength UTF-16 units, a missing folder on the path, ENOTDIR,
///   ENAMETOOLONG, an empty name, a NUL in the name gives "Invalid file name - <name>"
///   EMFILE, ENFILE                        gives "Too many open files"
///   EACCES, EPERM, EROFS, EISDIR, ETXTBSY gives "File access denied"
///   any other errno                       gives "I/O error <errno>"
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

/// Save refused a table that would not load back as it is (a cell of a complete row
/// holding a tab, CR, LF or Ctrl-Z). Nothing was written.
class ESaveRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A failed file call inside Load or Save, carried up to the command, which turns it into
/// its EInOutError. `kept_copy` names the copy of a file's previous contents that could
/// not be put back, when there is one.
struct SystemFailure {
    int error;
    std::string kept_copy;
};

[[noreturn]] void Fail(int error);

/// Fails with the current errno.
[[noreturn]] void FailWithErrno();

/// Throws "Invalid file name - <name>" with `error` as its code.
[[noreturn]] void ThrowInvalidName(std::u16string_view name, int error);

enum class FileCommand { kLoad, kSave };

/// Throws the EInOutError for `failure` of `command` on `name` (its bytes `path`), by the
/// table above; `fs` tells whether the folder of a missing file exists.
[[noreturn]] void ThrowFileError(const SystemFailure& failure, FileCommand command,
                                 std::u16string_view name, const std::string& path, FileSystem& fs);

}  // namespace korveline::table
