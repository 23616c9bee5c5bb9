#pragma once

#include "files/file_system.h"

namespace korveline::files {

/// Gives the new file `fd` everything of the existing `target` that a rename over it would
/// otherwise lose: owner, group, permission bits (set-id and sticky bits too), and the
/// extended attributes, the access ACL (system.posix_acl_access) among them, no more and
/// no fewer. True when the file now has all of them. False when it cannot be given them
/// (another owner without the right to give files away, a group the saver is not in, an
/// attribute the saver may not read or set, a file system that keeps fixed bits other
/// than the target's): then only writing the target in place keeps them. Call it once the
/// contents are written: writing clears set-id bits and capabilities. A failure that
/// is no refusal (EIO...) fails with SystemFailure.
bool KeepPosixAttributes(FileSystem& fs, int fd, const SaveTarget& target);

}  // namespace korveline::files
