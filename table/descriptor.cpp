/*
 * Wraps the descriptor calls so that a caller gets either a finished result or a thrown
 * SystemFailure. Open, read and write start again when a signal interrupts them; close and fsync
 * do not. ReadLines joins the parts, passing each block from ReadSome to a LineReader that fills
 * the table.
 */
#include "table/descriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <utility>

#include "table/file_error.h"
#include "table/line_reader.h"

namespace korveline::table {

Descriptor::~Descriptor() {
    // The result of close is dropped, since throwing while another exception unwinds would end the
    // program. After Close() the descriptor is -1 and nothing happens here.
    if (fd_ >= 0) {
        fs_.Close(fd_);
    }
}

void Descriptor::Close() {
    // Cleared before the call, so that a throw below cannot make the destructor close the same
    // number again.
    const int fd = std::exchange(fd_, -1);
    if (fs_.Close(fd) != 0) {
        FailWithErrno();
    }
}

int OpenOrFail(FileSystem& fs, const std::string& path, int flags, mode_t mode) {
    for (;;) {
        const int fd = fs.Open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY, mode);
        if (fd >= 0) {
            return fd;
        }
        if (errno != EINTR) {
            FailWithErrno();
        }
    }
}

void WriteAll(FileSystem& fs, int fd, std::string_view bytes) {
    const char* data = bytes.data();
    std::size_t size = bytes.size();
    while (size > 0) {
        const ssize_t written = fs.Write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            FailWithErrno();
        }
        if (written == 0) {
            Fail(EIO);  // no progress and no reason given
        }
        // A short write moves on by what was taken: 4 of 10 bytes leaves 6 for the next pass.
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

std::size_t ReadSome(FileSystem& fs, int fd, char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t got = fs.Read(fd, buffer, size);
        if (got >= 0) {
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) {
            FailWithErrno();
        }
    }
}

void Sync(FileSystem& fs, int fd) {
    // EINVAL: a device or pipe that has nothing to flush.
    if (fs.Fsync(fd) != 0 && errno != EINVAL) {
        FailWithErrno();
    }
}

std::uint64_t ReadLines(CellTable& table, FileSystem& fs, int fd) {
    const std::unique_ptr<char[]> buffer(new char[kFileBufferSize]);
    LineReader reader(table);
    for (;;) {
        const std::size_t size = ReadSome(fs, fd, buffer.get(), kFileBufferSize);
        if (size == 0) {
            reader.Finish();
            return reader.Lines();
        }
        // False means the input ended before the end of the file, so Finish is not called.
        if (!reader.Feed(buffer.get(), size)) {
            return reader.Lines();
        }
    }
}

}  // namespace korveline::table
