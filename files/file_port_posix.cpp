// The file port on POSIX calls (file_system_posix.h).
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>

#include "files/file_attributes_posix.h"
#include "files/file_error.h"
#include "files/file_name.h"
#include "files/file_system.h"
#include "files/save_target_posix.h"

namespace korveline::files {

namespace {

int Fd(FileRef file) {
    return static_cast<int>(file);
}

// Opens `path` (with O_CLOEXEC and O_NOCTTY added), retrying on EINTR.
int OpenOrFail(FileSystem& fs, const std::string& path, int flags) {
    for (;;) {
        const int fd = fs.Open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY, 0);
        if (fd >= 0) {
            return fd;
        }
        if (errno != EINTR) {
            Fail(errno);
        }
    }
}

// Errors by which the system refuses a rename over a file that can still be written:
// a sticky folder (EPERM), a bind-mounted file (EBUSY), a mount crossed (EXDEV).
bool RenameRefused(int error) {
    return error == EPERM || error == EACCES || error == EBUSY || error == EXDEV;
}

void SyncFolder(FileSystem& fs, const std::string& target) {
    const int fd = fs.Open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) {
        return;  // a folder we may write but not read: the rename stands, unsynced
    }
    // EINVAL: a file system that has nothing to flush for a folder.
    const int error = fs.Fsync(fd) != 0 && errno != EINVAL ? errno : 0;
    fs.Close(fd);
    if (error != 0) {
        Fail(error);  // the new file is in place, its name perhaps not yet on the disk
    }
}

}  // namespace

FileRef FileSystem::OpenToLoad(const NativeName& path) {
    // Non-blocking, so that a named pipe without a writer cannot hang the open; only a
    // regular file is read (a pipe or a device such as /dev/zero may never end).
    const int fd = OpenOrFail(*this, path, O_RDONLY | O_NONBLOCK);

    struct stat st {};

    int error = 0;
    if (Fstat(fd, &st) != 0) {
        error = errno;
    } else if (S_ISDIR(st.st_mode)) {
        error = EISDIR;
    } else if (!S_ISREG(st.st_mode)) {
        error = EACCES;
    }
    if (error != 0) {
        Abandon(fd);
        Fail(error);
    }
    return fd;
}

FileRef FileSystem::OfDescriptor(int fd) {
    return fd;
}

std::size_t FileSystem::ReadSome(FileRef file, char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t got = Read(Fd(file), static_cast<void*>(buffer), size);
        if (got >= 0) {
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) {
            Fail(errno);
        }
    }
}

void FileSystem::WriteAll(FileRef file, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = Write(Fd(file), bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail(errno);
        }
        if (written == 0) {
            Fail(EIO);  // no progress and no reason given
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void FileSystem::FlushFile(FileRef file) {
    // EINVAL: a device or pipe that has nothing to flush.
    if (Fsync(Fd(file)) != 0 && errno != EINVAL) {
        Fail(errno);
    }
}

void FileSystem::CloseFile(FileRef file) {
    // Never retried: on Linux the descriptor is gone even when close fails.
    if (Close(Fd(file)) != 0) {
        Fail(errno);
    }
}

void FileSystem::Abandon(FileRef file) noexcept {
    Close(Fd(file));
}

SaveTarget FileSystem::Inspect(const NativeName& path) {
    const ResolvedTarget resolved = ResolveSaveTarget(*this, path);
    SaveTarget target;
    target.path = resolved.path;
    if (!resolved.exists) {
        return target;
    }
    if (S_ISDIR(resolved.st.st_mode)) {
        Fail(EISDIR);
    }
    // Opening for writing without truncation tells whether the file may be written
    // (permissions, a read-only mount, a running program) and changes nothing in it.
    Abandon(OpenOrFail(*this, target.path, O_WRONLY | O_NONBLOCK));
    target.kind = S_ISREG(resolved.st.st_mode) ? TargetKind::kFile : TargetKind::kDevice;
    target.in_place_only = resolved.st.st_nlink > 1;
    target.mode = resolved.st.st_mode;
    target.owner = resolved.st.st_uid;
    target.group = resolved.st.st_gid;
    return target;
}

FileRef FileSystem::OpenToCopy(const NativeName& path) {
    return OpenOrFail(*this, path, O_RDONLY);
}

FileRef FileSystem::OpenToRewrite(const NativeName& path) {
    return OpenOrFail(*this, path, O_WRONLY | O_TRUNC);
}

FileRef FileSystem::CreateNew(const NativeName& path, const SaveTarget& target, int& error) {
    // Private until it has the target's owner and bits: nobody else may open it before.
    const mode_t mode = target.kind == TargetKind::kMissing ? 0666 : 0600;
    for (;;) {
        const int fd = Open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        if (fd >= 0) {
            return fd;
        }
        if (errno != EINTR) {
            error = errno;
            return kNoFile;
        }
    }
}

bool FileSystem::NameTaken(int error) {
    return error == EEXIST;
}

bool FileSystem::FolderRefuses(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

bool FileSystem::KeepAttributes(FileRef file, const SaveTarget& target) {
    return KeepPosixAttributes(*this, Fd(file), target);
}

Replaced FileSystem::PutInPlace(const NativeName& replacement, const SaveTarget& target,
                                const NativeName&) {
    if (Rename(replacement.c_str(), target.path.c_str()) != 0) {
        const int error = errno;
        if (target.kind != TargetKind::kMissing && RenameRefused(error)) {
            return Replaced::kRefused;
        }
        Fail(error);
    }
    SyncFolder(*this, target.path);
    return Replaced::kDone;
}

void FileSystem::Remove(const NativeName& path) noexcept {
    Unlink(path.c_str());
}

NativeName FileSystem::SpareFolder() {
    const char* tmpdir = std::getenv("TMPDIR");
    std::string folder = tmpdir != nullptr && tmpdir[0] == '/' ? tmpdir : "/tmp";
    if (folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

bool FileSystem::FolderExists(const NativeName& path) {
    struct stat st {};

    return Stat(FolderOf(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace korveline::files
