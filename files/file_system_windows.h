#pragma once

#include <cstdint>
#include <string>

namespace korveline::files {

/// An open file as Win32 gives it (a HANDLE), without <windows.h> in every header.
using FileHandle = void*;

/// INVALID_HANDLE_VALUE.
inline FileHandle InvalidFileHandle() {
    return reinterpret_cast<FileHandle>(static_cast<std::intptr_t>(-1));
}

/// What Save needs to know of an open file.
struct FileInfo {
    std::uint32_t attributes = 0;  ///< FILE_ATTRIBUTE_*
    std::uint32_t links = 1;       ///< hard links to the file
    bool disk = true;              ///< a file on a disk, not a pipe or a device
};

/// The Win32 calls that the file port is made of (file_port_windows.cpp), each one
/// virtual, so that tests can make any call fail with a chosen error code. Each takes what
/// its Win32 call takes (UTF-16 names, the same flags) and gives what it gives; on failure
/// the error code is left for GetLastError.
class SystemCalls {
public:
    virtual ~SystemCalls() = default;
    /// CreateFileW, without security attributes or template.
    virtual FileHandle Create(const wchar_t* name, std::uint32_t access, std::uint32_t share,
                              std::uint32_t disposition, std::uint32_t flags) = 0;
    /// CreateFileW of a new file that only the saving user may open (a security
    /// descriptor of one entry, the user's), shared with nobody while it is open.
    virtual FileHandle CreatePrivate(const wchar_t* name, std::uint32_t access,
                                     std::uint32_t disposition, std::uint32_t flags) = 0;
    virtual bool Read(FileHandle file, void* buffer, std::uint32_t size, std::uint32_t* read) = 0;
    virtual bool Write(FileHandle file, const void* buffer, std::uint32_t size,
                       std::uint32_t* written) = 0;
    /// FlushFileBuffers.
    virtual bool Flush(FileHandle file) = 0;
    /// CloseHandle.
    virtual bool Close(FileHandle file) = 0;
    /// GetFileType and GetFileInformationByHandle (the latter for disk files only).
    virtual bool Information(FileHandle file, FileInfo* info) = 0;
    /// GetFileAttributesW; INVALID_FILE_ATTRIBUTES on failure.
    virtual std::uint32_t Attributes(const wchar_t* name) = 0;
    /// GetFinalPathNameByHandleW (the name by which the open file is reached, links
    /// followed) and GetFullPathNameW (the full name of a name); empty on failure.
    virtual std::wstring FinalName(FileHandle file) = 0;
    virtual std::wstring FullName(const wchar_t* name) = 0;
    /// ReplaceFileW, ignoring merge errors.
    virtual bool Replace(const wchar_t* replaced, const wchar_t* replacement,
                         const wchar_t* backup) = 0;
    /// MoveFileExW.
    virtual bool Move(const wchar_t* from, const wchar_t* to, std::uint32_t flags) = 0;
    /// DeleteFileW.
    virtual bool Delete(const wchar_t* name) = 0;
    /// GetTempPathW.
    virtual std::uint32_t TempPath(std::uint32_t size, wchar_t* buffer) = 0;
    /// Whether ReplaceFileW keeps the replaced file's owner and permissions. Wine's does
    /// not: it keeps no security descriptor, and the new file has the saver's owner and
    /// the default permissions.
    virtual bool ReplaceKeepsSecurity() = 0;
};

}  // namespace korveline::files
