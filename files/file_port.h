#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// NativeName, a file's name as the system takes it (its bytes on POSIX, UTF-16 on
// Windows), and kPathSeparators: native_name_posix.h or native_name_windows.h, as
// files/CMakeLists.txt chooses for the platform.
#include KORVELINE_FILES_NATIVE_NAME_H

namespace korveline::files {

/// An open file: a descriptor on POSIX, a HANDLE on Windows. Both systems use -1 for none.
using FileRef = std::intptr_t;
inline constexpr FileRef kNoFile = -1;

/// What a name that Save is to write names.
enum class TargetKind {
    kMissing,  ///< nothing: a new file is made
    kFile,     ///< a file on a disk
    kDevice,   ///< a device or a pipe: written as it is
};

/// The file a Save writes, as FilePort::Inspect found it.
struct SaveTarget {
    NativeName path;  ///< the file itself (on POSIX, symbolic links followed)
    TargetKind kind = TargetKind::kMissing;
    /// Only writing the file in place keeps everything it is: several hard links, a link
    /// that a replace would turn into a file, or a platform whose replace loses the owner
    /// and permissions.
    bool in_place_only = false;
    /// What the platform's replace has to give the new file: on POSIX the mode, owner and
    /// group (st_mode, st_uid, st_gid); on Windows the attributes.
    std::uint32_t mode = 0;
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
};

/// What a replace did.
enum class Replaced {
    kDone,     ///< the new file is in the old one's place
    kRefused,  ///< the system refused; the old file is as it was, under its own name
};

/// The file operations that Load and Save are written over, once for both platforms. Each
/// platform gives them on its own system calls (file_system_posix.h,
/// file_system_windows.h); a test can stand in for any of them. Every operation that fails
/// throws SystemFailure (file_error.h) with the system's error code (errno, or the Windows
/// error code), except where it says otherwise.
class FilePort {
public:
    virtual ~FilePort() = default;

    /// Opens a file to load: only a file on a disk is read (a folder, a pipe or a device
    /// fails as a file that may not be read), and a named pipe cannot hang the open.
    virtual FileRef OpenToLoad(const NativeName& path) = 0;

    /// The open file of a descriptor of the process (standard input), still the caller's.
    virtual FileRef OfDescriptor(int fd) = 0;

    /// Reads up to `size` bytes; 0 at the end.
    virtual std::size_t ReadSome(FileRef file, char* buffer, std::size_t size) = 0;

    /// Writes all of `bytes`.
    virtual void WriteAll(FileRef file, std::string_view bytes) = 0;

    /// Brings what was written to the disk; a device or a pipe passes.
    virtual void FlushFile(FileRef file) = 0;

    /// Closes; fails when the close reports a failure (the file is closed all the same).
    virtual void CloseFile(FileRef file) = 0;

    /// Closes on a path that has failed already: whatever the close says is dropped.
    virtual void Abandon(FileRef file) noexcept = 0;

    /// What Save will write for `path`: fails on a folder and on a file that may not be
    /// written (opening it for writing without emptying it changes nothing in it).
    virtual SaveTarget Inspect(const NativeName& path) = 0;

    /// Opens an existing file to read its contents (for a copy).
    virtual FileRef OpenToCopy(const NativeName& path) = 0;

    /// Opens an existing file, or a device, to write it from its start: a file is emptied.
    virtual FileRef OpenToRewrite(const NativeName& path) = 0;

    /// Makes the new file `path`, open for writing, for a file like `target`: private when
    /// it replaces or copies an existing file, as a new file otherwise. Never fails by
    /// throwing: gives kNoFile and sets `error`.
    virtual FileRef CreateNew(const NativeName& path, const SaveTarget& target, int& error) = 0;

    /// Whether `error` from CreateNew says that the name is taken.
    virtual bool NameTaken(int error) = 0;

    /// Whether `error` from CreateNew says that the folder takes no new files.
    virtual bool FolderRefuses(int error) = 0;

    /// Gives the written new file `file` what `target` is that a replace would lose; false
    /// when it cannot, and only writing in place keeps it.
    virtual bool KeepAttributes(FileRef file, const SaveTarget& target) = 0;

    /// Puts the closed file `replacement` in `target`'s place at once, keeping what the
    /// platform keeps. `backup` is a free name beside the target that the platform may pass
    /// the old file through. A refusal (kRefused) leaves the old file as it was.
    virtual Replaced PutInPlace(const NativeName& replacement, const SaveTarget& target,
                                const NativeName& backup) = 0;

    /// Removes a file of Save's own; a failure is no failure of the save.
    virtual void Remove(const NativeName& path) noexcept = 0;

    /// The folder, with its separator, for a copy when the file's own folder takes no new
    /// files (TMPDIR, /tmp, the user's temporary folder); empty when there is none.
    virtual NativeName SpareFolder() = 0;

    /// Whether the folder that holds `path` exists.
    virtual bool FolderExists(const NativeName& path) = 0;
};

}  // namespace korveline::files
