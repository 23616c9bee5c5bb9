// Load and Save on Windows, on real folders (under Wine in this project's tests) and
// through a file system whose calls fail on demand.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <windows.h>
// After <windows.h>, which they need.
#include <aclapi.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include "files/file_error.h"
#include "files/file_system.h"
#include "files/testing/windows_file_bytes.h"
#include "numtext/utf.h"
#include "table/cash_flow_file.h"
#include "table/memory_table.h"
#include "table/table_ops.h"

namespace korveline::table {
namespace {

using namespace std::literals;
using files::testing::ReadBytes;
using files::testing::WriteBytes;

std::u16string U16(const std::wstring& wide) {
    return std::u16string(wide.begin(), wide.end());
}

// A fresh folder under the temporary folder, removed with what it holds.
class TempFolder {
public:
    TempFolder() {
        wchar_t base[MAX_PATH + 1] = {};
        const DWORD length = GetTempPathW(MAX_PATH + 1, base);
        EXPECT_GT(length, 0u);
        for (unsigned attempt = 0;; ++attempt) {
            path_ = std::wstring(base, length) + L"korveline-test-"
                    + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(attempt);
            if (CreateDirectoryW(path_.c_str(), nullptr)) {
                break;
            }
        }
    }

    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    ~TempFolder() { RemoveTree(path_); }

    std::wstring File(const std::wstring& name) const { return path_ + L"\\" + name; }

    /// The names in the folder, sorted.
    std::vector<std::wstring> List() const {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW data{};
        const HANDLE find = FindFirstFileW((path_ + L"\\*").c_str(), &data);
        if (find == INVALID_HANDLE_VALUE) {
            return names;
        }
        do {
            const std::wstring name = data.cFileName;
            if (name != L"." && name != L"..") {
                names.push_back(name);
            }
        } while (FindNextFileW(find, &data));
        FindClose(find);
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    static void RemoveTree(const std::wstring& folder) {
        WIN32_FIND_DATAW data{};
        const HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = data.cFileName;
                if (name == L"." || name == L"..") {
                    continue;
                }
                const std::wstring path = folder + L"\\" + name;
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                    RemoveTree(path);
                } else {
                    DeleteFileW(path.c_str());
                }
            } while (FindNextFileW(find, &data));
            FindClose(find);
        }
        RemoveDirectoryW(folder.c_str());
    }

    std::wstring path_;
};

DWORD LinksOf(const std::wstring& path) {
    const HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    BY_HANDLE_FILE_INFORMATION info{};
    const BOOL ok = file != INVALID_HANDLE_VALUE && GetFileInformationByHandle(file, &info);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
    }
    return ok ? info.nNumberOfLinks : 0;
}

// A table whose complete rows are `rows`, in rows 0, 1, ...
MemoryTable TableOf(const std::vector<std::pair<std::u16string, std::u16string>>& rows) {
    MemoryTable table;
    ClearTable(table);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        table.SetCell(kColTime, static_cast<int>(i), rows[i].first);
        table.SetCell(kColAmount, static_cast<int>(i), rows[i].second);
    }
    return table;
}

// What Save and Load threw, or nothing.
std::optional<std::string> SaveError(const CellTable& table, const std::wstring& name,
                                     files::FileSystem& fs = files::RealFileSystem()) {
    try {
        SaveCashFlowFile(table, U16(name), fs);
        return std::nullopt;
    } catch (const files::EInOutError& error) {
        return std::string(error.what());
    }
}

std::optional<std::string> LoadError(CellTable& table, const std::wstring& name,
                                     files::FileSystem& fs = files::RealFileSystem()) {
    try {
        LoadCashFlowFile(table, U16(name), {}, fs);
        return std::nullopt;
    } catch (const files::EInOutError& error) {
        return std::string(error.what());
    }
}

std::string Shown(const std::wstring& name) {
    return numtext::ToUtf8(U16(name));
}

// ---------------------------------------------------------------------------------------
// A file system whose chosen call fails.

enum class Call {
    kCreate,
    kRead,
    kWrite,
    kFlush,
    kClose,
    kInformation,
    kAttributes,
    kReplace,
    kMove,
    kDelete,
    kTempPath
};

class FaultyFileSystem final : public files::FileSystem {
public:
    /// The `nth` call (0-based) of `kind` (any call when nothing) fails with `error`.
    void FailCall(std::size_t nth, DWORD error, std::optional<Call> kind = std::nullopt) {
        nth_ = nth;
        error_ = error;
        kind_ = kind;
    }

    /// Whether the call made to fail was reached.
    bool Failed() const { return failed_; }

    /// A Replace that does what Windows does when it cannot move the new file into place
    /// after moving the old one away: the old file is left under the backup name.
    void LeaveReplacedUnderBackup() { leave_under_backup_ = true; }

    files::FileHandle Create(const wchar_t* name, std::uint32_t access, std::uint32_t share,
                             std::uint32_t disposition, std::uint32_t flags) override {
        return Inject(Call::kCreate) ? files::InvalidFileHandle()
                                     : real_.Create(name, access, share, disposition, flags);
    }

    files::FileHandle CreatePrivate(const wchar_t* name, std::uint32_t access,
                                    std::uint32_t disposition, std::uint32_t flags) override {
        return Inject(Call::kCreate) ? files::InvalidFileHandle()
                                     : real_.CreatePrivate(name, access, disposition, flags);
    }

    bool Read(files::FileHandle file, void* buffer, std::uint32_t size,
              std::uint32_t* read) override {
        return !Inject(Call::kRead) && real_.Read(file, buffer, size, read);
    }

    bool Write(files::FileHandle file, const void* buffer, std::uint32_t size,
               std::uint32_t* written) override {
        return !Inject(Call::kWrite) && real_.Write(file, buffer, size, written);
    }

    bool Flush(files::FileHandle file) override {
        return !Inject(Call::kFlush) && real_.Flush(file);
    }

    bool Close(files::FileHandle file) override {
        // A failing close still closes, so that no file stays open.
        const bool closed = real_.Close(file);
        return !Inject(Call::kClose) && closed;
    }

    bool Information(files::FileHandle file, files::FileInfo* info) override {
        return !Inject(Call::kInformation) && real_.Information(file, info);
    }

    std::uint32_t Attributes(const wchar_t* name) override {
        return Inject(Call::kAttributes) ? INVALID_FILE_ATTRIBUTES : real_.Attributes(name);
    }

    bool Replace(const wchar_t* replaced, const wchar_t* replacement,
                 const wchar_t* backup) override {
        if (leave_under_backup_) {
            EXPECT_TRUE(MoveFileExW(replaced, backup, 0));
            SetLastError(ERROR_UNABLE_TO_MOVE_REPLACEMENT_2);
            return false;
        }
        return !Inject(Call::kReplace) && real_.Replace(replaced, replacement, backup);
    }

    bool Move(const wchar_t* from, const wchar_t* to, std::uint32_t flags) override {
        return !Inject(Call::kMove) && real_.Move(from, to, flags);
    }

    bool Delete(const wchar_t* name) override {
        return !Inject(Call::kDelete) && real_.Delete(name);
    }

    std::uint32_t TempPath(std::uint32_t size, wchar_t* buffer) override {
        return Inject(Call::kTempPath) ? 0 : real_.TempPath(size, buffer);
    }

    std::wstring FinalName(files::FileHandle file) override { return real_.FinalName(file); }

    std::wstring FullName(const wchar_t* name) override { return real_.FullName(name); }

    // As on Windows, where the replace keeps the file's security: these tests take both
    // roads under Wine too.
    bool ReplaceKeepsSecurity() override { return true; }

private:
    bool Inject(Call call) {
        if (kind_ && *kind_ != call) {
            return false;
        }
        if (seen_++ != nth_) {
            return false;
        }
        failed_ = true;
        SetLastError(error_);
        return true;
    }

    files::FileSystem& real_ = files::RealFileSystem();
    std::size_t nth_ = SIZE_MAX;
    DWORD error_ = 0;
    std::optional<Call> kind_;
    std::size_t seen_ = 0;
    bool failed_ = false;
    bool leave_under_backup_ = false;
};

// ---------------------------------------------------------------------------------------

TEST(WindowsCashFlowFile, SavesAndLoadsBackOnARealFolder) {
    const TempFolder folder;
    const std::wstring name = folder.File(L"cash.tsv");
    MemoryTable table;
    ClearTable(table);
    table.SetCell(kColAmount, 3, u"100");
    table.SetCell(kColAmount, 7, u"-50.5");
    ASSERT_EQ(SaveError(table, name), std::nullopt);
    EXPECT_EQ(ReadBytes(name), "3\t100\t\r\n7\t-50.5\t\r\n");
    EXPECT_EQ(folder.List(), std::vector<std::wstring>{L"cash.tsv"});

    MemoryTable loaded;
    ClearTable(loaded);
    ASSERT_EQ(LoadError(loaded, name), std::nullopt);
    EXPECT_EQ(loaded.Cells(kColTime, 0), u"3");
    EXPECT_EQ(loaded.Cells(kColAmount, 0), u"100");
    EXPECT_EQ(loaded.Cells(kColTime, 1), u"7");
    EXPECT_EQ(loaded.Cells(kColAmount, 1), u"-50.5");
    EXPECT_EQ(loaded.Cells(kColTime, 2), u"2");
    EXPECT_EQ(loaded.Cells(kColAmount, 2), u"");
}

// UTF-16 names reach the system as they are: letters of any script, characters beyond
// the first plane; saving again replaces the file.
TEST(WindowsCashFlowFile, NamesAreUtf16) {
    const TempFolder folder;
    const std::wstring kNames[] = {L"caf\u00E9.tsv", L"\u0434\u0435\u043D\u044C\u0433\u0438.tsv",
                                   L"\U0001F600 \u20AC.tsv"};
    for (const std::wstring& base : kNames) {
        SCOPED_TRACE(Shown(base));
        const std::wstring name = folder.File(base);
        for (const char16_t* amount : {u"1", u"2"}) {
            const MemoryTable table = TableOf({{u"0", amount}});
            ASSERT_EQ(SaveError(table, name), std::nullopt);
        }
        EXPECT_EQ(ReadBytes(name), "0\t2\t\r\n");
        MemoryTable loaded;
        ASSERT_EQ(LoadError(loaded, name), std::nullopt);
        EXPECT_EQ(loaded.Cells(kColAmount, 0), u"2");
    }
}

TEST(WindowsCashFlowFile, FailuresOnRealFiles) {
    const TempFolder folder;
    const std::wstring missing_folder = folder.File(L"nowhere\\cash.tsv");
    const std::wstring a_folder = folder.File(L"folder");
    ASSERT_TRUE(CreateDirectoryW(a_folder.c_str(), nullptr));
    const std::wstring read_only = folder.File(L"read-only.tsv");
    WriteBytes(read_only, "kept\t1\t\r\n");
    ASSERT_TRUE(SetFileAttributesW(read_only.c_str(), FILE_ATTRIBUTE_READONLY));
    const std::wstring long_name = folder.File(std::wstring(260, L'x'));
    const MemoryTable table = TableOf({{u"0", u"1"}});

    MemoryTable loaded;
    EXPECT_EQ(LoadError(loaded, folder.File(L"missing.tsv")), "The specified file was not found");
    EXPECT_EQ(LoadError(loaded, missing_folder), "Invalid file name - " + Shown(missing_folder));
    EXPECT_EQ(SaveError(table, missing_folder), "Invalid file name - " + Shown(missing_folder));
    EXPECT_EQ(LoadError(loaded, long_name), "Invalid file name - " + Shown(long_name));
    EXPECT_EQ(SaveError(table, long_name), "Invalid file name - " + Shown(long_name));
    EXPECT_EQ(LoadError(loaded, a_folder), "File access denied");
    EXPECT_EQ(SaveError(table, a_folder), "File access denied");
    EXPECT_EQ(SaveError(table, read_only), "File access denied");
    EXPECT_EQ(ReadBytes(read_only), "kept\t1\t\r\n");
    EXPECT_EQ(folder.List(), (std::vector<std::wstring>{L"folder", L"read-only.tsv"}));
}

TEST(WindowsCashFlowFile, MessagesOfTheWindowsErrorCodes) {
    struct Case {
        DWORD error;
        std::string message;
    };

    const Case kCases[] = {
        {ERROR_FILE_NOT_FOUND, "The specified file was not found"},
        {ERROR_PATH_NOT_FOUND, "Invalid file name - a\xE2\x82\xAC.tsv"},
        {ERROR_INVALID_DRIVE, "Invalid file name - a\xE2\x82\xAC.tsv"},
        {ERROR_INVALID_NAME, "Invalid file name - a\xE2\x82\xAC.tsv"},
        {ERROR_BAD_PATHNAME, "Invalid file name - a\xE2\x82\xAC.tsv"},
        {ERROR_FILENAME_EXCED_RANGE, "Invalid file name - a\xE2\x82\xAC.tsv"},
        {ERROR_DIRECTORY, "Invalid file name - a\xE2\x82\xAC.tsv"},
        {ERROR_TOO_MANY_OPEN_FILES, "Too many open files"},
        {ERROR_ACCESS_DENIED, "File access denied"},
        {ERROR_SHARING_VIOLATION, "I/O error 32"},
        {ERROR_DISK_FULL, "I/O error 112"},
        {ERROR_HANDLE_DISK_FULL, "I/O error 39"},
        {ERROR_WRITE_PROTECT, "I/O error 19"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(files::FileErrorMessage(static_cast<int>(c.error), files::FileCommand::kLoad,
                                          u"a\u20AC.tsv", true),
                  c.message);
    }
}

// Each call of the open in Load, failing with each mapped code, gives its message.
TEST(WindowsCashFlowFile, LoadFailuresFromTheErrorCodes) {
    const TempFolder folder;
    const std::wstring name = folder.File(L"cash.tsv");
    WriteBytes(name, "0\t1\t\r\n1\t2\t\r\n");

    struct Case {
        Call call;
        DWORD error;
        std::string message;
    };

    const Case kCases[] = {
        {Call::kCreate, ERROR_TOO_MANY_OPEN_FILES, "Too many open files"},
        {Call::kCreate, ERROR_ACCESS_DENIED, "File access denied"},
        {Call::kInformation, ERROR_INVALID_FUNCTION, "I/O error 1"},
        {Call::kRead, ERROR_CRC, "I/O error 23"},
        {Call::kClose, ERROR_NETNAME_DELETED, "I/O error 64"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.message);
        FaultyFileSystem fs;
        fs.FailCall(0, c.error, c.call);
        MemoryTable table;
        ClearTable(table);
        table.SetCell(kColAmount, 5, u"kept");
        EXPECT_EQ(LoadError(table, name, fs), c.message);
        EXPECT_TRUE(fs.Failed());
        // A failed load empties no amount.
        EXPECT_EQ(table.Cells(kColAmount, 5), u"kept");
    }
}

// A save that fails at any one of its calls keeps the previous file, or names where its
// previous contents are, and leaves nothing else behind; one that passes has written the
// new contents. On both roads: a file with one link (replaced) and one with two (written
// in place), and for a new file.
TEST(WindowsCashFlowFile, FailureAtAnyCallKeepsThePreviousFile) {
    constexpr std::string_view kOld = "old\t1\t\r\n";
    const MemoryTable table = TableOf({{u"new", u"2"}});
    constexpr std::string_view kNew = "new\t2\t\r\n";
    enum class Road { kNewFile, kReplace, kInPlace };
    for (const Road road : {Road::kNewFile, Road::kReplace, Road::kInPlace}) {
        std::size_t failures = 0;
        for (std::size_t nth = 0;; ++nth) {
            SCOPED_TRACE(::testing::Message()
                         << "road " << static_cast<int>(road) << ", call " << nth);
            const TempFolder folder;
            const std::wstring name = folder.File(L"cash.tsv");
            const std::wstring link = folder.File(L"link.tsv");
            std::vector<std::wstring> before;
            if (road != Road::kNewFile) {
                WriteBytes(name, kOld);
                before.push_back(L"cash.tsv");
            }
            if (road == Road::kInPlace) {
                ASSERT_TRUE(CreateHardLinkW(link.c_str(), name.c_str(), nullptr));
                before.push_back(L"link.tsv");
            }
            FaultyFileSystem fs;
            fs.FailCall(nth, ERROR_DISK_FULL);
            const std::optional<std::string> error = SaveError(table, name, fs);
            if (!fs.Failed()) {
                EXPECT_EQ(error, std::nullopt);
                EXPECT_EQ(ReadBytes(name), kNew);
                EXPECT_EQ(folder.List(),
                          before.empty() ? std::vector<std::wstring>{L"cash.tsv"} : before);
                break;
            }
            ++failures;
            std::vector<std::wstring> left = folder.List();
            if (!error) {
                // A failure the save may pass over: removing its own temporary file.
                EXPECT_EQ(ReadBytes(name), kNew);
                continue;
            }
            const std::string kKept = "I/O error 112; the previous contents are kept in ";
            if (error->rfind(kKept, 0) == 0) {
                // The previous contents could not be put back: the message names their copy.
                const std::string kept = error->substr(kKept.size());
                const std::u16string kept_name = numtext::FromUtf8(kept);
                EXPECT_EQ(ReadBytes(std::wstring(kept_name.begin(), kept_name.end())), kOld);
                continue;
            }
            EXPECT_EQ(*error, "I/O error 112");
            if (road == Road::kNewFile) {
                // The new file appears whole or not at all.
                const std::optional<std::string> now = ReadBytes(name);
                EXPECT_TRUE(!now || *now == kNew);
                left.erase(std::remove(left.begin(), left.end(), L"cash.tsv"), left.end());
                EXPECT_TRUE(left.empty());
            } else {
                EXPECT_EQ(ReadBytes(name), kOld);
                EXPECT_EQ(left, before);
            }
            if (road == Road::kInPlace) {
                EXPECT_EQ(ReadBytes(link), kOld);
                EXPECT_EQ(LinksOf(name), 2u);
            }
        }
        EXPECT_GT(failures, 5u);
    }
}

// A file with two hard links is written in place: both names see the new contents and
// stay one file.
TEST(WindowsCashFlowFile, HardLinksStayOneFile) {
    const TempFolder folder;
    const std::wstring name = folder.File(L"cash.tsv");
    const std::wstring link = folder.File(L"link.tsv");
    WriteBytes(name, "old\t1\t\r\n");
    ASSERT_TRUE(CreateHardLinkW(link.c_str(), name.c_str(), nullptr));
    ASSERT_EQ(SaveError(TableOf({{u"new", u"2"}}), name), std::nullopt);
    EXPECT_EQ(ReadBytes(name), "new\t2\t\r\n");
    EXPECT_EQ(ReadBytes(link), "new\t2\t\r\n");
    EXPECT_EQ(LinksOf(name), 2u);
    EXPECT_EQ(folder.List(), (std::vector<std::wstring>{L"cash.tsv", L"link.tsv"}));
}

// Where the system refuses to replace the file, or leaves the previous file under the
// backup name, Save writes in place and the file ends with the new contents.
TEST(WindowsCashFlowFile, RefusedReplaceWritesInPlace) {
    for (const DWORD refusal :
         {DWORD{ERROR_UNABLE_TO_REMOVE_REPLACED}, DWORD{ERROR_ACCESS_DENIED},
          DWORD{ERROR_SHARING_VIOLATION}, DWORD{ERROR_UNABLE_TO_MOVE_REPLACEMENT},
          DWORD{ERROR_UNABLE_TO_MOVE_REPLACEMENT_2}}) {
        SCOPED_TRACE(refusal);
        const TempFolder folder;
        const std::wstring name = folder.File(L"cash.tsv");
        WriteBytes(name, "old\t1\t\r\n");
        FaultyFileSystem fs;
        if (refusal == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
            fs.LeaveReplacedUnderBackup();
        } else {
            fs.FailCall(0, refusal, Call::kReplace);
        }
        EXPECT_EQ(SaveError(TableOf({{u"new", u"2"}}), name, fs), std::nullopt);
        EXPECT_EQ(ReadBytes(name), "new\t2\t\r\n");
        EXPECT_EQ(folder.List(), std::vector<std::wstring>{L"cash.tsv"});
    }
}

// The replace keeps the file's attributes.
TEST(WindowsCashFlowFile, ReplaceKeepsTheAttributes) {
    const TempFolder folder;
    const std::wstring name = folder.File(L"cash.tsv");
    WriteBytes(name, "old\t1\t\r\n");
    constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
    ASSERT_TRUE(SetFileAttributesW(name.c_str(), kKept));
    ASSERT_EQ(SaveError(TableOf({{u"new", u"2"}}), name), std::nullopt);
    EXPECT_EQ(ReadBytes(name), "new\t2\t\r\n");
    EXPECT_EQ(GetFileAttributesW(name.c_str()) & (kKept | FILE_ATTRIBUTE_READONLY), kKept);
}

// A file Save makes beside an existing file (the copy of its previous contents, or its
// replacement until the replace gives it the file's security) is the saving user's
// alone, whatever the folder would give it: under Wine a copy of a private Linux file is
// not readable by everyone.
TEST(WindowsCashFlowFile, TemporaryFileOfAnExistingFileIsTheUsers) {
    const TempFolder folder;
    const std::wstring name = folder.File(L".cash.tsv.copy.tmp");
    files::SaveTarget existing;
    existing.kind = files::TargetKind::kFile;
    int error = 0;
    const files::FileRef file = files::RealFileSystem().CreateNew(name, existing, error);
    ASSERT_NE(file, files::kNoFile) << error;
    files::RealFileSystem().CloseFile(file);

    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_EQ(GetNamedSecurityInfoW(name.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                    nullptr, nullptr, &dacl, nullptr, &descriptor),
              ERROR_SUCCESS);
    wchar_t* text = nullptr;
    ASSERT_TRUE(ConvertSecurityDescriptorToStringSecurityDescriptorW(
        descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr));
    const std::wstring dacl_text = text;
    LocalFree(text);
    LocalFree(descriptor);
    // The user may open it; nobody else but the system: not everyone, not the users or
    // guests, not those who signed in.
    const std::string shown = numtext::ToUtf8(U16(dacl_text));
    EXPECT_NE(dacl_text.find(L";;;S-1-5-21-"), std::wstring::npos) << shown;
    for (const wchar_t* others : {L";;;WD)", L";;;BU)", L";;;BG)", L";;;AU)", L";;;IU)"}) {
        EXPECT_EQ(dacl_text.find(others), std::wstring::npos) << shown;
    }
}

}  // namespace
}  // namespace korveline::table
