#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace korveline::table {

/// A failure of Load or Save that ends the command. `what()` is the message the
/// top-level error display shows (UTF-8):
///   ENOENT on load, folder exists         -> "The specified file was not found"
///   name over 259 UTF-16 units, a missing folder on the path, ENOTDIR, ENAMETOOLONG,
///   empty name, a NUL in the name         -> "Invalid file name - <name>"
///   EMFILE, ENFILE                        -> "Too many open files"
///   EACCES, EPERM, EROFS, EISDIR, ETXTBSY -> "File access denied"
///   any other errno                       -> "I/O error <errno>"
class EInOutError : public std::runtime_error {
public:
    EInOutError(const std::string& message, int error_code)
        : std::runtime_error(message), error_code_(error_code) {}

    /// The errno behind the failure; 0 for a refused name.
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

}  // namespace korveline::table
