#pragma once

#include <cerrno>
#include <cstddef>
#include <sys/stat.h>
#include <sys/types.h>

#include <gtest/gtest.h>

#include "files/file_system.h"

namespace korveline::files::testing {

/// The base of a made-up file for Load's tests: a test gives Open, Read, Fstat and Close;
/// every other call fails the test and returns -1 with errno EIO, since Load has no need
/// of it. Stat may be given too.
class LoadOnlyFileSystem : public FileSystem {
public:
    int Stat(const char*, struct stat*) override { return Unexpected(); }

    ssize_t Write(int, const void*, std::size_t) override { return Unexpected(); }

    int Fsync(int) override { return Unexpected(); }

    int Lstat(const char*, struct stat*) override { return Unexpected(); }

    ssize_t Readlink(const char*, char*, std::size_t) override { return Unexpected(); }

    int Fchmod(int, mode_t) override { return Unexpected(); }

    int Fchown(int, uid_t, gid_t) override { return Unexpected(); }

    ssize_t Listxattr(const char*, char*, std::size_t) override { return Unexpected(); }

    ssize_t Flistxattr(int, char*, std::size_t) override { return Unexpected(); }

    ssize_t Getxattr(const char*, const char*, void*, std::size_t) override { return Unexpected(); }

    int Fsetxattr(int, const char*, const void*, std::size_t, int) override { return Unexpected(); }

    int Fremovexattr(int, const char*) override { return Unexpected(); }

    int Rename(const char*, const char*) override { return Unexpected(); }

    int Unlink(const char*) override { return Unexpected(); }

private:
    static int Unexpected() {
        ADD_FAILURE() << "Load made a call it does not need";
        errno = EIO;
        return -1;
    }
};

}  // namespace korveline::files::testing
