#pragma once

#include <string>
#include <string_view>

#include "table/file_error.h"

namespace korveline::table {

/// The message of a Windows error code, as Load and Save show it:
///   ERROR_FILE_NOT_FOUND (2)                          gives "The specified file was not found"
///   ERROR_PATH_NOT_FOUND (3), ERROR_INVALID_DRIVE (15), ERROR_INVALID_NAME (123),
///   ERROR_BAD_PATHNAME (161), ERROR_FILENAME_EXCED_RANGE (206), ERROR_DIRECTORY (267)
///                                                     gives "Invalid file name - <name>"
///   ERROR_TOO_MANY_OPEN_FILES (4)                     gives "Too many open files"
///   ERROR_ACCESS_DENIED (5)                           gives "File access denied"
///   any other                                         gives "I/O error <code>"
/// `name` is shown by DisplayFileName.
std::string WindowsFileMessage(unsigned long error, std::u16string_view name);

/// Fails (SystemFailure) with GetLastError().
[[noreturn]] void FailWithLastError();

/// Throws the EInOutError for `failure` on `name`: WindowsFileMessage, and where the
/// previous contents are kept when they could not be put back.
[[noreturn]] void ThrowWindowsFileError(const SystemFailure& failure, std::u16string_view name);

}  // namespace korveline::table
