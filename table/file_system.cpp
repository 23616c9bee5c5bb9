/*
 * Passes file operations straight to the POSIX functions and hands back their results with errno
 * untouched. The class adds no state of its own, so one shared object serves its callers, who
 * reach it through RealFileSystem.
 */
#include "table/file_system.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korveline::table {

namespace {

class PosixFileSystem final : public FileSystem {
public:
    int Open(const char* path, int flags, mode_t mode) override {
        // The mode counts only when the flags create a file, and the umask is then taken off it.
        return ::open(path, flags, mode);
    }

    ssize_t Read(int fd, void* buffer, std::size_t size) override {
        return ::read(fd, buffer, size);
    }

    ssize_t Write(int fd, const void* buffer, std::size_t size) override {
        // A short count is passed on as it is; writing the rest is up to the caller.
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

    int Rename(const char* from, const char* to) override { return ::rename(from, to); }

    int Unlink(const char* path) override { return ::unlink(path); }
};

}  // namespace

FileSystem& RealFileSystem() {
    static PosixFileSystem file_system;
    return file_system;
}

}  // namespace korveline::table
