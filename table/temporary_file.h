#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>

#include "table/file_system.h"

namespace korveline::table {

/// How much of the other file's name a temporary name repeats, in bytes: with the rest of
/// the name it stays within the 255 bytes a name in a folder may have.
inline constexpr std::size_t kMaxBaseBytes = 200;

/// A file of Save's own beside another, removed when it goes out of scope unless it was
/// renamed or kept. Its name is hidden and unique: "." + the other file's name (cut to
/// kMaxBaseBytes) + "." + 12 random letters and digits + ".tmp", e.g.
/// ".cash.tsv.k3x9a0b1c2d4.tmp".
class TemporaryFile {
public:
    explicit TemporaryFile(FileSystem& fs) : fs_(fs) {}

    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    ~TemporaryFile() { Remove(); }

    /// Makes a new file named after `beside` in the folder `folder_prefix` (ending in a
    /// slash, or empty for the current folder), open for `flags` (O_WRONLY or O_RDWR) with
    /// the permission bits `mode` less the umask. Gives the descriptor, or -1 with errno.
    int Create(const std::string& folder_prefix, const std::string& beside, int flags, mode_t mode);

    const std::string& Path() const { return path_; }

    /// Renames the file over `target`: 0, or the errno of the refusal (the file stays).
    int RenameOver(const std::string& target);

    /// The file stays where it is: the caller names it to the user.
    void Keep() { path_.clear(); }

    /// Removes the file now; a failure to remove it is no failure of the save.
    void Remove();

private:
    FileSystem& fs_;
    std::string path_;
};

}  // namespace korveline::table
