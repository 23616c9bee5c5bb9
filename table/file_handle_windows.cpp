/*
 * Wraps the Win32 file calls so that a failure leaves as an exception instead of a return value to
 * check. A file opened by OpenOrFail can be held by a Handle, while the read, write and flush
 * functions work on the bare FileHandle and leave closing to its owner. GetLastError() is read
 * straight after the failing call, before another call can change it.
 */
#include "table/file_handle_windows.h"

#include <memory>
#include <utility>
#include <windows.h>

#include "table/file_error_windows.h"
#include "table/line_reader.h"

namespace korveline::table {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows names are UTF-16");

// Copies unit by unit, so unpaired surrogates pass through unchanged; the assertion above ensures
// that no unit is narrowed.
std::wstring WideName(std::u16string_view name) {
    return std::wstring(name.begin(), name.end());
}

std::u16string NameOf(const std::wstring& name) {
    return std::u16string(name.begin(), name.end());
}

Handle::~Handle() {
    // The result of closing is dropped here, since throwing from a destructor during unwinding
    // would end the program.
    if (file_ != InvalidFileHandle()) {
        fs_.Close(file_);
    }
}

void Handle::Close() {
    // The member is emptied before the close, so that when a failed close throws, the destructor
    // does not close the same handle again.
    const FileHandle file = std::exchange(file_, InvalidFileHandle());
    if (!fs_.Close(file)) {
        FailWithLastError();
    }
}

FileHandle OpenOrFail(FileSystem& fs, const std::wstring& name, std::uint32_t access,
                      std::uint32_t disposition, std::uint32_t flags) {
    const FileHandle file = fs.Create(name.c_str(), access, FILE_SHARE_READ, disposition,
                                      flags != 0 ? flags : FILE_ATTRIBUTE_NORMAL);
    if (file == InvalidFileHandle()) {
        FailWithLastError();
    }
    return file;
}

void WriteAll(FileSystem& fs, FileHandle file, std::string_view bytes) {
    // The count is passed as 32 bits, so larger texts go in pieces: 2.5 GiB takes writes of 1, 1
    // and 0.5 GiB if each completes.
    constexpr std::size_t kMaxPiece = std::size_t{1} << 30;
    while (!bytes.empty()) {
        const auto piece = static_cast<std::uint32_t>(std::min(bytes.size(), kMaxPiece));
        std::uint32_t written = 0;
        if (!fs.Write(file, bytes.data(), piece, &written)) {
            FailWithLastError();
        }
        if (written == 0) {
            Fail(ERROR_WRITE_FAULT);  // no progress and no reason given
        }
        // A short write is no failure: the next pass sends what is left.
        bytes.remove_prefix(std::min<std::size_t>(written, bytes.size()));
    }
}

std::size_t ReadSome(FileSystem& fs, FileHandle file, char* buffer, std::size_t size) {
    const auto piece = static_cast<std::uint32_t>(std::min<std::size_t>(size, 1u << 30));
    std::uint32_t got = 0;
    if (!fs.Read(file, buffer, piece, &got)) {
        if (GetLastError() == ERROR_BROKEN_PIPE) {
            return 0;  // the writer of a pipe is gone: its end
        }
        FailWithLastError();
    }
    return got;
}

void Flush(FileSystem& fs, FileHandle file) {
    if (!fs.Flush(file)) {
        const DWORD error = GetLastError();
        // A console or a pipe: nothing of it is kept on a disk.
        if (error != ERROR_INVALID_HANDLE && error != ERROR_INVALID_FUNCTION) {
            Fail(static_cast<int>(error));
        }
    }
}

std::uint64_t ReadLines(CellTable& table, FileSystem& fs, FileHandle file) {
    const std::unique_ptr<char[]> buffer(new char[kFileBufferSize]);
    LineReader reader(table);
    for (;;) {
        const std::size_t size = ReadSome(fs, file, buffer.get(), kFileBufferSize);
        if (size == 0) {
            reader.Finish();
            return reader.Lines();
        }
        // A false from Feed ends the reading early, without the Finish() that the end of the input
        // gets.
        if (!reader.Feed(buffer.get(), size)) {
            return reader.Lines();
        }
    }
}

}  // namespace korveline::table
