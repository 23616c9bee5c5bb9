#pragma once

#include <cstddef>
#include <sys/stat.h>
#include <sys/types.h>

namespace korveline::table {

/// The file calls Load and Save make, one virtual each, so that tests can make any call
/// fail with a chosen errno. Each returns what the POSIX call returns, with errno set on
/// failure; none retries on EINTR (the callers do).
class FileSystem {
public:
    virtual ~FileSystem() = default;
    virtual int Open(const char* path, int flags, mode_t mode) = 0;
    virtual ssize_t Read(int fd, void* buffer, std::size_t size) = 0;
    virtual ssize_t Write(int fd, const void* buffer, std::size_t size) = 0;
    virtual int Fsync(int fd) = 0;
    virtual int Close(int fd) = 0;
    virtual int Fstat(int fd, struct stat* st) = 0;
    virtual int Stat(const char* path, struct stat* st) = 0;
    /// As Stat, but a symbolic link is described itself, not followed.
    virtual int Lstat(const char* path, struct stat* st) = 0;
    /// The target of the symbolic link `path`, not NUL-terminated, cut to `size` bytes.
    virtual ssize_t Readlink(const char* path, char* buffer, std::size_t size) = 0;
    virtual int Fchmod(int fd, mode_t mode) = 0;
    virtual int Rename(const char* from, const char* to) = 0;
    virtual int Unlink(const char* path) = 0;
};

/// The real calls.
FileSystem& RealFileSystem();

}  // namespace korveline::table
