// Save on real mounts, made in a private mount namespace of this test process: a full file
// system (a small tmpfs), where the previous file must survive byte for byte with the
// disk-full error reported; and a file bind-mounted onto another, which no rename can
// replace, so Save writes it in place.
#include <cerrno>
#include <cstring>
#include <sched.h>
#include <string>
#include <sys/mount.h>

#include <gtest/gtest.h>

#include "files/file_error.h"
#include "files/file_name.h"
#include "files/save_file.h"
#include "files/testing/file_test_support_posix.h"

namespace korveline::files {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// Saves the file `path` with the contents `bytes`.
void SaveBytes(const std::string& path, std::string_view bytes) {
    SaveFile(FileNameFromBytes(path), [&](const WriteBytesFn& write) { write(bytes); });
}

// Mounts a tmpfs of `bytes` on `folder` in a mount namespace of our own, so nothing
// outside the process sees it and it goes away with the process. Gives the reason when
// the machine does not allow it.
std::string PrivateMounts() {
    if (unshare(CLONE_NEWNS) != 0) {
        return std::string("no private mount namespace here (unshare: ") + std::strerror(errno)
               + "); needs root with CAP_SYS_ADMIN";
    }
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return std::string("cannot make mounts private: ") + std::strerror(errno);
    }
    return {};
}

std::string MountSmallTmpfs(const std::string& folder, std::size_t bytes) {
    if (std::string refused = PrivateMounts(); !refused.empty()) {
        return refused;
    }
    const std::string options = "size=" + std::to_string(bytes);
    if (mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        return std::string("cannot mount a tmpfs: ") + std::strerror(errno);
    }
    return {};
}

// Unmounts on the way out, before the folder under it is removed.
struct Unmount {
    std::string folder;

    ~Unmount() { umount2(folder.c_str(), MNT_DETACH); }
};

TEST(FullDisk, SaveThatRunsOutOfSpaceKeepsThePreviousFile) {
    TempDir dir;
    const std::string refused = MountSmallTmpfs(dir.Path(), 256 * 1024);
    if (!refused.empty()) {
        KORVELINE_SKIP_WITHOUT_ROOT(refused);
    }
    const Unmount unmount{dir.Path()};
    const std::string path = dir.File("flows.tsv");
    const std::string previous = "0\t-100\t\r\n1\t110\t\r\n";
    WriteBytes(path, previous);

    // 100 lines of 8 KiB amounts: some 800 KiB, far more than the disk holds.
    std::string lines;
    for (int row = 0; row < 100; ++row) {
        lines += std::to_string(row) + "\t" + std::string(8192, '7') + "\t\r\n";
    }
    try {
        SaveBytes(path, lines);
        FAIL() << "a save larger than the disk succeeded";
    } catch (const EInOutError& e) {
        EXPECT_STREQ(e.what(), "I/O error 28");
    }
    EXPECT_EQ(ReadBytes(path), previous);
    EXPECT_EQ(dir.List(), std::vector<std::string>{"flows.tsv"}) << "a temporary file was left";

    // With the space back, the same folder takes a save that fits.
    SaveBytes(path, "0\t-5\t\r\n1\t5\t\r\n");
    EXPECT_EQ(ReadBytes(path), "0\t-5\t\r\n1\t5\t\r\n");
}

TEST(RealMounts, BindMountedFileIsWrittenInPlace) {
    TempDir dir;
    if (const std::string refused = PrivateMounts(); !refused.empty()) {
        KORVELINE_SKIP_WITHOUT_ROOT(refused);
    }
    const std::string outside = dir.File("outside.tsv");
    const std::string mounted = dir.File("mounted.tsv");
    WriteBytes(outside, "0\t-100\t\r\n");
    WriteBytes(mounted, "");
    ASSERT_EQ(mount(outside.c_str(), mounted.c_str(), nullptr, MS_BIND, nullptr), 0)
        << std::strerror(errno);
    const Unmount unmount{mounted};

    SaveBytes(mounted, "1\t5\t\r\n");  // a rename over it fails with EBUSY
    EXPECT_EQ(ReadBytes(mounted), "1\t5\t\r\n");
    EXPECT_EQ(ReadBytes(outside), "1\t5\t\r\n");
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"mounted.tsv", "outside.tsv"}));
}

}  // namespace
}  // namespace korveline::files
