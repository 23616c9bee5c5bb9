#pragma once

#include <functional>
#include <string>

#include "table/file_system.h"

namespace korveline::table {

/// Writes the whole new contents to an open descriptor; fails with SystemFailure.
using WriteContentsFn = std::function<void(FileSystem& fs, int fd)>;

/// Replaces the contents of the file `path` (its bytes) by what `write` writes, so that
/// neither its previous contents nor anything else the file was is ever lost:
///
/// - By rename, when that keeps everything: a new file (0666 less the umask), or a regular
///   file with one link whose owner, group, permission bits and extended attributes
///   (KeepAttributes) a temporary file beside it can be given. The temporary file is made
///   private, given them before any byte is written, written, synced, renamed over the
///   file, and the folder synced. Before the rename the file is untouched and the
///   temporary file removed on a failure; a failure to sync the folder after it is still
///   reported, with the new file in place.
/// - In place otherwise: a file with several hard links (which must all see the new
///   contents), another owner, a group the saver is not in, a folder that forbids new
///   files, a rename the system refuses (a sticky folder: EPERM; a bind-mounted file:
///   EBUSY). A copy of the previous contents is made first (a private temporary file
///   beside the file, or in $TMPDIR or /tmp when the folder takes no new files) and synced;
///   then the file is emptied, written and synced, and the copy removed. When that write
///   fails, the copy is put back and the failure reported; when even that fails, the copy
///   stays and the failure names it (SystemFailure::kept_copy). A file whose contents
///   cannot be read for the copy is not written.
/// - A device or pipe is written directly.
///
/// Symbolic links are followed to the file they name (ResolveSaveTarget); the links stay.
/// A target that may not be written fails (EACCES...) untouched; a folder fails with
/// EISDIR. Fails with SystemFailure.
void SafeSave(const std::string& path, const WriteContentsFn& write, FileSystem& fs);

}  // namespace korveline::table
