#pragma once

#include <functional>
#include <string>

#include "table/file_system.h"

namespace korveline::table {

/// Writes the whole new contents to an open file; fails with SystemFailure.
using WriteFileFn = std::function<void(FileSystem& fs, FileHandle file)>;

/// Replaces the contents of the file `path` by what `write` writes, so that neither its
/// previous contents nor anything else the file was is ever lost, in Windows's terms:
///
/// - By replacing, when that keeps everything: a new file, or a file with one hard link
///   that is no reparse point. The contents go to a temporary file beside it (a hidden
///   name: "." + the file's name + "." + 12 random letters and digits + ".tmp"), which is
///   made with the file's attributes (hidden, system, archive, not indexed), flushed,
///   closed and put in the file's place by ReplaceFileW: the file keeps its attributes,
///   security descriptor, creation time and streams. The previous file passes
///   through a backup name, so that a replace that fails halfway leaves it under its own
///   name (it is moved back when the system left it under the backup name), and the
///   backup is removed afterwards. A new file is moved into place (MoveFileExW, written
///   through).
/// - In place otherwise: a file with several hard links (which must all see the new
///   contents), a reparse point (the file it leads to is written), a folder that takes no
///   new files, a replace that the system refuses (ERROR_ACCESS_DENIED,
///   ERROR_SHARING_VIOLATION, ERROR_UNABLE_TO_REMOVE_REPLACED,
///   ERROR_UNABLE_TO_MOVE_REPLACEMENT). A copy of the previous contents is made first (beside
///   the file, or in the temporary folder when the folder takes no new files) and
///   flushed; then the file is emptied, written and flushed, and the copy removed. When
///   that write fails, the copy is put back and the failure reported; when even that
///   fails, the copy stays and the failure names it (SystemFailure::kept_copy).
/// - A device is written directly.
///
/// A file that may not be written (read-only, held by another program) fails
/// untouched (a read-only file with ERROR_ACCESS_DENIED, for every saver); a folder fails with
/// ERROR_ACCESS_DENIED. Fails with SystemFailure.
void SafeSave(const std::wstring& path, const WriteFileFn& write, FileSystem& fs);

}  // namespace korveline::table
