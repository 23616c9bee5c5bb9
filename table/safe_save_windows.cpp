#include "table/safe_save_windows.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <windows.h>

#include "table/file_error_windows.h"
#include "table/file_handle_windows.h"
#include "table/file_name.h"

namespace korveline::table {

namespace {

constexpr std::size_t kCopyBufferSize = std::size_t{64} * 1024;

// The attributes a new file can be given at its creation that the file it replaces keeps.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM
                                  | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// How much of the other file's name a temporary name repeats: with the rest it stays
// within the 255 units a name in a folder may have.
constexpr std::size_t kMaxBaseUnits = 200;

std::size_t NameStart(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/:");
    return slash == std::wstring::npos ? 0 : slash + 1;
}

// The folder part of `path`, with its separator; empty for a bare name.
std::wstring FolderPrefixOf(const std::wstring& path) {
    return path.substr(0, NameStart(path));
}

std::wstring RandomLetters() {
    static constexpr wchar_t kLetters[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937_64 generator = [] {
        std::random_device device;
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        return std::mt19937_64(device() ^ static_cast<std::uint64_t>(now));
    }();
    std::wstring letters(12, L'a');
    for (wchar_t& letter : letters) {
        letter = kLetters[generator() % (std::size(kLetters) - 1)];
    }
    return letters;
}

// ".cash.tsv.k3x9a0b1c2d4.tmp" in `folder` for "cash.tsv".
std::wstring TemporaryName(const std::wstring& folder, const std::wstring& beside) {
    return folder + L"." + beside.substr(NameStart(beside), kMaxBaseUnits) + L"." + RandomLetters()
           + L".tmp";
}

// A file of Save's own, removed when it goes out of scope unless it was moved or kept.
class TemporaryFile {
public:
    explicit TemporaryFile(FileSystem& fs) : fs_(fs) {}

    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    ~TemporaryFile() {
        if (!path_.empty()) {
            fs_.Delete(path_.c_str());  // a failure to remove it is no failure of the save
        }
    }

    // A new file named after `beside` in `folder` with the attributes `attributes`, open
    // for writing and for nobody else; InvalidFileHandle() with the error left for
    // GetLastError.
    FileHandle Create(const std::wstring& folder, const std::wstring& beside,
                      DWORD attributes = FILE_ATTRIBUTE_NORMAL) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::wstring name = TemporaryName(folder, beside);
            const FileHandle file =
                fs_.Create(name.c_str(), GENERIC_WRITE, 0, CREATE_NEW, attributes);
            if (file != InvalidFileHandle()) {
                path_ = std::move(name);
                return file;
            }
            const DWORD error = GetLastError();
            if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
                return file;
            }
        }
        return InvalidFileHandle();
    }

    const std::wstring& Path() const { return path_; }

    // The file was moved into place, or stays for the user.
    void Release() { path_.clear(); }

private:
    FileSystem& fs_;
    std::wstring path_;
};

void CopyAll(FileSystem& fs, FileHandle from, FileHandle to) {
    const std::unique_ptr<char[]> buffer(new char[kCopyBufferSize]);
    for (;;) {
        const std::size_t got = ReadSome(fs, from, buffer.get(), kCopyBufferSize);
        if (got == 0) {
            return;
        }
        WriteAll(fs, to, std::string_view(buffer.get(), got));
    }
}

// The folder for a copy when the file's own folder takes no new files.
std::wstring SpareFolder(FileSystem& fs) {
    wchar_t buffer[MAX_PATH + 1] = {};
    const std::uint32_t length = fs.TempPath(MAX_PATH + 1, buffer);
    if (length == 0 || length > MAX_PATH) {
        return std::wstring();
    }
    return std::wstring(buffer, length);
}

// A flushed copy of the contents of `path`.
void CopyPreviousContents(FileSystem& fs, const std::wstring& path, TemporaryFile& copy) {
    Handle old_file(fs, OpenOrFail(fs, path, GENERIC_READ, OPEN_EXISTING));
    FileHandle file = copy.Create(FolderPrefixOf(path), path);
    if (file == InvalidFileHandle() && GetLastError() == ERROR_ACCESS_DENIED) {
        file = copy.Create(SpareFolder(fs), path);
    }
    if (file == InvalidFileHandle()) {
        FailWithLastError();
    }
    Handle copy_file(fs, file);
    CopyAll(fs, old_file.Get(), file);
    Flush(fs, file);
    copy_file.Close();
}

// Puts the copy back into `path`; false when that fails too.
bool PutBack(FileSystem& fs, const std::wstring& copy, const std::wstring& path) {
    try {
        Handle from(fs, OpenOrFail(fs, copy, GENERIC_READ, OPEN_EXISTING));
        Handle to(fs, OpenOrFail(fs, path, GENERIC_WRITE, TRUNCATE_EXISTING));
        CopyAll(fs, from.Get(), to.Get());
        Flush(fs, to.Get());
        to.Close();
        return true;
    } catch (const SystemFailure&) {
        return false;
    }
}

std::string Shown(const std::wstring& path) {
    return DisplayFileName(NameOf(path));
}

void WriteInPlace(const std::wstring& path, const WriteFileFn& write, FileSystem& fs) {
    TemporaryFile copy(fs);
    CopyPreviousContents(fs, path, copy);
    bool emptied = false;
    try {
        Handle file(fs, OpenOrFail(fs, path, GENERIC_WRITE, TRUNCATE_EXISTING));
        emptied = true;
        write(fs, file.Get());
        Flush(fs, file.Get());
        file.Close();
    } catch (const SystemFailure& failure) {
        if (!emptied || PutBack(fs, copy.Path(), path)) {
            throw;  // the file holds its previous contents; the copy goes
        }
        const std::string kept = Shown(copy.Path());
        copy.Release();
        throw SystemFailure{failure.error, kept};
    }
}

void WriteDirectly(const std::wstring& path, const WriteFileFn& write, FileSystem& fs) {
    Handle file(fs, OpenOrFail(fs, path, GENERIC_WRITE, OPEN_EXISTING));
    write(fs, file.Get());
    Flush(fs, file.Get());
    file.Close();
}

// Errors by which the system refuses to replace a file that can still be written.
bool ReplaceRefused(DWORD error) {
    return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION
           || error == ERROR_UNABLE_TO_REMOVE_REPLACED || error == ERROR_UNABLE_TO_MOVE_REPLACEMENT;
}

// The road by replacing; false when only writing in place keeps everything (the file is
// then as it was, and the temporary file gone). `attributes`: those of the existing file.
bool ReplaceByTemporary(const std::wstring& path, bool exists, DWORD attributes,
                        const WriteFileFn& write, FileSystem& fs) {
    TemporaryFile temporary(fs);
    // The new file has the attributes of the one it replaces from the start, whatever the
    // replace itself keeps.
    const DWORD kept = attributes & kKeptAttributes;
    const FileHandle file =
        temporary.Create(FolderPrefixOf(path), path, kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL);
    if (file == InvalidFileHandle()) {
        const DWORD error = GetLastError();
        if (exists && error == ERROR_ACCESS_DENIED) {
            return false;  // a folder that takes no new files
        }
        Fail(static_cast<int>(error));
    }
    {
        Handle handle(fs, file);
        write(fs, file);
        Flush(fs, file);
        handle.Close();
    }
    if (!exists) {
        if (!fs.Move(temporary.Path().c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH)) {
            FailWithLastError();
        }
        temporary.Release();
        return true;
    }
    const std::wstring backup = TemporaryName(FolderPrefixOf(path), path);
    if (fs.Replace(path.c_str(), temporary.Path().c_str(), backup.c_str())) {
        temporary.Release();
        fs.Delete(backup.c_str());  // a backup that stays is no failure of the save
        return true;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
        // The previous file is under the backup name: back to its own.
        if (!fs.Move(backup.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH)) {
            throw SystemFailure{static_cast<int>(error), Shown(backup)};
        }
        return false;
    }
    if (ReplaceRefused(error)) {
        return false;
    }
    Fail(static_cast<int>(error));
}

}  // namespace

void SafeSave(const std::wstring& path, const WriteFileFn& write, FileSystem& fs) {
    const std::uint32_t attributes = fs.Attributes(path.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (!exists) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) {
            Fail(static_cast<int>(error));
        }
    } else {
        // A read-only file is not written, whoever saves it (a system account may open
        // one for writing).
        if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
            Fail(ERROR_ACCESS_DENIED);
        }
        // Opening for writing without emptying tells whether the file may be written
        // (read-only, held by another program) and changes nothing in it.
        FileInfo info;
        {
            Handle probe(fs, OpenOrFail(fs, path, GENERIC_WRITE, OPEN_EXISTING));
            if (!fs.Information(probe.Get(), &info)) {
                FailWithLastError();
            }
        }
        if (!info.disk) {
            WriteDirectly(path, write, fs);  // a device
            return;
        }
        if (info.links > 1 || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            WriteInPlace(path, write, fs);
            return;
        }
    }
    if (!ReplaceByTemporary(path, exists, exists ? attributes : 0, write, fs)) {
        WriteInPlace(path, write, fs);
    }
}

}  // namespace korveline::table
