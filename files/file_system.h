#pragma once

#include <cstddef>
#include <string_view>

#include "files/file_port.h"

// SystemCalls, the system calls of the platform: POSIX calls with byte names and errno
// (file_system_posix.h), or Win32 calls with UTF-16 names and the Windows error codes
// (file_system_windows.h), as files/CMakeLists.txt chooses for the platform.
#include KORVELINE_FILES_SYSTEM_CALLS_H

namespace korveline::files {

/// The file port on the platform's system calls (SystemCalls): each operation is made of
/// the calls (file_port_posix.cpp, file_port_windows.cpp), so that a test that makes one
/// call fail sees what the operation does with the failure.
class FileSystem : public FilePort, public SystemCalls {
public:
    FileRef OpenToLoad(const NativeName& path) override;
    FileRef OfDescriptor(int fd) override;
    std::size_t ReadSome(FileRef file, char* buffer, std::size_t size) override;
    void WriteAll(FileRef file, std::string_view bytes) override;
    void FlushFile(FileRef file) override;
    void CloseFile(FileRef file) override;
    void Abandon(FileRef file) noexcept override;
    SaveTarget Inspect(const NativeName& path) override;
    FileRef OpenToCopy(const NativeName& path) override;
    FileRef OpenToRewrite(const NativeName& path) override;
    FileRef CreateNew(const NativeName& path, const SaveTarget& target, int& error) override;
    bool NameTaken(int error) override;
    bool FolderRefuses(int error) override;
    bool KeepAttributes(FileRef file, const SaveTarget& target) override;
    Replaced PutInPlace(const NativeName& replacement, const SaveTarget& target,
                        const NativeName& backup) override;
    void Remove(const NativeName& path) noexcept override;
    NativeName SpareFolder() override;
    bool FolderExists(const NativeName& path) override;
};

/// The real calls.
FileSystem& RealFileSystem();

}  // namespace korveline::files
