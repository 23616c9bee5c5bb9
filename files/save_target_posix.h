#pragma once

#include <string>
#include <sys/stat.h>

#include "files/file_system.h"

namespace korveline::files {

/// How many symbolic links Save follows before it gives up (ELOOP), as the kernel does.
inline constexpr int kMaxLinks = 40;

/// The file a Save writes, symbolic links followed.
struct ResolvedTarget {
    std::string path;     ///< the file itself
    bool exists = false;  ///< false: the file is to be made
    struct stat st = {};  ///< what lstat said of it, when it exists
};

/// Follows symbolic links from `path` to the file they name, so that Save replaces that
/// file and the links stay links. A link to a missing file names the file to make; a
/// relative link is read from the link's folder. Fails (SystemFailure) with the errno of
/// lstat or readlink, ELOOP after kMaxLinks links, ENAMETOOLONG for a link text that does
/// not fit a path.
ResolvedTarget ResolveSaveTarget(FileSystem& fs, std::string path);

}  // namespace korveline::files
