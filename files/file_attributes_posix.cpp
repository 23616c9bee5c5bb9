#include "files/file_attributes_posix.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "files/file_error.h"

namespace korveline::files {

namespace {

// The errors by which the system refuses to give a file an owner, bits or an attribute,
// as opposed to failing to do what it was allowed to.
bool IsRefusal(int error) {
    return error == EPERM || error == EACCES || error == EOPNOTSUPP || error == EINVAL;
}

// How many times a list call is asked again when the answer grew between its two calls,
// before it fails with ERANGE: another program would have to change the attributes that
// often, each time in the moment between the calls.
constexpr int kMaxListAttempts = 8;

// A list call (listxattr, getxattr) into a buffer that grows until the answer fits.
// Nothing (with errno) when the call fails.
template <class Call>
bool ListInto(std::string& out, Call call) {
    for (int attempt = 0; attempt < kMaxListAttempts; ++attempt) {
        const ssize_t needed = call(nullptr, 0);
        if (needed < 0) {
            return false;
        }
        out.resize(static_cast<std::size_t>(needed));
        if (needed == 0) {
            return true;
        }
        const ssize_t got = call(out.data(), out.size());
        if (got >= 0) {
            out.resize(static_cast<std::size_t>(got));
            return true;
        }
        if (errno != ERANGE) {  // grew between the calls: ask again
            return false;
        }
    }
    errno = ERANGE;
    return false;
}

std::vector<std::string> SplitNames(const std::string& list) {
    std::vector<std::string> names;
    for (std::size_t at = 0; at < list.size();) {
        const std::size_t end = list.find('\0', at);
        const std::size_t stop = end == std::string::npos ? list.size() : end;
        if (stop > at) {
            names.push_back(list.substr(at, stop - at));
        }
        at = stop + 1;
    }
    return names;
}

// The names a list call gave: none where the file system keeps no attributes; nothing
// when the system refuses to tell.
std::optional<std::vector<std::string>> NamesOf(bool listed, const std::string& list) {
    if (listed) {
        return SplitNames(list);
    }
    if (errno == ENOTSUP) {
        return std::vector<std::string>{};
    }
    if (IsRefusal(errno)) {
        return std::nullopt;
    }
    Fail(errno);
}

bool KeepExtendedAttributes(FileSystem& fs, int fd, const std::string& path) {
    std::string list;
    const std::optional<std::vector<std::string>> wanted = NamesOf(
        ListInto(list, [&](char* buffer,
                           std::size_t size) { return fs.Listxattr(path.c_str(), buffer, size); }),
        list);
    if (!wanted) {
        return false;
    }
    const std::optional<std::vector<std::string>> present = NamesOf(
        ListInto(list,
                 [&](char* buffer, std::size_t size) { return fs.Flistxattr(fd, buffer, size); }),
        list);
    if (!present) {
        return false;
    }

    // What the new file got from its folder (a default ACL) but the target lacks.
    for (const std::string& name : *present) {
        if (std::find(wanted->begin(), wanted->end(), name) != wanted->end()) {
            continue;
        }
        if (fs.Fremovexattr(fd, name.c_str()) != 0) {
            if (IsRefusal(errno)) {
                return false;
            }
            Fail(errno);
        }
    }
    std::string value;
    for (const std::string& name : *wanted) {
        const bool read = ListInto(value, [&](char* buffer, std::size_t size) {
            return fs.Getxattr(path.c_str(), name.c_str(), buffer, size);
        });
        if (!read) {
            if (errno == ENODATA) {
                continue;  // removed since it was listed
            }
            if (IsRefusal(errno)) {
                return false;
            }
            Fail(errno);
        }
        if (fs.Fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0) {
            if (IsRefusal(errno)) {
                return false;
            }
            Fail(errno);
        }
    }
    return true;
}

}  // namespace

bool KeepPosixAttributes(FileSystem& fs, int fd, const SaveTarget& target) {
    struct stat st {};

    if (fs.Fstat(fd, &st) != 0) {
        Fail(errno);
    }
    const auto owner = static_cast<uid_t>(target.owner);
    const auto group = static_cast<gid_t>(target.group);
    if (st.st_uid != owner || st.st_gid != group) {
        // -1 leaves one as it is: a group member may give the file its group, never its owner.
        const auto keep_uid = static_cast<uid_t>(-1);
        const auto keep_gid = static_cast<gid_t>(-1);
        if (fs.Fchown(fd, st.st_uid != owner ? owner : keep_uid,
                      st.st_gid != group ? group : keep_gid)
            != 0) {
            if (IsRefusal(errno)) {
                return false;
            }
            Fail(errno);
        }
    }
    // After the owner: changing it clears the set-id bits. A file system with fixed bits
    // (FAT, some network mounts) refuses; the check below tells whether they match.
    const mode_t mode = target.mode & 07777;
    if (fs.Fchmod(fd, mode) != 0 && !IsRefusal(errno)) {
        Fail(errno);
    }
    if (!KeepExtendedAttributes(fs, fd, target.path)) {
        return false;
    }
    // Setting an ACL sets the group bits too; the target's ACL and bits agree, so both end
    // as the target's. Whatever the system did silently shows here.
    if (fs.Fstat(fd, &st) != 0) {
        Fail(errno);
    }
    return st.st_uid == owner && st.st_gid == group && (st.st_mode & 07777) == mode;
}

}  // namespace korveline::files
