/*
 * Creates, renames and removes the hidden temporary file of a save. Create records the path only
 * after the open has succeeded, and RenameOver and Remove clear it, so an empty path_ means the
 * destructor has nothing to delete. Errors come back as errno values, not exceptions.
 */
#include "table/temporary_file.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace korveline::table {

namespace {

constexpr int kMaxAttempts = 100;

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

}  // namespace

int TemporaryFile::Create(const std::string& folder_prefix, const std::string& beside, int flags,
                          mode_t mode) {
    const std::size_t slash = beside.rfind('/');
    // A base cut to 200 bytes gives a name of at most 1 + 200 + 1 + 12 + 4 = 218 bytes.
    const std::string base =
        beside.substr(slash == std::string::npos ? 0 : slash + 1).substr(0, kMaxBaseBytes);
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        std::string path = folder_prefix + "." + base + "." + UniqueTag() + ".tmp";
        const int fd =
            fs_.Open(path.c_str(), flags | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        if (fd >= 0) {
            path_ = std::move(path);
            return fd;
        }
        // A taken name or an interrupted open gets a new tag; other errors end the loop at once.
        if (errno != EEXIST && errno != EINTR) {
            return -1;
        }
    }
    errno = EEXIST;
    return -1;
}

int TemporaryFile::RenameOver(const std::string& target) {
    if (fs_.Rename(path_.c_str(), target.c_str()) != 0) {
        return errno;
    }
    // The name is free for others after the rename, so Remove must not unlink it later.
    path_.clear();
    return 0;
}

void TemporaryFile::Remove() {
    if (!path_.empty()) {
        fs_.Unlink(path_.c_str());
        path_.clear();
    }
}

}  // namespace korveline::table
