/*
 * Gives the POSIX file tests their scratch folders, plain file access, a FileSystem that fails on
 * request and a way to run as another user. A test arms failures first and then passes the
 * FaultyFileSystem to the code under test. Each call goes through Inject, directly or by InjectFd,
 * which records it and decides whether it fails; otherwise the real call follows. The records, the
 * armed failures and the list of open descriptors live in that object, so one object describes one
 * run.
 */
#include "files/testing/file_test_support_posix.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <iterator>
#include <stdexcept>
#include <stdlib.h>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace korveline::files::testing {

bool RootTestsMustRun() {
    // getenv gives null when the variable is unset, and a string_view must not be built from null.
    // Only the exact text counts: CI=1 gives false.
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string_view(ci) == "true";
}

TempDir::TempDir() {
    std::string pattern = ::testing::TempDir();
    if (pattern.empty() || pattern.back() != '/') {
        pattern += '/';
    }
    pattern += "korveline_files_XXXXXX";
    // mkdtemp writes the name it chose over the six X's, so `pattern` holds the real path
    // afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed for " + pattern);
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    // The overloads that take an error_code report failure there instead of throwing, which a
    // destructor must not do.
    std::error_code ignored;
    // A test may leave a folder without write permission behind.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::File(std::string_view name) const {
    return path_ + "/" + std::string(name);
}

std::vector<std::string> TempDir::ListOf(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator promises no order; sorting lets a test compare the list with a fixed one.
    std::sort(names.begin(), names.end());
    return names;
}

void WriteBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

std::optional<std::string> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives nullopt, an empty one gives an empty string, so a test
    // can tell them apart.
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// lstat does not follow a symbolic link in the last part of the path, so for a link the result
// describes the link itself.
struct stat LstatOf(const std::string& path) {
    struct stat st;
    const int result = ::lstat(path.c_str(), &st);
    if (result != 0) {
        throw std::runtime_error("lstat failed for " + path);
    }
    return st;
}

const char* CallName(Call call) {
    // Without a default label, a compiler that checks switches can point out a new Call that has
    // no name here.
    switch (call) {
        case Call::kOpen:
            return "Open";
        case Call::kRead:
            return "Read";
        case Call::kWrite:
            return "Write";
        case Call::kFsync:
            return "Fsync";
        case Call::kClose:
            return "Close";
        case Call::kFstat:
            return "Fstat";
        case Call::kStat:
            return "Stat";
        case Call::kLstat:
            return "Lstat";
        case Call::kReadlink:
            return "Readlink";
        case Call::kFchmod:
            return "Fchmod";
        case Call::kFchown:
            return "Fchown";
        case Call::kListxattr:
            return "Listxattr";
        case Call::kFlistxattr:
            return "Flistxattr";
        case Call::kGetxattr:
            return "Getxattr";
        case Call::kFsetxattr:
            return "Fsetxattr";
        case Call::kFremovexattr:
            return "Fremovexattr";
        case Call::kRename:
            return "Rename";
        case Call::kUnlink:
            return "Unlink";
    }
    return "?";
}

void FaultyFileSystem::FailCall(std::size_t nth, int error, Match match) {
    armed_.push_back(Armed{nth, error, std::move(match)});
}

bool FaultyFileSystem::Inject(Call call, const char* path, int flags) {
    // Recorded before the search, since the matchers read calls_.back() and failed_ stores this
    // call's index.
    calls_.push_back(CallRecord{call, path != nullptr ? path : "", flags});
    for (Armed& armed : armed_) {
        if (armed.done || (armed.match && !armed.match(calls_.back()))) {
            continue;
        }
        // Counts the matching calls from 0. With nth = 1 on writes, the first Write compares 0
        // with 1 and passes, the second compares 1 with 1 and fails. The search stops at the
        // failure that fires, so those armed after it do not count this call: two armed with nth =
        // 0 and the same match fail two matching calls in a row.
        if (armed.seen++ != armed.nth) {
            continue;
        }
        armed.done = true;
        failed_.push_back(calls_.size() - 1);
        // Set last, because the push_back above may allocate and change errno.
        errno = armed.error;
        return true;
    }
    return false;
}

bool FaultyFileSystem::InjectFd(Call call, int fd) {
    // open_ and open_paths_ run in step, so the position of the descriptor finds its path. A
    // descriptor not opened through this object is recorded with an empty path.
    const auto it = std::find(open_.begin(), open_.end(), fd);
    const std::string path = it == open_.end()
                                 ? std::string()
                                 : open_paths_[static_cast<std::size_t>(it - open_.begin())];
    return Inject(call, path.c_str());
}

int FaultyFileSystem::Open(const char* path, int flags, mode_t mode) {
    if (Inject(Call::kOpen, path, flags)) {
        return -1;
    }
    const int fd = real_.Open(path, flags, mode);
    if (fd >= 0) {
        open_.push_back(fd);
        open_paths_.emplace_back(path);
    }
    return fd;
}

ssize_t FaultyFileSystem::Read(int fd, void* buffer, std::size_t size) {
    if (InjectFd(Call::kRead, fd)) {
        return -1;
    }
    // A limit of 0 means none. With a limit of 3, a Read of 10 bytes gives at most 3, so the
    // caller has to loop.
    return real_.Read(fd, buffer, read_limit_ != 0 ? std::min(size, read_limit_) : size);
}

ssize_t FaultyFileSystem::Write(int fd, const void* buffer, std::size_t size) {
    if (InjectFd(Call::kWrite, fd)) {
        return -1;
    }
    return real_.Write(fd, buffer, write_limit_ != 0 ? std::min(size, write_limit_) : size);
}

int FaultyFileSystem::Fsync(int fd) {
    return InjectFd(Call::kFsync, fd) ? -1 : real_.Fsync(fd);
}

int FaultyFileSystem::Close(int fd) {
    // Comes before the entry is erased below, as InjectFd still needs it to find the path.
    const bool fail = InjectFd(Call::kClose, fd);
    // The real Close may overwrite errno, so the injected value is kept here and put back after
    // it.
    const int error = errno;
    const auto it = std::find(open_.begin(), open_.end(), fd);
    if (it != open_.end()) {
        // The path goes first: its position is worked out from `it`, which erasing from open_
        // makes invalid.
        open_paths_.erase(open_paths_.begin() + (it - open_.begin()));
        open_.erase(it);
    }
    const int result = real_.Close(fd);
    if (fail) {
        errno = error;
        return -1;
    }
    return result;
}

int FaultyFileSystem::Fstat(int fd, struct stat* st) {
    return InjectFd(Call::kFstat, fd) ? -1 : real_.Fstat(fd, st);
}

int FaultyFileSystem::Stat(const char* path, struct stat* st) {
    return Inject(Call::kStat, path) ? -1 : real_.Stat(path, st);
}

int FaultyFileSystem::Lstat(const char* path, struct stat* st) {
    return Inject(Call::kLstat, path) ? -1 : real_.Lstat(path, st);
}

ssize_t FaultyFileSystem::Readlink(const char* path, char* buffer, std::size_t size) {
    return Inject(Call::kReadlink, path) ? -1 : real_.Readlink(path, buffer, size);
}

int FaultyFileSystem::Fchmod(int fd, mode_t mode) {
    return InjectFd(Call::kFchmod, fd) ? -1 : real_.Fchmod(fd, mode);
}

int FaultyFileSystem::Fchown(int fd, uid_t owner, gid_t group) {
    return InjectFd(Call::kFchown, fd) ? -1 : real_.Fchown(fd, owner, group);
}

ssize_t FaultyFileSystem::Listxattr(const char* path, char* list, std::size_t size) {
    return Inject(Call::kListxattr, path) ? -1 : real_.Listxattr(path, list, size);
}

ssize_t FaultyFileSystem::Flistxattr(int fd, char* list, std::size_t size) {
    return InjectFd(Call::kFlistxattr, fd) ? -1 : real_.Flistxattr(fd, list, size);
}

ssize_t FaultyFileSystem::Getxattr(const char* path, const char* name, void* value,
                                   std::size_t size) {
    // The record keeps the path but not the attribute's name, so a Match cannot single out an
    // attribute; nth has to.
    return Inject(Call::kGetxattr, path) ? -1 : real_.Getxattr(path, name, value, size);
}

int FaultyFileSystem::Fsetxattr(int fd, const char* name, const void* value, std::size_t size,
                                int flags) {
    return InjectFd(Call::kFsetxattr, fd) ? -1 : real_.Fsetxattr(fd, name, value, size, flags);
}

int FaultyFileSystem::Fremovexattr(int fd, const char* name) {
    return InjectFd(Call::kFremovexattr, fd) ? -1 : real_.Fremovexattr(fd, name);
}

int FaultyFileSystem::Rename(const char* from, const char* to) {
    return Inject(Call::kRename, from) ? -1 : real_.Rename(from, to);
}

int FaultyFileSystem::Unlink(const char* path) {
    return Inject(Call::kUnlink, path) ? -1 : real_.Unlink(path);
}

FaultyFileSystem::Match OpenWith(int with, int without) {
    return [with, without](const CallRecord& record) {
        // O_RDONLY is 0 on Linux, so as `with` it accepts every Open. To pick the read-only ones,
        // put O_WRONLY | O_RDWR in `without`.
        return record.call == Call::kOpen && (record.flags & with) == with
               && (record.flags & without) == 0;
    };
}

FaultyFileSystem::Match CallOf(Call call) {
    return [call](const CallRecord& record) { return record.call == call; };
}

void RunAs(uid_t uid, gid_t gid, const std::vector<gid_t>& groups,
           const std::function<void()>& body) {
    if (::geteuid() != 0) {
        // Both outcomes of the macro return from RunAs, so the fork below is reached only as root.
        KORVELINE_SKIP_WITHOUT_ROOT("only root can run a test as another user");
    }
    // The child works on a copy of memory: variables that `body` changes keep their old values in
    // the calling test.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0) << "fork failed";
    // The groups change first and the user id last, because a process that has given up root may
    // no longer change its groups.
    if (child == 0) {
        // Giving up every root id also drops the capabilities.
        const bool dropped = ::setgroups(groups.size(), groups.data()) == 0
                             && ::setresgid(gid, gid, gid) == 0 && ::setresuid(uid, uid, uid) == 0
                             && ::geteuid() == uid;
        if (!dropped) {
            // `body` is not run with root's rights by mistake; the recorded failure makes the
            // child exit with 1.
            ADD_FAILURE() << "could not give up root";
        } else {
            body();
        }
        // _exit does not flush stdio, so the failure messages are written out first. The child
        // must end here: returning would carry on with the test and let its destructors remove
        // folders the parent still uses.
        std::fflush(nullptr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit status, so WIFEXITED is asked first and such an end
    // counts as a failure.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the run as user " << uid << " failed (its messages are above)";
}

void RunWithoutRoot(const std::function<void()>& body) {
    if (::geteuid() != 0) {
        body();
        return;
    }
    // The empty list drops the further groups too, so none that root belonged to can still grant
    // access.
    RunAs(kNobody, kNobody, {}, body);
}

}  // namespace korveline::files::testing
