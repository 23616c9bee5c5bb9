#include "table/cash_flow_file.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "numtext/utf.h"
#include "table/file_error.h"
#include "table/table_ops.h"

namespace korveline::table {

namespace {

constexpr std::size_t kMaxNameLength = 259;

// Reads and writes go through one buffer of this size; lines past the last row and
// fields past the second tab are scanned in it and never stored.
constexpr std::size_t kBufferSize = std::size_t{64} * 1024;

// How many symbolic links Save follows before it gives up, as the kernel does.
constexpr int kMaxLinks = 40;

constexpr char kCtrlZ = '\x1A';

using FileStatus = struct stat;

// A failed call, carried up to the command, which turns it into its message.
struct SystemFailure {
    int error;
};

[[noreturn]] void Fail(int error) {
    throw SystemFailure{error};
}

[[noreturn]] void FailWithErrno() {
    Fail(errno);
}

std::string DecimalText(std::uint64_t value) {
    char digits[24];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, end.ptr);
}

[[noreturn]] void ThrowInvalidName(std::u16string_view name, int error) {
    throw EInOutError("Invalid file name - " + numtext::ToUtf8(name), error);
}

void CheckName(std::u16string_view name) {
    // A NUL would silently cut the name handed to the system.
    if (name.empty() || name.size() > kMaxNameLength || name.find(u'\0') != name.npos) {
        ThrowInvalidName(name, 0);
    }
}

// The part of `path` up to and including its last slash; empty for a bare name.
std::string FolderPrefix(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FolderOf(const std::string& path) {
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    folder = FolderPrefix(folder);
    return folder.empty() ? std::string(".") : folder;
}

bool FolderExists(FileSystem& fs, const std::string& path) {
    FileStatus st{};
    const bool found = fs.Stat(FolderOf(path).c_str(), &st) == 0;
    return found && S_ISDIR(st.st_mode);
}

enum class Command { kLoad, kSave };

[[noreturn]] void ThrowFileError(int error, Command command, std::u16string_view name,
                                 const std::string& path, FileSystem& fs) {
    switch (error) {
        case ENOENT:
            if (command == Command::kLoad && FolderExists(fs, path)) {
                throw EInOutError("The specified file was not found", error);
            }
            ThrowInvalidName(name, error);
        case ENOTDIR:
        case ENAMETOOLONG:
            ThrowInvalidName(name, error);
        case EMFILE:
        case ENFILE:
            throw EInOutError("Too many open files", error);
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ETXTBSY:
            throw EInOutError("File access denied", error);
        default:
            throw EInOutError("I/O error " + DecimalText(static_cast<std::uint64_t>(error)), error);
    }
}

// An open descriptor, closed when it goes out of scope on a failure path. Close() is
// for the normal path, where the result of close counts.
class Descriptor {
public:
    Descriptor(FileSystem& fs, int fd) : fs_(fs), fd_(fd) {}

    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    ~Descriptor() {
        if (fd_ >= 0) {
            fs_.Close(fd_);
        }
    }

    int Get() const { return fd_; }

    // Never retried: on Linux the descriptor is gone even when close fails.
    void Close() {
        const int fd = std::exchange(fd_, -1);
        if (fs_.Close(fd) != 0) {
            FailWithErrno();
        }
    }

private:
    FileSystem& fs_;
    int fd_;
};

int OpenOrFail(FileSystem& fs, const std::string& path, int flags, mode_t mode = 0) {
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

// ---------------------------------------------------------------------------------------
// Save

const char* CharacterName(char16_t c) {
    switch (c) {
        case u'\t':
            return "a tab";
        case u'\r':
            return "a carriage return";
        case u'\n':
            return "a line feed";
        default:
            return "a Ctrl-Z character";
    }
}

// Load splits lines at these characters, so a saved cell holding one would come back cut.
void CheckSavable(const CellTable& table) {
    static constexpr std::u16string_view kBreaking = u"\t\r\n\x1A";
    std::array<std::u16string, 2> cells;
    const int rows = table.RowCount();
    for (int row = 0; row < rows; ++row) {
        table.ReadCell(kColTime, row, cells[0]);
        table.ReadCell(kColAmount, row, cells[1]);
        if (cells[0].empty() || cells[1].empty()) {
            continue;
        }
        for (std::size_t col = 0; col < cells.size(); ++col) {
            const std::u16string_view text = CleanCellView(cells[col]);
            const std::size_t at = text.find_first_of(kBreaking);
            if (at != text.npos) {
                throw ESaveRefused(std::string("Cannot save: the ") + (col == 0 ? "time" : "amount")
                                   + " in row " + DecimalText(static_cast<std::uint64_t>(row))
                                   + " holds " + CharacterName(text[at])
                                   + ", which the file cannot keep. Nothing was written.");
            }
        }
    }
}

void WriteAll(FileSystem& fs, int fd, const std::string& bytes) {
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
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

void WriteLines(const CellTable& table, FileSystem& fs, int fd) {
    std::string buffer;
    buffer.reserve(kBufferSize);
    std::u16string time;
    std::u16string amount;
    const int rows = table.RowCount();
    for (int row = 0; row < rows; ++row) {
        table.ReadCell(kColTime, row, time);
        table.ReadCell(kColAmount, row, amount);
        if (time.empty() || amount.empty()) {
            continue;
        }
        buffer += numtext::ToUtf8(CleanCellView(time));
        buffer += '\t';
        buffer += numtext::ToUtf8(CleanCellView(amount));
        buffer += "\t\r\n";
        if (buffer.size() >= kBufferSize) {
            WriteAll(fs, fd, buffer);
            buffer.clear();
        }
    }
    WriteAll(fs, fd, buffer);
}

void Sync(FileSystem& fs, int fd) {
    // EINVAL: a device or pipe that has nothing to flush.
    if (fs.Fsync(fd) != 0 && errno != EINVAL) {
        FailWithErrno();
    }
}

struct Target {
    std::string path;  // the file itself, symbolic links followed
    bool exists = false;
    FileStatus st{};
};

// Follows symbolic links to the file they name, so that the rename replaces that file
// and the links stay links. A link to a missing file names the file to create.
Target ResolveTarget(FileSystem& fs, std::string path) {
    std::string link;
    for (int links = 0; links <= kMaxLinks; ++links) {
        Target target;
        if (fs.Lstat(path.c_str(), &target.st) != 0) {
            if (errno != ENOENT) {
                FailWithErrno();
            }
            target.path = std::move(path);
            return target;
        }
        if (!S_ISLNK(target.st.st_mode)) {
            target.path = std::move(path);
            target.exists = true;
            return target;
        }
        link.resize(4096);
        const ssize_t size = fs.Readlink(path.c_str(), link.data(), link.size());
        if (size < 0) {
            FailWithErrno();
        }
        if (static_cast<std::size_t>(size) >= link.size()) {
            Fail(ENAMETOOLONG);
        }
        link.resize(static_cast<std::size_t>(size));
        path = link.front() == '/' ? link : FolderPrefix(path) + link;
    }
    Fail(ELOOP);
}

// Opening for writing without truncation tells whether the file may be written
// (permissions, a read-only mount, a running program) and changes nothing in it.
void ProbeWritable(FileSystem& fs, const std::string& path) {
    const int fd = OpenOrFail(fs, path, O_WRONLY | O_NONBLOCK);
    fs.Close(fd);  // nothing was written: a failing close loses nothing
}

void WriteInPlace(const CellTable& table, FileSystem& fs, const std::string& path) {
    Descriptor file(fs, OpenOrFail(fs, path, O_WRONLY | O_TRUNC));
    WriteLines(table, fs, file.Get());
    Sync(fs, file.Get());
    file.Close();
}

std::string UniqueTag() {
    static std::atomic<std::uint64_t> counter{0};
    const auto ticks =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::uint64_t mix = ticks ^ (static_cast<std::uint64_t>(::getpid()) << 40)
                        ^ (counter.fetch_add(1) * 0x9E3779B97F4A7C15ULL);
    // A splitmix finaliser spreads the bits over the name.
    mix = (mix ^ (mix >> 30)) * 0xBF58476D1CE4E5B9ULL;
    mix = (mix ^ (mix >> 27)) * 0x94D049BB133111EBULL;
    mix ^= mix >> 31;
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string tag;
    for (int i = 0; i < 12; ++i) {
        tag += kDigits[mix % 36];
        mix /= 36;
    }
    return tag;
}

// The temporary file beside the target, removed unless it was renamed over the target.
class TemporaryFile {
public:
    explicit TemporaryFile(FileSystem& fs) : fs_(fs) {}

    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    ~TemporaryFile() {
        if (!path_.empty()) {
            fs_.Unlink(path_.c_str());
        }
    }

    // Creates a new file with a name no other file has; -1 with errno on failure.
    int Create(const std::string& target) {
        const std::string prefix = FolderPrefix(target);
        // Cut so that the temporary name stays within the 255 bytes a name may have.
        const std::string base = target.substr(prefix.size(), 200);
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string path = prefix + "." + base + "." + UniqueTag() + ".tmp";
            const int fd =
                fs_.Open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
            if (fd >= 0) {
                path_ = std::move(path);
                return fd;
            }
            if (errno != EEXIST && errno != EINTR) {
                return -1;
            }
        }
        errno = EEXIST;
        return -1;
    }

    void RenameOver(const std::string& target) {
        if (fs_.Rename(path_.c_str(), target.c_str()) != 0) {
            FailWithErrno();
        }
        path_.clear();
    }

private:
    FileSystem& fs_;
    std::string path_;
};

// Some file systems (FAT, some network mounts) refuse to set permission bits and give
// every file the same ones; there a refusal loses nothing.
void KeepPermissions(FileSystem& fs, int fd, mode_t permissions) {
    if (fs.Fchmod(fd, permissions) == 0) {
        return;
    }
    const int error = errno;
    if (error != EPERM && error != EOPNOTSUPP) {
        Fail(error);
    }
    FileStatus st{};
    if (fs.Fstat(fd, &st) != 0 || (st.st_mode & 0777) != permissions) {
        Fail(error);
    }
}

void SyncFolder(FileSystem& fs, const std::string& target) {
    std::string folder = FolderPrefix(target);
    if (folder.empty()) {
        folder = ".";
    }
    const int fd = fs.Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) {
        return;  // a folder we may write but not read: the rename stands, unsynced
    }
    Descriptor dir(fs, fd);
    Sync(fs, fd);
}

void SaveToPath(const CellTable& table, const std::string& path, FileSystem& fs) {
    const Target target = ResolveTarget(fs, path);
    if (target.exists) {
        if (S_ISDIR(target.st.st_mode)) {
            Fail(EISDIR);
        }
        ProbeWritable(fs, target.path);
        if (!S_ISREG(target.st.st_mode)) {
            // A device or a pipe cannot be replaced by a renamed file.
            WriteInPlace(table, fs, target.path);
            return;
        }
    }

    TemporaryFile temporary(fs);
    const int fd = temporary.Create(target.path);
    if (fd < 0) {
        const int error = errno;
        if (target.exists && (error == EACCES || error == EPERM || error == EROFS)) {
            // The folder forbids new files, but the file itself may be written.
            WriteInPlace(table, fs, target.path);
            return;
        }
        Fail(error);
    }
    Descriptor file(fs, fd);
    if (target.exists) {
        KeepPermissions(fs, fd, target.st.st_mode & 0777);
    }
    WriteLines(table, fs, fd);
    Sync(fs, fd);
    file.Close();
    temporary.RenameOver(target.path);
    SyncFolder(fs, target.path);
}

// ---------------------------------------------------------------------------------------
// Load

// Splits the bytes of the file into lines and fields as they arrive, writing each line
// into its row as soon as it ends. Only the time and the amount of a line that has a row
// are kept; everything else is scanned and dropped.
class LineReader {
public:
    explicit LineReader(CellTable& table)
        : table_(table), rows_(static_cast<std::uint64_t>(std::max(table.RowCount(), 0))) {}

    // False when a Ctrl-Z at a line start ended the input.
    bool Feed(const char* data, std::size_t size) {
        const char* const end = data + size;
        while (data != end) {
            if (pending_cr_) {
                pending_cr_ = false;
                if (*data == '\n') {
                    ++data;
                    EndLine();
                    continue;
                }
                // A CR without LF is dropped and the line goes on.
            }
            if (!line_started_) {
                if (*data == kCtrlZ) {
                    return false;
                }
                line_started_ = true;
            }
            const char* const run = data;
            while (data != end && !IsControl(*data)) {
                ++data;
            }
            if (data != run && field_ < 2 && lines_ < rows_) {
                fields_[field_].append(run, data);
            }
            if (data == end) {
                break;
            }
            switch (*data++) {
                case '\n':
                case kCtrlZ:
                    EndLine();
                    break;
                case '\r':
                    pending_cr_ = true;
                    break;
                default:  // tab
                    if (field_ < 2) {
                        ++field_;
                    }
                    break;
            }
        }
        return true;
    }

    // The end of the file: the last line needs no line end.
    void Finish() {
        pending_cr_ = false;
        if (line_started_) {
            EndLine();
        }
    }

    std::uint64_t Lines() const { return lines_; }

private:
    static bool IsControl(char c) { return c == '\n' || c == '\r' || c == '\t' || c == kCtrlZ; }

    void EndLine() {
        if (lines_ < rows_) {
            const int row = static_cast<int>(lines_);
            table_.SetCell(kColTime, row, numtext::FromUtf8(fields_[0]));
            table_.SetCell(kColAmount, row, numtext::FromUtf8(fields_[1]));
            for (std::string& field : fields_) {
                field.clear();
                if (field.capacity() > kBufferSize) {
                    field.shrink_to_fit();  // a long kept line is not held for the next
                }
            }
        }
        ++lines_;
        field_ = 0;
        line_started_ = false;
    }

    CellTable& table_;
    std::uint64_t rows_;
    std::uint64_t lines_ = 0;
    std::array<std::string, 2> fields_;
    std::size_t field_ = 0;  // 0 time, 1 amount, 2 past the second tab
    bool line_started_ = false;
    bool pending_cr_ = false;
};

std::uint64_t ReadLines(CellTable& table, FileSystem& fs, int fd) {
    const std::unique_ptr<char[]> buffer(new char[kBufferSize]);
    LineReader reader(table);
    for (;;) {
        const ssize_t size = fs.Read(fd, buffer.get(), kBufferSize);
        if (size < 0) {
            if (errno == EINTR) {
                continue;
            }
            FailWithErrno();
        }
        if (size == 0) {
            reader.Finish();
            return reader.Lines();
        }
        if (!reader.Feed(buffer.get(), static_cast<std::size_t>(size))) {
            return reader.Lines();
        }
    }
}

std::u16string LeftOutMessage(std::uint64_t lines, std::uint64_t rows) {
    const std::uint64_t left_out = lines - rows;
    std::string text = "The file has " + DecimalText(lines) + " lines; the table holds "
                       + DecimalText(rows) + (rows == 1 ? " row" : " rows") + ", so the last ";
    text += left_out == 1 ? std::string("line was not loaded.")
                          : DecimalText(left_out) + " lines were not loaded.";
    return numtext::FromUtf8(text);
}

void FinishLoad(CellTable& table, std::uint64_t lines, const ShowMessageFn& show_message) {
    const int rows = table.RowCount();
    for (int row = 0; row < rows; ++row) {
        if (static_cast<std::uint64_t>(row) >= lines) {
            table.SetCell(kColAmount, row, std::u16string_view());
        }
    }
    const std::uint64_t row_count = rows > 0 ? static_cast<std::uint64_t>(rows) : 0;
    if (lines > row_count && show_message) {
        show_message(LeftOutMessage(lines, row_count));
    }
}

}  // namespace

void SaveCashFlowFile(const CellTable& table, std::u16string_view file_name, FileSystem& fs) {
    CheckName(file_name);
    CheckSavable(table);
    const std::string path = numtext::ToUtf8(file_name);
    try {
        SaveToPath(table, path, fs);
    } catch (const SystemFailure& failure) {
        ThrowFileError(failure.error, Command::kSave, file_name, path, fs);
    }
}

void LoadCashFlowFile(CellTable& table, std::u16string_view file_name,
                      const ShowMessageFn& show_message, FileSystem& fs) {
    CheckName(file_name);
    const std::string path = numtext::ToUtf8(file_name);
    std::uint64_t lines = 0;
    try {
        // Non-blocking, so that a named pipe without a writer cannot hang the open; only a
        // regular file is read (a pipe or a device such as /dev/zero may never end).
        Descriptor file(fs, OpenOrFail(fs, path, O_RDONLY | O_NONBLOCK));
        FileStatus st{};
        if (fs.Fstat(file.Get(), &st) != 0) {
            FailWithErrno();
        }
        if (S_ISDIR(st.st_mode)) {
            Fail(EISDIR);
        }
        if (!S_ISREG(st.st_mode)) {
            Fail(EACCES);
        }
        lines = ReadLines(table, fs, file.Get());
        file.Close();
    } catch (const SystemFailure& failure) {
        ThrowFileError(failure.error, Command::kLoad, file_name, path, fs);
    }
    FinishLoad(table, lines, show_message);
}

void LoadCashFlowFd(CellTable& table, int fd, const ShowMessageFn& show_message, FileSystem& fs) {
    std::uint64_t lines = 0;
    try {
        lines = ReadLines(table, fs, fd);
    } catch (const SystemFailure& failure) {
        ThrowFileError(failure.error, Command::kLoad, std::u16string_view(), std::string(), fs);
    }
    FinishLoad(table, lines, show_message);
}

}  // namespace korveline::table
