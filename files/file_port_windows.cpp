// The file port on Win32 calls (file_system_windows.h).
#include <algorithm>
#include <io.h>
#include <windows.h>

#include "files/file_error.h"
#include "files/file_name.h"
#include "files/file_system.h"

namespace korveline::files {

namespace {

// The attributes a new file can be given at its creation that the file it replaces keeps.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM
                                  | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

FileHandle Handle(FileRef file) {
    return reinterpret_cast<FileHandle>(file);
}

FileRef Ref(FileHandle file) {
    return reinterpret_cast<FileRef>(file);
}

[[noreturn]] void FailWithLastError() {
    Fail(static_cast<int>(GetLastError()));
}

// CreateFileW that fails with the error code. Other programs may read the file while it
// is open, never write it.
FileHandle OpenOrFail(FileSystem& fs, const std::wstring& name, DWORD access, DWORD disposition) {
    const FileHandle file =
        fs.Create(name.c_str(), access, FILE_SHARE_READ, disposition, FILE_ATTRIBUTE_NORMAL);
    if (file == InvalidFileHandle()) {
        FailWithLastError();
    }
    return file;
}

// A name as the system compares names: without the "\\?\" that a final name starts with,
// in capitals.
std::wstring Comparable(std::wstring name) {
    if (name.rfind(L"\\\\?\\UNC\\", 0) == 0) {
        name.replace(0, 8, L"\\\\");
    } else if (name.rfind(L"\\\\?\\", 0) == 0) {
        name.erase(0, 4);
    }
    std::replace(name.begin(), name.end(), L'/', L'\\');
    if (!name.empty()) {
        CharUpperBuffW(name.data(), static_cast<DWORD>(name.size()));
    }
    return name;
}

// Errors by which the system refuses to replace a file that can still be written.
bool ReplaceRefused(DWORD error) {
    return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION
           || error == ERROR_UNABLE_TO_REMOVE_REPLACED || error == ERROR_UNABLE_TO_MOVE_REPLACEMENT;
}

}  // namespace

FileRef FileSystem::OpenToLoad(const NativeName& path) {
    const FileHandle file = OpenOrFail(*this, path, GENERIC_READ, OPEN_EXISTING);
    FileInfo info;
    DWORD error = NO_ERROR;
    if (!Information(file, &info)) {
        error = GetLastError();
    } else if (!info.disk || (info.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        error = ERROR_ACCESS_DENIED;  // a pipe or a device may never end
    }
    if (error != NO_ERROR) {
        Close(file);
        Fail(static_cast<int>(error));
    }
    return Ref(file);
}

FileRef FileSystem::OfDescriptor(int fd) {
    const intptr_t file = _get_osfhandle(fd);
    if (file == -1) {
        Fail(ERROR_INVALID_HANDLE);
    }
    return file;
}

std::size_t FileSystem::ReadSome(FileRef file, char* buffer, std::size_t size) {
    const auto piece = static_cast<std::uint32_t>(std::min<std::size_t>(size, 1u << 30));
    std::uint32_t got = 0;
    if (!Read(Handle(file), buffer, piece, &got)) {
        if (GetLastError() == ERROR_BROKEN_PIPE) {
            return 0;  // the writer of a pipe is gone: its end
        }
        FailWithLastError();
    }
    return got;
}

void FileSystem::WriteAll(FileRef file, std::string_view bytes) {
    constexpr std::size_t kMaxPiece = std::size_t{1} << 30;
    while (!bytes.empty()) {
        const auto piece = static_cast<std::uint32_t>(std::min(bytes.size(), kMaxPiece));
        std::uint32_t written = 0;
        if (!Write(Handle(file), bytes.data(), piece, &written)) {
            FailWithLastError();
        }
        if (written == 0) {
            Fail(ERROR_WRITE_FAULT);  // no progress and no reason given
        }
        bytes.remove_prefix(std::min<std::size_t>(written, bytes.size()));
    }
}

void FileSystem::FlushFile(FileRef file) {
    if (!Flush(Handle(file))) {
        const DWORD error = GetLastError();
        // A console or a pipe: nothing of it is kept on a disk.
        if (error != ERROR_INVALID_HANDLE && error != ERROR_INVALID_FUNCTION) {
            Fail(static_cast<int>(error));
        }
    }
}

void FileSystem::CloseFile(FileRef file) {
    if (!Close(Handle(file))) {
        FailWithLastError();
    }
}

void FileSystem::Abandon(FileRef file) noexcept {
    Close(Handle(file));
}

SaveTarget FileSystem::Inspect(const NativeName& path) {
    SaveTarget target;
    target.path = path;
    const std::uint32_t attributes = Attributes(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) {
            Fail(static_cast<int>(error));
        }
        return target;
    }
    // A read-only file is not written, whoever saves it (a system account may open one
    // for writing).
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
        Fail(ERROR_ACCESS_DENIED);
    }
    // Opening for writing without emptying tells whether the file may be written
    // (read-only, held by another program) and changes nothing in it.
    const FileHandle probe = OpenOrFail(*this, path, GENERIC_WRITE, OPEN_EXISTING);
    FileInfo info;
    const bool known = Information(probe, &info);
    const DWORD error = GetLastError();
    // A symbolic link that the system does not show as one (Wine shows a link of the
    // Linux side as a plain file) would be replaced by the new file, and what it names
    // renamed away: a file reached by another name than its own is written in place.
    const std::wstring final_name = known && info.disk ? FinalName(probe) : std::wstring();
    Close(probe);
    if (!known) {
        Fail(static_cast<int>(error));
    }
    if (!info.disk) {
        target.kind = TargetKind::kDevice;
        return target;
    }
    target.kind = TargetKind::kFile;
    target.mode = attributes;
    const bool reached_by_another_name =
        final_name.empty() || Comparable(final_name) != Comparable(FullName(path.c_str()));
    target.in_place_only = info.links > 1 || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0
                           || reached_by_another_name || !ReplaceKeepsSecurity();
    return target;
}

FileRef FileSystem::OpenToCopy(const NativeName& path) {
    return Ref(OpenOrFail(*this, path, GENERIC_READ, OPEN_EXISTING));
}

FileRef FileSystem::OpenToRewrite(const NativeName& path) {
    // TRUNCATE_EXISTING empties a file; a device is opened as it is.
    const FileHandle file = Create(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, TRUNCATE_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL);
    if (file != InvalidFileHandle()) {
        return Ref(file);
    }
    const DWORD error = GetLastError();
    if (error != ERROR_INVALID_PARAMETER && error != ERROR_INVALID_FUNCTION) {
        Fail(static_cast<int>(error));
    }
    return Ref(OpenOrFail(*this, path, GENERIC_WRITE, OPEN_EXISTING));
}

FileRef FileSystem::CreateNew(const NativeName& path, const SaveTarget& target, int& error) {
    // The new file has the attributes of the one it replaces from the start, whatever the
    // replace itself keeps; a copy of an existing file, or its replacement until the
    // replace gives it the file's security, is the user's alone (Wine makes it 0640, not
    // 0644, on Linux).
    const DWORD kept = target.mode & kKeptAttributes;
    const DWORD attributes = kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL;
    const FileHandle file =
        target.kind == TargetKind::kMissing
            ? Create(path.c_str(), GENERIC_WRITE, 0, CREATE_NEW, attributes)
            : CreatePrivate(path.c_str(), GENERIC_WRITE, CREATE_NEW, attributes);
    if (file == InvalidFileHandle()) {
        error = static_cast<int>(GetLastError());
        return kNoFile;
    }
    return Ref(file);
}

bool FileSystem::NameTaken(int error) {
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
}

bool FileSystem::FolderRefuses(int error) {
    return error == ERROR_ACCESS_DENIED;
}

bool FileSystem::KeepAttributes(FileRef, const SaveTarget&) {
    return true;  // given at the creation; the replace keeps the rest
}

Replaced FileSystem::PutInPlace(const NativeName& replacement, const SaveTarget& target,
                                const NativeName& backup) {
    if (target.kind == TargetKind::kMissing) {
        if (!Move(replacement.c_str(), target.path.c_str(), MOVEFILE_WRITE_THROUGH)) {
            FailWithLastError();
        }
        return Replaced::kDone;
    }
    // The previous file passes through the backup name, so that a replace that fails
    // halfway leaves it under one name or the other.
    if (Replace(target.path.c_str(), replacement.c_str(), backup.c_str())) {
        Delete(backup.c_str());  // a backup that stays is no failure of the save
        return Replaced::kDone;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
        // The previous file is under the backup name: back to its own.
        if (!Move(backup.c_str(), target.path.c_str(), MOVEFILE_WRITE_THROUGH)) {
            throw SystemFailure{static_cast<int>(error), ProgramFileName(backup)};
        }
        return Replaced::kRefused;
    }
    if (ReplaceRefused(error)) {
        return Replaced::kRefused;
    }
    Fail(static_cast<int>(error));
}

void FileSystem::Remove(const NativeName& path) noexcept {
    Delete(path.c_str());
}

NativeName FileSystem::SpareFolder() {
    wchar_t buffer[MAX_PATH + 1] = {};
    const std::uint32_t length = TempPath(MAX_PATH + 1, buffer);
    if (length == 0 || length > MAX_PATH) {
        return std::wstring();
    }
    return std::wstring(buffer, length);
}

bool FileSystem::FolderExists(const NativeName& path) {
    const std::uint32_t attributes = Attributes(FolderOf(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace korveline::files
