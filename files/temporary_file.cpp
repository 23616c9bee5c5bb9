/*
 * Builds a hidden name from the start of the target's name and a random tag, and creates a file
 * under it, drawing a new tag while the name is taken. The path is stored only once creation
 * succeeds, so the destructor has nothing to remove after a failed Create.
 */
#include "files/temporary_file.h"

#include <mutex>
#include <random>
#include <utility>

#include "files/file_name.h"

namespace korveline::files {

namespace {

constexpr int kMaxAttempts = 100;

// A continuation of a character: a UTF-8 byte after the first, the low half of a
// surrogate pair. A name is never cut before one.
bool ContinuesACharacter(NativeName::value_type unit) {
    const auto value = static_cast<std::uint32_t>(unit) & 0xFFFFu;
    if constexpr (sizeof(unit) == 1) {
        // The second byte of C3 A9 gives 0xA9 & 0xC0 = 0x80 and continues; the first gives 0xC0
        // and starts a character.
        return (value & 0xC0u) == 0x80u;
    } else {
        return value >= 0xDC00u && value <= 0xDFFFu;
    }
}

// The first kRepeatedCharacters characters of `name`.
NativeName Shortened(const NativeName& name) {
    std::size_t end = 0;
    for (std::size_t characters = 0; end < name.size() && characters < kRepeatedCharacters;
         ++characters) {
        ++end;
        while (end < name.size() && ContinuesACharacter(name[end])) {
            ++end;
        }
    }
    return name.substr(0, end);
}

NativeName RandomTag() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    static std::mutex mutex;
    static std::mt19937_64 generator{std::random_device{}()};
    // One generator serves all threads, and drawing a number changes its state.
    const std::lock_guard<std::mutex> lock(mutex);
    NativeName tag(12, 'a');
    for (auto& letter : tag) {
        // sizeof counts the closing NUL, so 37 - 1 = 36 keeps it out of the tag.
        letter = static_cast<NativeName::value_type>(kLetters[generator() % (sizeof kLetters - 1)]);
    }
    return tag;
}

NativeName Ascii(std::string_view text) {
    return NativeName(text.begin(), text.end());
}

}  // namespace

NativeName TemporaryName(const NativeName& folder_prefix, const NativeName& beside) {
    return folder_prefix + Ascii(".") + Shortened(LastPart(beside)) + Ascii(".") + RandomTag()
           + Ascii(".tmp");
}

FileRef TemporaryFile::Create(const NativeName& folder_prefix, const SaveTarget& target,
                              int& error) {
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        NativeName path = TemporaryName(folder_prefix, target.path);
        const FileRef file = port_.CreateNew(path, target, error);
        if (file != kNoFile) {
            path_ = std::move(path);
            return file;
        }
        // A new tag helps only against a taken name; another error ends the attempts at once, with
        // `error` as CreateNew left it.
        if (!port_.NameTaken(error)) {
            return kNoFile;
        }
    }
    return kNoFile;
}

}  // namespace korveline::files
