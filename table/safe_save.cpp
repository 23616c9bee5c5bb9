#include "table/safe_save.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

#include "table/descriptor.h"
#include "table/file_attributes.h"
#include "table/file_error.h"
#include "table/file_name.h"
#include "table/save_target.h"
#include "table/temporary_file.h"

namespace korveline::table {

namespace {

constexpr std::size_t kCopyBufferSize = std::size_t{64} * 1024;

// Opening for writing without truncation tells whether the file may be written
// (permissions, a read-only mount, a running program) and changes nothing in it.
void ProbeWritable(FileSystem& fs, const std::string& path) {
    const int fd = OpenOrFail(fs, path, O_WRONLY | O_NONBLOCK);
    fs.Close(fd);  // nothing was written: a failing close loses nothing
}

// Errors by which a folder refuses a new file that the file itself does not decide.
bool FolderRefusesNewFiles(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// Errors by which the system refuses a rename over a file that can still be written:
// a sticky folder (EPERM), a bind-mounted file (EBUSY), a mount crossed (EXDEV).
bool RenameRefused(int error) {
    return error == EPERM || error == EACCES || error == EBUSY || error == EXDEV;
}

void CopyAll(FileSystem& fs, int from, int to) {
    const std::unique_ptr<char[]> buffer(new char[kCopyBufferSize]);
    for (;;) {
        const std::size_t got = ReadSome(fs, from, buffer.get(), kCopyBufferSize);
        if (got == 0) {
            return;
        }
        WriteAll(fs, to, std::string_view(buffer.get(), got));
    }
}

// The folder for a copy when the file's own folder takes no new files.
std::string SpareFolderPrefix() {
    const char* tmpdir = std::getenv("TMPDIR");
    std::string folder = tmpdir != nullptr && tmpdir[0] == '/' ? tmpdir : "/tmp";
    if (folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

// A private, synced copy of the contents of `path`.
void CopyPreviousContents(FileSystem& fs, const std::string& path, TemporaryFile& copy) {
    Descriptor old_file(fs, OpenOrFail(fs, path, O_RDONLY));
    int fd = copy.Create(FolderPrefix(path), path, O_WRONLY, 0600);
    if (fd < 0 && FolderRefusesNewFiles(errno)) {
        fd = copy.Create(SpareFolderPrefix(), path, O_WRONLY, 0600);
    }
    if (fd < 0) {
        FailWithErrno();
    }
    Descriptor copy_file(fs, fd);
    CopyAll(fs, old_file.Get(), fd);
    Sync(fs, fd);
    copy_file.Close();
}

// Puts the copy back into `path`; false when that fails too.
bool PutBack(FileSystem& fs, const std::string& copy, const std::string& path) {
    try {
        Descriptor from(fs, OpenOrFail(fs, copy, O_RDONLY));
        Descriptor to(fs, OpenOrFail(fs, path, O_WRONLY | O_TRUNC));
        CopyAll(fs, from.Get(), to.Get());
        Sync(fs, to.Get());
        to.Close();
        return true;
    } catch (const SystemFailure&) {
        return false;
    }
}

void WriteInPlace(const std::string& path, const WriteContentsFn& write, FileSystem& fs) {
    TemporaryFile copy(fs);
    CopyPreviousContents(fs, path, copy);
    bool emptied = false;
    try {
        Descriptor file(fs, OpenOrFail(fs, path, O_WRONLY | O_TRUNC));
        emptied = true;
        write(fs, file.Get());
        Sync(fs, file.Get());
        file.Close();
    } catch (const SystemFailure& failure) {
        if (!emptied || PutBack(fs, copy.Path(), path)) {
            throw;  // the file holds its previous contents; the copy goes
        }
        const std::string kept = copy.Path();
        copy.Keep();
        throw SystemFailure{failure.error, kept};
    }
}

void WriteDirectly(const std::string& path, const WriteContentsFn& write, FileSystem& fs) {
    Descriptor file(fs, OpenOrFail(fs, path, O_WRONLY | O_TRUNC));
    write(fs, file.Get());
    Sync(fs, file.Get());
    file.Close();
}

void SyncFolder(FileSystem& fs, const std::string& target) {
    const std::string folder = FolderOf(target);
    const int fd = fs.Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) {
        return;  // a folder we may write but not read: the rename stands, unsynced
    }
    Descriptor dir(fs, fd);
    Sync(fs, fd);
}

// The road by rename; false when only writing in place keeps everything (nothing of the
// target has changed then, and the temporary file is gone).
bool ReplaceByRename(const SaveTarget& target, const WriteContentsFn& write, FileSystem& fs) {
    TemporaryFile temporary(fs);
    // Private until it has the target's owner and bits: nobody else may open it before.
    const int fd = temporary.Create(FolderPrefix(target.path), target.path, O_WRONLY,
                                    target.exists ? 0600 : 0666);
    if (fd < 0) {
        const int error = errno;
        if (target.exists && FolderRefusesNewFiles(error)) {
            return false;
        }
        Fail(error);
    }
    {
        Descriptor file(fs, fd);
        write(fs, fd);
        // Only after the writing: a write clears the set-id bits (a saver without the right
        // to keep them) and the file's capabilities (anyone), so given before, they would go.
        if (target.exists && !KeepAttributes(fs, fd, target)) {
            return false;
        }
        Sync(fs, fd);
        file.Close();
    }
    const int error = temporary.RenameOver(target.path);
    if (error != 0) {
        if (target.exists && RenameRefused(error)) {
            return false;
        }
        Fail(error);
    }
    SyncFolder(fs, target.path);
    return true;
}

}  // namespace

void SafeSave(const std::string& path, const WriteContentsFn& write, FileSystem& fs) {
    const SaveTarget target = ResolveSaveTarget(fs, path);
    if (target.exists) {
        if (S_ISDIR(target.st.st_mode)) {
            Fail(EISDIR);
        }
        ProbeWritable(fs, target.path);
        if (!S_ISREG(target.st.st_mode)) {
            WriteDirectly(target.path, write, fs);  // a device or a pipe
            return;
        }
        if (target.st.st_nlink > 1) {
            WriteInPlace(target.path, write, fs);
            return;
        }
    }
    if (!ReplaceByRename(target, write, fs)) {
        WriteInPlace(target.path, write, fs);
    }
}

}  // namespace korveline::table
