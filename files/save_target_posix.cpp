#include "files/save_target_posix.h"

#include <cerrno>
#include <climits>
#include <unistd.h>
#include <utility>

#include "files/file_error.h"
#include "files/file_name.h"

namespace korveline::files {

namespace {

// The rule the kernel keeps for the links it follows itself: a link in a sticky folder that
// anyone may write into is followed only for the link's owner, or when the folder's owner
// made it. Otherwise anyone could point a link there at a file of whoever saves next.
void RefuseForeignLinkInSharedFolder(FileSystem& fs, const std::string& path,
                                     const struct stat& link) {
    if (link.st_uid == ::geteuid()) {
        return;
    }

    struct stat folder {};

    if (fs.Stat(FolderOf(path).c_str(), &folder) != 0) {
        Fail(errno);
    }
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    if (shared && link.st_uid != folder.st_uid) {
        Fail(EACCES);
    }
}

}  // namespace

ResolvedTarget ResolveSaveTarget(FileSystem& fs, std::string path) {
    std::string link;
    for (int links = 0; links <= kMaxLinks; ++links) {
        ResolvedTarget target;
        if (fs.Lstat(path.c_str(), &target.st) != 0) {
            if (errno != ENOENT) {
                Fail(errno);
            }
            target.path = std::move(path);
            return target;
        }
        if (!S_ISLNK(target.st.st_mode)) {
            target.path = std::move(path);
            target.exists = true;
            return target;
        }
        RefuseForeignLinkInSharedFolder(fs, path, target.st);
        link.resize(PATH_MAX);  // the longest path the system takes, its NUL included
        const ssize_t size = fs.Readlink(path.c_str(), link.data(), link.size());
        if (size < 0) {
            Fail(errno);
        }
        if (static_cast<std::size_t>(size) >= link.size()) {
            Fail(ENAMETOOLONG);
        }
        link.resize(static_cast<std::size_t>(size));
        path = link.front() == '/' ? link : FolderPrefix(path) + link;
    }
    Fail(ELOOP);
}

}  // namespace korveline::files
