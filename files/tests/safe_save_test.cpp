// Every road of Save, on both platforms, with each operation of the file port made to
// fail in turn: the previous file is never lost, nothing of Save's own stays behind, and
// no file stays open.
#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/file_error.h"
#include "files/file_system.h"
#include "files/save_file.h"
#include "numtext/utf.h"

namespace korveline::files {
namespace {

namespace fs = std::filesystem;

// A code that both platforms report as "I/O error 28" (ENOSPC; on Windows a code of no
// kind of its own).
constexpr int kFault = 28;
const std::string kFaultMessage = "I/O error 28";

enum class Op {
    kInspect,
    kOpenToCopy,
    kOpenToRewrite,
    kCreateNew,
    kReadSome,
    kWriteAll,
    kFlushFile,
    kCloseFile,
    kKeepAttributes,
    kPutInPlace,
};

const char* OpName(Op op) {
    static constexpr const char* kNames[] = {
        "Inspect",  "OpenToCopy", "OpenToRewrite", "CreateNew",      "ReadSome",
        "WriteAll", "FlushFile",  "CloseFile",     "KeepAttributes", "PutInPlace"};
    return kNames[static_cast<int>(op)];
}

// The road a save is sent down, whatever the file is.
enum class Road { kAsItIs, kReplace, kInPlace, kReplaceRefused, kDevice };

// The real port, its operations recorded, with chosen ones made to fail with kFault
// (without being made); counts the files it opened and did not close.
class FaultyPort final : public FilePort {
public:
    explicit FaultyPort(Road road = Road::kAsItIs) : road_(road) {}

    /// The `nth` operation (0-based) among those of kind `op` (all when nothing) fails.
    void FailAt(std::size_t nth, std::optional<Op> op = std::nullopt) {
        armed_.push_back({nth, op});
    }

    const std::vector<Op>& Ops() const { return ops_; }

    std::size_t Failures() const { return failures_; }

    std::size_t OpenFiles() const { return open_.size(); }

    FileRef OpenToLoad(const NativeName& path) override { return Opened(real_.OpenToLoad(path)); }

    FileRef OfDescriptor(int fd) override { return real_.OfDescriptor(fd); }

    std::size_t ReadSome(FileRef file, char* buffer, std::size_t size) override {
        Inject(Op::kReadSome);
        return real_.ReadSome(file, buffer, size);
    }

    void WriteAll(FileRef file, std::string_view bytes) override {
        Inject(Op::kWriteAll);
        real_.WriteAll(file, bytes);
    }

    void FlushFile(FileRef file) override {
        Inject(Op::kFlushFile);
        real_.FlushFile(file);
    }

    void CloseFile(FileRef file) override {
        open_.erase(file);
        // A failing close still closes, as on both systems.
        const bool fails = Armed(Op::kCloseFile);
        real_.CloseFile(file);
        if (fails) {
            Fail(kFault);
        }
    }

    void Abandon(FileRef file) noexcept override {
        open_.erase(file);
        real_.Abandon(file);
    }

    SaveTarget Inspect(const NativeName& path) override {
        Inject(Op::kInspect);
        SaveTarget target = real_.Inspect(path);
        if (target.kind == TargetKind::kFile) {
            if (road_ == Road::kDevice) {
                target.kind = TargetKind::kDevice;
            } else if (road_ != Road::kAsItIs) {
                target.in_place_only = road_ == Road::kInPlace;
            }
        }
        return target;
    }

    FileRef OpenToCopy(const NativeName& path) override {
        Inject(Op::kOpenToCopy);
        return Opened(real_.OpenToCopy(path));
    }

    FileRef OpenToRewrite(const NativeName& path) override {
        Inject(Op::kOpenToRewrite);
        return Opened(real_.OpenToRewrite(path));
    }

    FileRef CreateNew(const NativeName& path, const SaveTarget& target, int& error) override {
        if (Armed(Op::kCreateNew)) {
            error = kFault;
            return kNoFile;
        }
        const FileRef file = real_.CreateNew(path, target, error);
        if (file != kNoFile) {
            open_.insert(file);
        }
        return file;
    }

    bool NameTaken(int error) override { return real_.NameTaken(error); }

    bool FolderRefuses(int error) override { return real_.FolderRefuses(error); }

    bool KeepAttributes(FileRef file, const SaveTarget& target) override {
        Inject(Op::kKeepAttributes);
        return real_.KeepAttributes(file, target);
    }

    Replaced PutInPlace(const NativeName& replacement, const SaveTarget& target,
                        const NativeName& backup) override {
        Inject(Op::kPutInPlace);
        if (road_ == Road::kReplaceRefused && target.kind != TargetKind::kMissing) {
            return Replaced::kRefused;
        }
        return real_.PutInPlace(replacement, target, backup);
    }

    void Remove(const NativeName& path) noexcept override { real_.Remove(path); }

    NativeName SpareFolder() override { return real_.SpareFolder(); }

    bool FolderExists(const NativeName& path) override { return real_.FolderExists(path); }

private:
    struct Arming {
        std::size_t nth;
        std::optional<Op> op;
        std::size_t seen = 0;
        bool done = false;
    };

    // Records the operation; true when it is one to fail.
    bool Armed(Op op) {
        ops_.push_back(op);
        bool fails = false;
        for (Arming& arming : armed_) {
            if (arming.done || (arming.op && *arming.op != op)) {
                continue;
            }
            if (arming.seen++ == arming.nth) {
                arming.done = true;
                fails = true;
            }
        }
        failures_ += fails ? 1 : 0;
        return fails;
    }

    void Inject(Op op) {
        if (Armed(op)) {
            Fail(kFault);
        }
    }

    FileRef Opened(FileRef file) {
        open_.insert(file);
        return file;
    }

    FilePort& real_ = RealFileSystem();
    Road road_;
    std::vector<Op> ops_;
    std::vector<Arming> armed_;
    std::size_t failures_ = 0;
    std::set<FileRef> open_;
};

// A fresh folder under the temporary folder, removed with what it holds.
class Folder {
public:
    Folder() {
        std::random_device random;
        path_ = fs::temp_directory_path() / ("korveline-roads-" + std::to_string(random()));
        fs::create_directories(path_);
    }

    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }

    fs::path File(const fs::path& name) const { return path_ / name; }

    std::vector<fs::path> List() const {
        std::vector<fs::path> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(path_)) {
            names.push_back(entry.path().filename());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    fs::path path_;
};

std::optional<std::string> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAllTo(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good());
}

std::u16string NameOf(const fs::path& path) {
    return path.u16string();
}

// The new contents: more than one piece of the copy's buffer.
const std::string& NewBytes() {
    static const std::string bytes = "new\t" + std::string(150000, 'n') + "\t\r\n";
    return bytes;
}

// What Save said, or nothing.
std::optional<std::string> Save(const fs::path& path, FilePort& port) {
    try {
        SaveFile(
            NameOf(path),
            [](const WriteBytesFn& write) {
                const std::string& bytes = NewBytes();
                write(std::string_view(bytes).substr(0, 70000));
                write(std::string_view(bytes).substr(70000));
            },
            port);
        return std::nullopt;
    } catch (const EInOutError& error) {
        return std::string(error.what());
    }
}

const char* RoadName(Road road) {
    static constexpr const char* kNames[] = {"new file", "replace", "in place", "replace refused",
                                             "device"};
    return kNames[static_cast<int>(road)];
}

TEST(SafeSave, FailureAtAnyOperationKeepsThePreviousFile) {
    const std::string old = "old\t" + std::string(100000, 'o') + "\t\r\n";
    for (const Road road :
         {Road::kAsItIs, Road::kReplace, Road::kInPlace, Road::kReplaceRefused, Road::kDevice}) {
        SCOPED_TRACE(RoadName(road));
        const bool exists = road != Road::kAsItIs;
        std::vector<Op> ops;
        {
            Folder folder;
            const fs::path target = folder.File("cash.tsv");
            if (exists) {
                WriteAllTo(target, old);
            }
            FaultyPort port(road);
            ASSERT_EQ(Save(target, port), std::nullopt);
            EXPECT_EQ(ReadAll(target), NewBytes());
            EXPECT_EQ(folder.List(), std::vector<fs::path>{"cash.tsv"});
            ops = port.Ops();
        }
        // Each road makes the operations it names, and no other.
        const auto count = [&](Op op) { return std::count(ops.begin(), ops.end(), op); };
        EXPECT_EQ(count(Op::kPutInPlace), road == Road::kInPlace || road == Road::kDevice ? 0 : 1);
        EXPECT_EQ(count(Op::kOpenToCopy),
                  road == Road::kInPlace || road == Road::kReplaceRefused ? 1 : 0);
        EXPECT_EQ(count(Op::kOpenToRewrite),
                  road == Road::kInPlace || road == Road::kReplaceRefused || road == Road::kDevice
                      ? 1
                      : 0);

        for (std::size_t i = 0; i < ops.size(); ++i) {
            SCOPED_TRACE(::testing::Message() << "operation " << i << " " << OpName(ops[i]));
            Folder folder;
            const fs::path target = folder.File("cash.tsv");
            if (exists) {
                WriteAllTo(target, old);
            }
            FaultyPort port(road);
            port.FailAt(i);
            const std::optional<std::string> error = Save(target, port);
            ASSERT_EQ(port.Failures(), 1u);
            EXPECT_EQ(port.OpenFiles(), 0u);
            if (!error) {
                // A temporary file that could not be made beside an existing file: the
                // file is written in place instead.
                EXPECT_EQ(ops[i], Op::kCreateNew);
                EXPECT_TRUE(exists);
                EXPECT_EQ(ReadAll(target), NewBytes());
            } else {
                EXPECT_EQ(*error, kFaultMessage);
                if (road == Road::kAsItIs) {
                    EXPECT_EQ(ReadAll(target).value_or(NewBytes()), NewBytes());
                } else if (road != Road::kDevice) {
                    EXPECT_EQ(ReadAll(target), old);
                }
            }
            const std::vector<fs::path> left = folder.List();
            EXPECT_TRUE(left.empty() || left == std::vector<fs::path>{"cash.tsv"});
            EXPECT_EQ(left.empty(), road == Road::kAsItIs && error);
        }
    }
}

// When the copy of the previous contents cannot be put back either, it stays, and the
// message says where it is.
TEST(SafeSave, NamesTheCopyWhenThePreviousContentsCannotBePutBack) {
    const std::string old = "old\t1\t\r\n";
    Folder folder;
    const fs::path target = folder.File("cash.tsv");
    WriteAllTo(target, old);
    FaultyPort port(Road::kInPlace);
    port.FailAt(2, Op::kWriteAll);       // the copy takes one write; then the file's second
    port.FailAt(1, Op::kOpenToRewrite);  // the put-back
    const std::optional<std::string> error = Save(target, port);
    ASSERT_EQ(port.Failures(), 2u);
    ASSERT_TRUE(error);
    const std::string prefix = kFaultMessage + "; the previous contents are kept in ";
    ASSERT_EQ(error->substr(0, prefix.size()), prefix);
    const fs::path copy(numtext::FromUtf8(error->substr(prefix.size())));
    EXPECT_EQ(copy.parent_path(), target.parent_path());
    EXPECT_EQ(copy.filename().u16string().substr(0, 10), u".cash.tsv.");
    EXPECT_EQ(ReadAll(copy), old);
    EXPECT_EQ(folder.List().size(), 2u);
    EXPECT_EQ(port.OpenFiles(), 0u);
}

// A failed write puts the previous contents back into the file itself.
TEST(SafeSave, InPlaceFailurePutsThePreviousContentsBack) {
    const std::string old = "old\t" + std::string(100000, 'o') + "\t\r\n";
    // The copy takes two writes; the file's are the third and the fourth.
    for (const std::size_t nth : {std::size_t{2}, std::size_t{3}}) {
        Folder folder;
        const fs::path target = folder.File("cash.tsv");
        WriteAllTo(target, old);
        FaultyPort port(Road::kInPlace);
        port.FailAt(nth, Op::kWriteAll);
        EXPECT_EQ(Save(target, port), kFaultMessage);
        EXPECT_EQ(ReadAll(target), old);
        EXPECT_EQ(folder.List(), std::vector<fs::path>{"cash.tsv"});
    }
}

// Temporary names repeat a few characters of the file's name, whole characters only: an
// existing file with a long name of characters of several bytes each is saved, by either
// road.
TEST(SafeSave, LongNamesOfWideCharacters) {
    const std::u16string base(80, u'\u6587');
    for (const Road road : {Road::kReplace, Road::kInPlace}) {
        SCOPED_TRACE(RoadName(road));
        Folder folder;
        const fs::path target = folder.File(base + u".tsv");
        WriteAllTo(target, "old\t1\t\r\n");
        FaultyPort port(road);
        EXPECT_EQ(Save(target, port), std::nullopt);
        EXPECT_EQ(ReadAll(target), NewBytes());
        EXPECT_EQ(folder.List().size(), 1u);
    }
}

}  // namespace
}  // namespace korveline::files
