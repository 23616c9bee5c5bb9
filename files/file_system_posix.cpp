/*
 * Binds the abstract system calls to the real POSIX ones and hands out one shared object that
 * carries them. The file port's operations, inherited from FileSystem, reach the kernel through
 * these overrides, which add no checks, retries or state of their own. Results and errno therefore
 * arrive as the kernel left them.
 */
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "files/file_system.h"

namespace korveline::files {

namespace {

class PosixFileSystem final : public FileSystem {
public:
    // The mode counts when the flags create a file; otherwise open ignores it, so passing it each
    // time is harmless.
    int Open(const char* path, int flags, mode_t mode) override {
        return ::open(path, flags, mode);
    }

    // May give fewer bytes than asked for; 0 means the end of the file.
    ssize_t Read(int fd, void* buffer, std::size_t size) override {
        return ::read(fd, buffer, size);
    }

    ssize_t Write(int fd, const void* buffer, std::size_t size) override {
        return ::write(fd, buffer, size);
    }

    int Fsync(int fd) override { return ::fsync(fd); }

    int Close(int fd) override { return ::close(fd); }

    int Fstat(int fd, struct stat* st) override { return ::fstat(fd, st); }

    int Stat(const char* path, struct stat* st) override { return ::stat(path, st); }

    int Lstat(const char* path, struct stat* st) override { return ::lstat(path, st); }

    ssize_t Readlink(const char* path, char* buffer, std::size_t size) override {
        return ::readlink(path, buffer, size);
    }

    int Fchmod(int fd, mode_t mode) override { return ::fchmod(fd, mode); }

    int Fchown(int fd, uid_t owner, gid_t group) override { return ::fchown(fd, owner, group); }

    ssize_t Listxattr(const char* path, char* list, std::size_t size) override {
        return ::listxattr(path, list, size);
    }

    ssize_t Flistxattr(int fd, char* list, std::size_t size) override {
        return ::flistxattr(fd, list, size);
    }

    ssize_t Getxattr(const char* path, const char* name, void* value, std::size_t size) override {
        return ::getxattr(path, name, value, size);
    }

    int Fsetxattr(int fd, const char* name, const void* value, std::size_t size,
                  int flags) override {
        return ::fsetxattr(fd, name, value, size, flags);
    }

    int Fremovexattr(int fd, const char* name) override { return ::fremovexattr(fd, name); }

    // An existing target is replaced atomically, but both names must be on one file system, or it
    // fails with EXDEV.
    int Rename(const char* from, const char* to) override { return ::rename(from, to); }

    int Unlink(const char* path) override { return ::unlink(path); }
};

}  // namespace

FileSystem& RealFileSystem() {
    // Built on the first call, which C++ makes thread-safe; callers share it and must not delete
    // it.
    static PosixFileSystem file_system;
    return file_system;
}

}  // namespace korveline::files
