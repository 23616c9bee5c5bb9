/*
 * Carries out the abstract system calls with Win32 and hands out one shared object for them. Most
 * overrides pass straight through, turning BOOL into bool and leaving the error code for
 * GetLastError. The others build a private security descriptor, grow a buffer until a name fits,
 * or tell apart answers that Win32 leaves ambiguous. Where cleanup follows a call whose error
 * matters, the code is saved first and set again afterwards.
 */
#include <vector>
#include <windows.h>
// After <windows.h>, which it needs.
#include <sddl.h>

#include "files/file_system.h"

namespace korveline::files {

namespace {

// The saving user's security identifier as text ("S-1-5-21-..."); empty with the error
// left for GetLastError when it cannot be read.
std::wstring UserSid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        return std::wstring();
    }
    DWORD size = 0;
    // Asked without a buffer, this call fails on purpose and reports the size needed; size stays 0
    // if it fails for another reason.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    std::wstring text;
    wchar_t* sid = nullptr;
    // The SID that TokenUser yields points into buffer, so buffer must live until the conversion
    // to text is done.
    if (size > 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size)
        && ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &sid)) {
        text = sid;
        LocalFree(sid);
    }
    // CloseHandle may overwrite the thread's error code, and the caller needs the one from the
    // failed step.
    const DWORD error = GetLastError();
    CloseHandle(token);
    SetLastError(error);
    return text;
}

class Win32FileSystem final : public FileSystem {
public:
    FileHandle Create(const wchar_t* name, std::uint32_t access, std::uint32_t share,
                      std::uint32_t disposition, std::uint32_t flags) override {
        return CreateFileW(name, access, share, nullptr, disposition, flags, nullptr);
    }

    FileHandle CreatePrivate(const wchar_t* name, std::uint32_t access, std::uint32_t disposition,
                             std::uint32_t flags) override {
        const std::wstring user = UserSid();
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        // Read, write and delete for the user alone; nothing inherited from the folder.
        const std::wstring rule = L"D:P(A;;FRFWSD;;;" + user + L")";
        // An empty user ends the test before the conversion runs, so the error left by UserSid is
        // still the one the caller reads.
        if (user.empty()
            || !ConvertStringSecurityDescriptorToSecurityDescriptorW(rule.c_str(), SDDL_REVISION_1,
                                                                     &descriptor, nullptr)) {
            return InvalidFileHandle();
        }
        // FALSE keeps child processes from inheriting the handle.
        SECURITY_ATTRIBUTES security{sizeof security, descriptor, FALSE};
        const HANDLE file = CreateFileW(name, access, 0, &security, disposition, flags, nullptr);
        // Saved because LocalFree could change it: the caller must learn why the file was not
        // created, for instance that the name is taken.
        const DWORD error = GetLastError();
        LocalFree(descriptor);
        SetLastError(error);
        return file;
    }

    bool Read(FileHandle file, void* buffer, std::uint32_t size, std::uint32_t* read) override {
        // DWORD is unsigned long, a different type from std::uint32_t, so its address can't stand
        // in for the parameter's; a local takes the count. At the end of a file ReadFile succeeds
        // with a count of 0.
        DWORD got = 0;
        const BOOL ok = ReadFile(file, buffer, size, &got, nullptr);
        *read = got;
        return ok != FALSE;
    }

    bool Write(FileHandle file, const void* buffer, std::uint32_t size,
               std::uint32_t* written) override {
        DWORD put = 0;
        const BOOL ok = WriteFile(file, buffer, size, &put, nullptr);
        *written = put;
        return ok != FALSE;
    }

    bool Flush(FileHandle file) override { return FlushFileBuffers(file) != FALSE; }

    bool Close(FileHandle file) override { return CloseHandle(file) != FALSE; }

    bool Information(FileHandle file, FileInfo* info) override {
        // FILE_TYPE_UNKNOWN can be a real answer or a failure, and only the error code tells
        // which. Clearing it first keeps an older error from being taken for this call's.
        SetLastError(NO_ERROR);
        const DWORD type = GetFileType(file);
        if (type == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR) {
            return false;
        }
        info->disk = type == FILE_TYPE_DISK;
        // For a pipe or device, attributes and links keep the values the caller passed in.
        if (!info->disk) {
            return true;
        }
        BY_HANDLE_FILE_INFORMATION data{};
        if (!GetFileInformationByHandle(file, &data)) {
            return false;
        }
        info->attributes = data.dwFileAttributes;
        info->links = data.nNumberOfLinks;
        return true;
    }

    std::uint32_t Attributes(const wchar_t* name) override { return GetFileAttributesW(name); }

    std::wstring FinalName(FileHandle file) override {
        std::wstring name(MAX_PATH, L'\0');
        for (;;) {
            // On success the length leaves out the NUL, so it is below the buffer size; when the
            // buffer is too small, it is the size needed with the NUL. A name of 300 characters
            // gives 301 against the first 260, then 300 against 301, and is cut to 300.
            const DWORD length = GetFinalPathNameByHandleW(
                file, name.data(), static_cast<DWORD>(name.size()), FILE_NAME_NORMALIZED);
            if (length == 0) {
                return std::wstring();
            }
            if (length < name.size()) {
                name.resize(length);
                return name;
            }
            name.resize(length);  // the size it needs, its NUL included
        }
    }

    std::wstring FullName(const wchar_t* name) override {
        std::wstring full(MAX_PATH, L'\0');
        for (;;) {
            // Lengths work as in FinalName. It loops rather than trying twice, since a relative
            // name depends on the current folder, which may change between calls.
            const DWORD length =
                GetFullPathNameW(name, static_cast<DWORD>(full.size()), full.data(), nullptr);
            if (length == 0) {
                return std::wstring();
            }
            if (length < full.size()) {
                full.resize(length);
                return full;
            }
            full.resize(length);
        }
    }

    bool Replace(const wchar_t* replaced, const wchar_t* replacement,
                 const wchar_t* backup) override {
        // With this flag, attributes or access rules that can't be merged into the new file don't
        // make the replace fail.
        return ReplaceFileW(replaced, replacement, backup, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                            nullptr)
               != FALSE;
    }

    bool Move(const wchar_t* from, const wchar_t* to, std::uint32_t flags) override {
        return MoveFileExW(from, to, flags) != FALSE;
    }

    bool Delete(const wchar_t* name) override { return DeleteFileW(name) != FALSE; }

    std::uint32_t TempPath(std::uint32_t size, wchar_t* buffer) override {
        // Gives 0 on failure, and a value above size when the buffer is too small, so the caller
        // must check both.
        return GetTempPathW(size, buffer);
    }

    bool ReplaceKeepsSecurity() override {
        // Wine tells that it is Wine by this export of its ntdll.
        const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        // A missing module handle counts as Windows, and also keeps GetProcAddress from being
        // asked about a null module.
        return ntdll == nullptr || GetProcAddress(ntdll, "wine_get_version") == nullptr;
    }
};

}  // namespace

FileSystem& RealFileSystem() {
    static Win32FileSystem file_system;
    return file_system;
}

}  // namespace korveline::files
