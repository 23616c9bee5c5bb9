#pragma once

#include <cstddef>

#include "files/file_port.h"

namespace korveline::files {

/// How many characters of the other file's name a temporary name repeats: few enough that
/// the temporary name stays within what a folder takes (255 bytes on Linux, even for a
/// name of four-byte characters; 255 UTF-16 units on Windows) whatever the other name is.
inline constexpr std::size_t kRepeatedCharacters = 24;

/// A name beside `beside` in the folder `folder_prefix` (ending in its separator, or empty
/// for the current folder) that is hidden and, by its random part, free: "." + the first
/// kRepeatedCharacters characters of `beside`'s last part + "." + 12 random letters and
/// digits + ".tmp", e.g. ".cash.tsv.k3x9a0b1c2d4.tmp".
NativeName TemporaryName(const NativeName& folder_prefix, const NativeName& beside);

/// A file of Save's own, removed when it goes out of scope unless it was released.
class TemporaryFile {
public:
    explicit TemporaryFile(FilePort& port) : port_(port) {}

    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    ~TemporaryFile() {
        if (!path_.empty()) {
            port_.Remove(path_);
        }
    }

    /// Makes a new file named by TemporaryName in `folder_prefix`, for a file like
    /// `target` (FilePort::CreateNew), open for writing. Gives kNoFile with `error` set
    /// when it cannot.
    FileRef Create(const NativeName& folder_prefix, const SaveTarget& target, int& error);

    const NativeName& Path() const { return path_; }

    /// The file was put in another's place, or stays for the user.
    void Release() { path_.clear(); }

private:
    FilePort& port_;
    NativeName path_;
};

}  // namespace korveline::files
