#pragma once

#include <cstddef>
#include <sys/stat.h>
#include <sys/types.h>

namespace korveline::files {

/// The POSIX calls that the file port is made of (file_port_posix.cpp), each one virtual,
/// so that tests can make any call fail with a chosen errno. Each returns what the POSIX
/// call returns, with errno set on failure; none retries on EINTR (the port's operations
/// do).
class SystemCalls {
public:
    virtual ~SystemCalls() = default;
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
    virtual int Fchown(int fd, uid_t owner, gid_t group) = 0;
    /// The extended attributes (ACLs among them): the names of `path`'s or `fd`'s as
    /// NUL-terminated strings one after the other, the value of one, set, remove. As
    /// listxattr, flistxattr, getxattr, fsetxattr and fremovexattr.
    virtual ssize_t Listxattr(const char* path, char* list, std::size_t size) = 0;
    virtual ssize_t Flistxattr(int fd, char* list, std::size_t size) = 0;
    virtual ssize_t Getxattr(const char* path, const char* name, void* value, std::size_t size) = 0;
    virtual int Fsetxattr(int fd, const char* name, const void* value, std::size_t size,
                          int flags) = 0;
    virtual int Fremovexattr(int fd, const char* name) = 0;
    virtual int Rename(const char* from, const char* to) = 0;
    virtual int Unlink(const char* path) = 0;
};

}  // namespace korveline::files
