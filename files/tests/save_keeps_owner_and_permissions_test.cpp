// What Save keeps of the file it replaces: owner, group, permission bits, extended
// attributes and ACLs, hard links; by rename where that keeps them all, in place otherwise.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "files/file_error.h"
#include "files/file_name.h"
#include "files/save_file.h"
#include "files/testing/file_test_support_posix.h"

namespace korveline::files {
namespace {

using testing::Call;
using testing::CallOf;
using testing::FaultyFileSystem;
using testing::kNobody;
using testing::LstatOf;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// Only the number matters: chown and the saver's group list take ids, so the machine needs no
// group entry of this name.
constexpr gid_t kTeam = 100;  // "users" on Debian
constexpr std::string_view kOld = "old\t1\t\r\n";
// Shorter than kOld (6 bytes against 8), so a write in place that did not cut the file would leave
// the old trailing "\r\n" and fail the comparison with kNew.
constexpr std::string_view kNew = "1\t2\t\r\n";

// The message of the EInOutError the save of kNew throws; "<no error>" when it succeeds.
std::string SaveMessage(const std::string& path, FileSystem& fs = RealFileSystem()) {
    // Only EInOutError becomes text; an exception of another type leaves this function and is not
    // taken for a reported save error.
    try {
        SaveFile(
            FileNameFromBytes(path), [](const WriteBytesFn& write) { write(kNew); }, fs);
    } catch (const EInOutError& error) {
        return error.what();
    }
    return "<no error>";
}

// Who performs the save. `groups` are the supplementary groups, which decide whether an owner may
// hand a file to a group other than `gid`.
struct Saver {
    uid_t uid;  // 0: root, in this process
    gid_t gid;
    std::vector<gid_t> groups;
};

// For uid 0 the body runs as the test process stands, and `gid` and `groups` are ignored; the
// callers have already skipped when that process is not root.
void RunAsSaver(const Saver& saver, const std::function<void()>& body) {
    if (saver.uid == 0) {
        body();
    } else {
        testing::RunAs(saver.uid, saver.gid, saver.groups, body);
    }
}

TEST(SaveKeepsOwnerAndPermissions, OwnerGroupAndBitsAsRootAndAsUsers) {
    if (::geteuid() != 0) {
        KORVELINE_SKIP_WITHOUT_ROOT("files of other users need root to make");
    }

    // `in_place` is the road expected: true when the file must keep its inode, false when a new
    // file must take its name.
    struct Case {
        const char* label;
        mode_t folder_mode;
        uid_t owner;
        gid_t group;
        mode_t mode;
        Saver saver;
        bool in_place;
    };

    // The road follows from what the saver can give a new file. A team member cannot make a file
    // owned by root, so the team's file is written in place; an owner may choose a group they
    // belong to, so theirs is renamed. In a sticky folder only the owner of the file or of the
    // folder, or root, may rename over it. The set-id rows need the bits set late, since Linux
    // clears them on chown and on a write by an ordinary user.
    const Case kCases[] = {
        {"root saves a user's private file", 0755, kNobody, kNobody, 0600, {0, 0, {}}, false},
        {"a group member saves the team's file",
         0777,
         0,
         kTeam,
         0660,
         {kNobody, kNobody, {kTeam}},
         true},
        {"an owner gives the new file a group of theirs",
         0777,
         kNobody,
         kTeam,
         0640,
         {kNobody, kNobody, {kTeam}},
         false},
        {"a shared sticky folder", 01777, 0, 0, 0666, {kNobody, kNobody, {}}, true},
        {"the owner in a sticky folder",
         01777,
         kNobody,
         kNobody,
         0604,
         {kNobody, kNobody, {}},
         false},
        {"set-id bits", 0755, kNobody, kTeam, 06750, {0, 0, {}}, false},
        {"set-id bits kept by their owner",
         0777,
         kNobody,
         kTeam,
         06770,
         {kNobody, kNobody, {kTeam}},
         false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        // Savers with another uid must be able to pass through the outer folder to reach the
        // shared one.
        ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
        const std::string folder = dir.File("shared");
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        // mkdir is subject to the umask: with 022, a request for 0777 would give 0755. chmod sets
        // the exact mode, sticky bit included.
        ASSERT_EQ(::chmod(folder.c_str(), c.folder_mode), 0);
        const std::string target = folder + "/cash.tsv";
        WriteBytes(target, kOld);
        ASSERT_EQ(::chown(target.c_str(), c.owner, c.group), 0);
        // The mode comes after the owner because chown clears set-id bits: in the other order
        // 06750 would end up as 0750.
        ASSERT_EQ(::chmod(target.c_str(), c.mode), 0);
        const struct stat before = LstatOf(target);

        RunAsSaver(c.saver, [&] { EXPECT_EQ(SaveMessage(target), "<no error>"); });

        const struct stat after = LstatOf(target);
        EXPECT_EQ(ReadBytes(target), kNew);
        EXPECT_EQ(after.st_uid, c.owner);
        EXPECT_EQ(after.st_gid, c.group);
        EXPECT_EQ(after.st_mode & 07777, c.mode);
        // A replacement is created while the old file still exists, so the two cannot share an
        // inode number: an equal number means the file was written in place.
        EXPECT_EQ(after.st_ino == before.st_ino, c.in_place);
        // A temporary file or a copy left behind would show up here as a second name.
        EXPECT_EQ(TempDir::ListOf(folder), std::vector<std::string>{"cash.tsv"});
    }
}

// A link in a sticky folder anyone may write into is followed only for its owner or when
// the folder's owner made it, for root too; otherwise the save writes nothing.
TEST(SaveKeepsOwnerAndPermissions, ForeignLinkInSharedStickyFolderIsRefused) {
    if (::geteuid() != 0) {
        KORVELINE_SKIP_WITHOUT_ROOT("links of other users need root to make");
    }
    // Neither root, who owns the folder, nor the saver in any row.
    constexpr uid_t kStranger = kNobody - 1;

    struct Case {
        const char* label;
        mode_t folder_mode;
        uid_t link_owner;
        Saver saver;
        bool refused;
    };

    // Root makes the folder, so link owner 0 is the folder's owner. A refusal needs all three:
    // sticky, writable by others, and a link owned by neither the saver nor the folder's owner.
    // The last two rows each drop one folder condition: 0777 has no sticky bit, and 01775 gives
    // others no write permission.
    const Case kCases[] = {
        {"root through a user's link", 01777, kNobody, {0, 0, {}}, true},
        {"a user through a stranger's link", 01777, kStranger, {kNobody, kNobody, {}}, true},
        {"a user through their own link", 01777, kNobody, {kNobody, kNobody, {}}, false},
        {"a user through the folder owner's link", 01777, 0, {kNobody, kNobody, {}}, false},
        {"root through a user's link, folder not sticky", 0777, kNobody, {0, 0, {}}, false},
        {"root through a user's link, folder not shared", 01775, kNobody, {0, 0, {}}, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
        const std::string target = dir.File("root.tsv");
        WriteBytes(target, kOld);
        // Every saver may write the target itself, so a refusal can only be about the link.
        ASSERT_EQ(::chmod(target.c_str(), 0666), 0);
        const std::string folder = dir.File("shared");
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folder_mode), 0);
        const std::string link = folder + "/cash.tsv";
        ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
        // lchown changes the link itself; chown would follow it and change the target's owner
        // instead.
        ASSERT_EQ(::lchown(link.c_str(), c.link_owner, c.link_owner), 0);

        RunAsSaver(c.saver, [&] {
            EXPECT_EQ(SaveMessage(link), c.refused ? "File access denied" : "<no error>");
        });

        EXPECT_EQ(ReadBytes(target), c.refused ? kOld : kNew);
        // The save must go through the link: a rename over the link's own name would have left a
        // regular file here.
        EXPECT_TRUE(S_ISLNK(LstatOf(link).st_mode));
        EXPECT_EQ(TempDir::ListOf(folder), std::vector<std::string>{"cash.tsv"});
        // The target's folder is checked as well, since files made beside the target would land
        // there and not beside the link.
        EXPECT_EQ(dir.List(), (std::vector<std::string>{"root.tsv", "shared"}));
    }
}

// A rename the system refuses over a file that may be written: a sticky folder (EPERM), a
// bind-mounted file (EBUSY), a mount crossed (EXDEV).
TEST(SaveKeepsOwnerAndPermissions, RefusedRenameWritesInPlace) {
    for (const int error : {EPERM, EACCES, EBUSY, EXDEV}) {
        SCOPED_TRACE(error);
        TempDir dir;
        const std::string target = dir.File("cash.tsv");
        WriteBytes(target, kOld);
        // An unusual mode, so a file made with default permissions (0644 under umask 022) would be
        // noticed.
        ASSERT_EQ(::chmod(target.c_str(), 0620), 0);
        const ino_t inode = LstatOf(target).st_ino;
        FaultyFileSystem fs;
        fs.FailCall(0, error, CallOf(Call::kRename));
        EXPECT_EQ(SaveMessage(target, fs), "<no error>");
        EXPECT_EQ(ReadBytes(target), kNew);
        EXPECT_EQ(LstatOf(target).st_ino, inode);
        EXPECT_EQ(LstatOf(target).st_mode & 07777, 0620u);
        EXPECT_EQ(dir.List(), std::vector<std::string>{"cash.tsv"});
        EXPECT_EQ(fs.OpenDescriptors(), 0u);

        // A new file has nothing to write in place: the refusal stands.
        FaultyFileSystem fs_new;
        fs_new.FailCall(0, error, CallOf(Call::kRename));
        // The text depends on the error code, so the check is only that the save reported a
        // failure.
        EXPECT_NE(SaveMessage(dir.File("new.tsv"), fs_new), "<no error>");
        // Neither new.tsv nor a temporary file may remain after the refused rename.
        EXPECT_EQ(dir.List(), std::vector<std::string>{"cash.tsv"});
    }
}

// An access ACL as the kernel stores it: version 2, then (tag, permissions, id) entries in
// tag order. The owner rw, `user` rw, the group r, mask rw, others nothing.
std::string AccessAcl(std::uint32_t user) {
    struct Entry {
        std::uint16_t tag;
        std::uint16_t perm;
        std::uint32_t id;
    };

    // The id of entries that name no particular user or group.
    constexpr std::uint32_t kNoId = 0xFFFFFFFF;
    const Entry entries[] = {
        {0x01, 6, kNoId}, {0x02, 6, user}, {0x04, 4, kNoId}, {0x10, 6, kNoId}, {0x20, 0, kNoId}};
    std::string bytes;
    // Appends the low `size` bytes of `value`, lowest first, whatever the host's byte order:
    // put(2, 4) gives 02 00 00 00. The whole ACL is 4 + 5 * 8 = 44 bytes, and it must match the
    // stored form exactly because the tests compare it with what getxattr returns.
    const auto put = [&](std::uint64_t value, int size) {
        for (int i = 0; i < size; ++i) {
            bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
        }
    };
    put(2, 4);
    for (const Entry& entry : entries) {
        put(entry.tag, 2);
        put(entry.perm, 2);
        put(entry.id, 4);
    }
    return bytes;
}

// The value of an extended attribute, or nothing when getxattr fails for whatever reason: absent,
// unreadable, or longer than the 4096 bytes offered.
std::optional<std::string> AttributeOf(const std::string& path, const char* name) {
    std::string value(4096, '\0');
    const ssize_t size = ::getxattr(path.c_str(), name, value.data(), value.size());
    if (size < 0) {
        return std::nullopt;
    }
    value.resize(static_cast<std::size_t>(size));
    return value;
}

constexpr const char* kAcl = "system.posix_acl_access";
// Exists on folders only: files created inside inherit an access ACL from it.
constexpr const char* kDefaultAcl = "system.posix_acl_default";
constexpr const char* kNote = "user.korveline.note";
constexpr const char* kCapability = "security.capability";

TEST(SaveKeepsOwnerAndPermissions, ExtendedAttributesAndAcl) {
    TempDir dir;
    const std::string target = dir.File("cash.tsv");
    WriteBytes(target, kOld);
    const std::string acl = AccessAcl(kNobody);
    if (::setxattr(target.c_str(), kAcl, acl.data(), acl.size(), 0) != 0
        || ::setxattr(target.c_str(), kNote, "kept", 4, 0) != 0) {
        GTEST_SKIP() << "this file system keeps no ACLs or user attributes";
    }
    // Taken after the ACL is set, because that changes the mode: the group bits now show the ACL's
    // mask, so owner rw, mask rw and others nothing read as 0660.
    const struct stat before = LstatOf(target);

    // The folder's default ACL would give the temporary file an ACL of its own.
    const std::string folder_acl = AccessAcl(0);
    ASSERT_EQ(::setxattr(dir.Path().c_str(), kDefaultAcl, folder_acl.data(), folder_acl.size(), 0),
              0);
    const std::string plain = dir.File("plain.tsv");
    WriteBytes(plain, kOld);  // made before the default, so without an ACL
    // Having no ACL to remove (ENODATA) is as good as removing one; another error fails the test.
    ASSERT_EQ(::removexattr(plain.c_str(), kAcl) == 0 || errno == ENODATA, true);
    const std::optional<std::string> plain_acl = AttributeOf(plain, kAcl);

    // The two saves need opposite repairs of what the new file inherits from the folder: `target`
    // must have the inherited ACL replaced by its own, `plain` must have it removed.
    EXPECT_EQ(SaveMessage(target), "<no error>");
    EXPECT_EQ(SaveMessage(plain), "<no error>");

    EXPECT_EQ(ReadBytes(target), kNew);
    EXPECT_NE(LstatOf(target).st_ino, before.st_ino) << "replaced by rename";
    EXPECT_EQ(AttributeOf(target, kAcl), acl);
    EXPECT_EQ(AttributeOf(target, kNote), "kept");
    EXPECT_EQ(LstatOf(target).st_mode & 07777, before.st_mode & 07777);
    EXPECT_EQ(AttributeOf(plain, kAcl), plain_acl);
    EXPECT_EQ(AttributeOf(plain, kAcl), std::nullopt);
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"cash.tsv", "plain.tsv"}));
}

// Writing a file clears its capabilities, for root too: the new file gets them afterwards.
TEST(SaveKeepsOwnerAndPermissions, FileCapabilities) {
    TempDir dir;
    const std::string target = dir.File("cash.tsv");
    WriteBytes(target, kOld);
    // Revision 2 with the effective flag: permitted and inheritable, low then high words.
    const std::string capability = [] {
        std::string bytes;
        // Five 32-bit words, lowest byte first, 20 bytes in all; the first becomes 01 00 00 02.
        // 0x400 sets bit 10 of the low permitted word, and the other sets stay empty.
        for (const std::uint32_t word : {0x02000001u, 0x400u, 0u, 0u, 0u}) {
            for (int i = 0; i < 4; ++i) {
                bytes += static_cast<char>((word >> (8 * i)) & 0xFF);
            }
        }
        return bytes;
    }();
    if (::setxattr(target.c_str(), kCapability, capability.data(), capability.size(), 0) != 0) {
        GTEST_SKIP() << "no right to give files capabilities here";
    }
    const ino_t inode = LstatOf(target).st_ino;

    EXPECT_EQ(SaveMessage(target), "<no error>");

    EXPECT_EQ(ReadBytes(target), kNew);
    EXPECT_NE(LstatOf(target).st_ino, inode) << "replaced by rename";
    EXPECT_EQ(AttributeOf(target, kCapability), capability);
    EXPECT_EQ(dir.List(), std::vector<std::string>{"cash.tsv"});
}

// Each case makes one of the calls that read or copy attributes fail. The new file then cannot
// match the old one, so the save must succeed by writing the old file itself, which still has
// everything.
TEST(SaveKeepsOwnerAndPermissions, AttributeThatCannotBeGivenWritesInPlace) {
    struct Case {
        Call call;
        int error;
    };

    static constexpr Case kCases[] = {
        {Call::kFsetxattr, EPERM},  {Call::kFsetxattr, EOPNOTSUPP}, {Call::kGetxattr, EACCES},
        {Call::kListxattr, EACCES}, {Call::kFremovexattr, EPERM},   {Call::kFchown, EPERM},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::Message() << testing::CallName(c.call) << " " << c.error);
        TempDir dir;
        const std::string target = dir.File("cash.tsv");
        WriteBytes(target, kOld);
        if (::setxattr(target.c_str(), kNote, "kept", 4, 0) != 0) {
            GTEST_SKIP() << "this file system keeps no user attributes";
        }
        // Differences for the calls to mend: another group, an attribute on the new file.
        ASSERT_EQ(::chown(target.c_str(), ::geteuid(), ::getegid() + 1) == 0 || ::geteuid() != 0,
                  true);
        // The target was made before this default ACL and has no ACL, while a new file beside it
        // inherits one. That difference is what makes the fremovexattr case reach its call.
        const std::string folder_acl = AccessAcl(0);
        ASSERT_EQ(
            ::setxattr(dir.Path().c_str(), kDefaultAcl, folder_acl.data(), folder_acl.size(), 0),
            0);
        const struct stat before = LstatOf(target);
        // Without root the chown above may have failed, leaving the group the same; no fchown
        // would then be needed, and the check that the call was made would fail.
        if (c.call == Call::kFchown && before.st_gid == ::getegid()) {
            continue;  // only root can give the file a group the saver is not in
        }
        FaultyFileSystem fs;
        fs.FailCall(0, c.error, CallOf(c.call));
        EXPECT_EQ(SaveMessage(target, fs), "<no error>");
        // Without this, a case whose call never happened would prove nothing about the fallback.
        EXPECT_TRUE(fs.FailedIndex().has_value()) << "the call was never made";
        EXPECT_EQ(ReadBytes(target), kNew);
        const struct stat after = LstatOf(target);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(AttributeOf(target, kNote), "kept");
        // The inherited ACL belonged to the abandoned new file and must not reach the old one.
        EXPECT_EQ(AttributeOf(target, kAcl), std::nullopt);
        EXPECT_EQ(dir.List(), std::vector<std::string>{"cash.tsv"});
        EXPECT_EQ(fs.OpenDescriptors(), 0u);
    }
}

// A folder that takes no new files: the copy of the previous contents goes to $TMPDIR and
// is gone afterwards; a file the saver may write but not read cannot be copied, so it is
// not written at all.
TEST(SaveKeepsOwnerAndPermissions, ReadOnlyFolderKeepsTheCopyInTheTemporaryFolder) {
    // Root passes over permission bits, so the 0555 folder and the 0200 file would refuse nothing.
    testing::RunWithoutRoot([] {
        TempDir dir;
        TempDir spare;
        const char* previous = std::getenv("TMPDIR");
        // Copied into a string because setenv below may invalidate the pointer getenv returned.
        const std::optional<std::string> old_tmpdir =
            previous != nullptr ? std::optional<std::string>(previous) : std::nullopt;
        ASSERT_EQ(::setenv("TMPDIR", spare.Path().c_str(), 1), 0);
        const std::string target = dir.File("t.tsv");
        const std::string blind = dir.File("blind.tsv");
        WriteBytes(target, kOld);
        WriteBytes(blind, kOld);
        ASSERT_EQ(::chmod(blind.c_str(), 0200), 0);
        // Comes after both files are made, since from here on the folder accepts no new names,
        // neither a temporary file nor a copy.
        ASSERT_EQ(::chmod(dir.Path().c_str(), 0555), 0);

        EXPECT_EQ(SaveMessage(target), "<no error>");
        EXPECT_EQ(SaveMessage(blind), "File access denied");

        // Write permission returns so the folder's contents can be removed, and `blind` becomes
        // readable for the check below.
        ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
        ASSERT_EQ(::chmod(blind.c_str(), 0600), 0);
        EXPECT_EQ(ReadBytes(target), kNew);
        EXPECT_EQ(ReadBytes(blind), kOld);
        EXPECT_EQ(spare.List(), std::vector<std::string>{});
        EXPECT_EQ(dir.List(), (std::vector<std::string>{"blind.tsv", "t.tsv"}));
        // A variable that was unset before is removed again, not left as an empty string.
        if (old_tmpdir) {
            ::setenv("TMPDIR", old_tmpdir->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    });
}

}  // namespace
}  // namespace korveline::files
