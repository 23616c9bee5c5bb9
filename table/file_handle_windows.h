#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "table/cell_table.h"
#include "table/file_system.h"

namespace korveline::table {

/// The Windows file calls of Load and Save; each fails by throwing SystemFailure
/// (file_error.h) with the Windows error code.

/// A wide name as the Win32 calls take it, from the program's UTF-16 name.
std::wstring WideName(std::u16string_view name);

/// The program's UTF-16 name of a wide name.
std::u16string NameOf(const std::wstring& name);

/// An open file, closed when it goes out of scope on a failure path. Close() is for the
/// normal path, where the result of closing counts.
class Handle {
public:
    Handle(FileSystem& fs, FileHandle file) : fs_(fs), file_(file) {}

    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    ~Handle();

    FileHandle Get() const { return file_; }

    void Close();

private:
    FileSystem& fs_;
    FileHandle file_;
};

/// CreateFileW that fails with the error code. Other programs may read the file while it
/// is open, never write it.
FileHandle OpenOrFail(FileSystem& fs, const std::wstring& name, std::uint32_t access,
                      std::uint32_t disposition, std::uint32_t flags = 0);

/// Writes all of `bytes`; a write that makes no progress fails with ERROR_WRITE_FAULT.
void WriteAll(FileSystem& fs, FileHandle file, std::string_view bytes);

/// Reads up to `size` bytes; 0 at the end of the file (a pipe whose writer closed it
/// included).
std::size_t ReadSome(FileSystem& fs, FileHandle file, char* buffer, std::size_t size);

/// FlushFileBuffers; a pipe or a device with nothing to flush passes.
void Flush(FileSystem& fs, FileHandle file);

/// Reads `file` to its end (or a Ctrl-Z at a line start) through a LineReader into
/// `table`; gives the number of lines.
std::uint64_t ReadLines(CellTable& table, FileSystem& fs, FileHandle file);

}  // namespace korveline::table
