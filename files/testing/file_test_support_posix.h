#pragma once

// The folders, files, faulty calls and users of the POSIX file tests; the Windows build's
// file tests have their own (cash_flow_file_windows_test.cpp, testing/windows_file_bytes.h).
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

#include "files/file_system.h"

namespace korveline::files::testing {

/// True under CI (`CI=true`), which runs the tests as root: there the tests that need
/// root or private mounts are the proof behind Save's promises and must not skip.
bool RootTestsMustRun();

/// Skips the test for `reason` (no root, no private mounts here), or fails it under CI.
#define KORVELINE_SKIP_WITHOUT_ROOT(reason)                                                 \
    do {                                                                                    \
        if (::korveline::files::testing::RootTestsMustRun()) {                              \
            GTEST_FAIL() << (reason) << " (under CI=true this test must run: run as root)"; \
        }                                                                                   \
        GTEST_SKIP() << (reason);                                                           \
    } while (false)

/// A fresh folder under the test temporary folder, removed with all it holds.
class TempDir {
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();

    const std::string& Path() const { return path_; }

    /// `name` inside the folder.
    std::string File(std::string_view name) const;

    /// The names in the folder, sorted.
    std::vector<std::string> List() const { return ListOf(path_); }

    /// The names in any folder, sorted.
    static std::vector<std::string> ListOf(const std::string& folder);

private:
    std::string path_;
};

void WriteBytes(const std::string& path, std::string_view bytes);
std::optional<std::string> ReadBytes(const std::string& path);
struct stat LstatOf(const std::string& path);
/// The file calls a FileSystem can make, for FaultyFileSystem.
enum class Call {
    kOpen,
    kRead,
    kWrite,
    kFsync,
    kClose,
    kFstat,
    kStat,
    kLstat,
    kReadlink,
    kFchmod,
    kFchown,
    kListxattr,
    kFlistxattr,
    kGetxattr,
    kFsetxattr,
    kFremovexattr,
    kRename,
    kUnlink
};

const char* CallName(Call call);

struct CallRecord {
    Call call;
    // The path of a call by path (Rename: from), or the path a descriptor was opened with.
    std::string path;
    int flags = 0;  // the flags of Open
};

/// The real calls, recorded, with one chosen call made to fail with a chosen errno
/// (without being made) and reads or writes cut short. Close fails after really closing,
/// as on Linux. Counts the descriptors it opened and did not close.
class FaultyFileSystem final : public FileSystem {
public:
    using Match = std::function<bool(const CallRecord&)>;

    /// The `nth` call (0-based) among those `match` accepts (all calls when empty) fails
    /// with `error`. Each FailCall adds one failure; each counts the calls on its own.
    void FailCall(std::size_t nth, int error, Match match = {});

    /// Each Read gives at most `bytes` bytes; each Write takes at most `bytes` bytes.
    void LimitReads(std::size_t bytes) { read_limit_ = bytes; }

    void LimitWrites(std::size_t bytes) { write_limit_ = bytes; }

    const std::vector<CallRecord>& Calls() const { return calls_; }

    /// The index in Calls() of the first call made to fail, if one was.
    std::optional<std::size_t> FailedIndex() const {
        return failed_.empty() ? std::nullopt : std::optional<std::size_t>(failed_.front());
    }

    /// The indexes in Calls() of all calls made to fail.
    const std::vector<std::size_t>& FailedIndexes() const { return failed_; }

    std::size_t OpenDescriptors() const { return open_.size(); }

    int Open(const char* path, int flags, mode_t mode) override;
    ssize_t Read(int fd, void* buffer, std::size_t size) override;
    ssize_t Write(int fd, const void* buffer, std::size_t size) override;
    int Fsync(int fd) override;
    int Close(int fd) override;
    int Fstat(int fd, struct stat* st) override;
    int Stat(const char* path, struct stat* st) override;
    int Lstat(const char* path, struct stat* st) override;
    ssize_t Readlink(const char* path, char* buffer, std::size_t size) override;
    int Fchmod(int fd, mode_t mode) override;
    int Fchown(int fd, uid_t owner, gid_t group) override;
    ssize_t Listxattr(const char* path, char* list, std::size_t size) override;
    ssize_t Flistxattr(int fd, char* list, std::size_t size) override;
    ssize_t Getxattr(const char* path, const char* name, void* value, std::size_t size) override;
    int Fsetxattr(int fd, const char* name, const void* value, std::size_t size,
                  int flags) override;
    int Fremovexattr(int fd, const char* name) override;
    int Rename(const char* from, const char* to) override;
    int Unlink(const char* path) override;

private:
    struct Armed {
        std::size_t nth;
        int error;
        Match match;
        std::size_t seen = 0;
        bool done = false;
    };

    // Records the call; true (with errno set) when it is one to fail.
    bool Inject(Call call, const char* path = nullptr, int flags = 0);
    bool InjectFd(Call call, int fd);

    FileSystem& real_ = RealFileSystem();
    std::vector<CallRecord> calls_;
    std::vector<int> open_;
    std::vector<std::string> open_paths_;  // beside open_
    std::vector<Armed> armed_;
    std::vector<std::size_t> failed_;
    std::size_t read_limit_ = 0;
    std::size_t write_limit_ = 0;
};

/// Matches an Open whose flags hold all of `with` and none of `without`.
FaultyFileSystem::Match OpenWith(int with, int without = 0);

/// Matches every call of one kind.
FaultyFileSystem::Match CallOf(Call call);

/// "nobody" and "nogroup" on Debian.
inline constexpr uid_t kNobody = 65534;

/// Runs `body` as a user whose permission bits count. As root (where they do not), it
/// runs in a child process that has given up root for the unprivileged user 65534; the
/// child's failures are printed there and fail the calling test. Otherwise it runs here.
void RunWithoutRoot(const std::function<void()>& body);

/// Runs `body` in a child process as the user `uid` with the group `gid` and the further
/// groups `groups`, having given up root; the child's failures fail the calling test.
/// Only root can become another user: elsewhere the test is skipped.
void RunAs(uid_t uid, gid_t gid, const std::vector<gid_t>& groups,
           const std::function<void()>& body);

}  // namespace korveline::files::testing
