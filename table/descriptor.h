#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <sys/types.h>

#include "table/cell_table.h"
#include "table/file_system.h"

namespace korveline::table {

/// The calls below fail by throwing SystemFailure (file_error.h) with the errno.

/// An open descriptor, closed when it goes out of scope on a failure path. Close() is for
/// the normal path, where the result of close counts.
class Descriptor {
public:
    Descriptor(FileSystem& fs, int fd) : fs_(fs), fd_(fd) {}

    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    ~Descriptor();

    int Get() const { return fd_; }

    /// Closes, and fails when close fails. Never retried: on Linux the descriptor is gone
    /// even when close fails.
    void Close();

private:
    FileSystem& fs_;
    int fd_;
};

/// Opens `path` (with O_CLOEXEC and O_NOCTTY added), retrying on EINTR.
int OpenOrFail(FileSystem& fs, const std::string& path, int flags, mode_t mode = 0);

/// Writes all of `bytes`, retrying short writes and EINTR; a write that makes no progress
/// fails with EIO.
void WriteAll(FileSystem& fs, int fd, std::string_view bytes);

/// Reads up to `size` bytes, retrying on EINTR; 0 at the end of the file.
std::size_t ReadSome(FileSystem& fs, int fd, char* buffer, std::size_t size);

/// fsync; a descriptor with nothing to flush (a device or a pipe: EINVAL) passes.
void Sync(FileSystem& fs, int fd);

/// Reads `fd` to its end (or a Ctrl-Z at a line start) through a LineReader into `table`;
/// gives the number of lines. Fails with SystemFailure; the rows read before keep their
/// texts.
std::uint64_t ReadLines(CellTable& table, FileSystem& fs, int fd);

}  // namespace korveline::table
