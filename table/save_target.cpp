/*
 * Walks a chain of symbolic links, one lstat and readlink per pass, until it meets a missing name
 * or something that is no link, and returns that as the target.
 */
#include "table/save_target.h"

#include <cerrno>
#include <utility>

#include "table/file_error.h"
#include "table/file_name.h"

namespace korveline::table {

SaveTarget ResolveSaveTarget(FileSystem& fs, std::string path) {
    std::string link;
    for (int links = 0; links <= kMaxLinks; ++links) {
        SaveTarget target;
        if (fs.Lstat(path.c_str(), &target.st) != 0) {
            if (errno != ENOENT) {
                FailWithErrno();
            }
            target.path = std::move(path);
            return target;
        }
        if (!S_ISLNK(target.st.st_mode)) {
            target.path = std::move(path);
            target.exists = true;
            return target;
        }
        link.resize(4096);
        const ssize_t size = fs.Readlink(path.c_str(), link.data(), link.size());
        if (size < 0) {
            FailWithErrno();
        }
        // readlink cuts a long text without saying so, so a result that fills the buffer may be
        // incomplete: 4095 bytes pass, 4096 fail.
        if (static_cast<std::size_t>(size) >= link.size()) {
            Fail(ENAMETOOLONG);
        }
        link.resize(static_cast<std::size_t>(size));
        path = link.front() == '/' ? link : FolderPrefix(path) + link;
    }
    Fail(ELOOP);
}

}  // namespace korveline::table
