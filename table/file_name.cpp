#include "table/file_name.h"

#include <cstdint>

#include "numtext/utf.h"
#include "table/file_error.h"

namespace korveline::table {

namespace {

// Bytes below 0x80 are valid UTF-8 by themselves, so only the upper half of the byte values needs
// surrogates.
constexpr char16_t kFirstByteUnit = 0xDC80;  // holds the byte 0x80
constexpr char16_t kLastByteUnit = 0xDCFF;   // holds the byte 0xFF

}  // namespace

std::u16string FileNameFromBytes(std::string_view bytes) {
    std::u16string name;
    name.reserve(bytes.size());
    while (!bytes.empty()) {
        // The longest run of valid sequences is decoded as it is; the byte after it is held
        // as its surrogate.
        std::size_t run = 0;
        while (run < bytes.size()) {
            const numtext::Utf8Sequence sequence = numtext::Utf8SequenceAt(bytes.substr(run));
            if (!sequence.code_point) {
                break;
            }
            run += sequence.length;
        }
        name += numtext::FromUtf8(bytes.substr(0, run));
        if (run < bytes.size()) {
            // Without the cast to unsigned char, a signed char 0xE9 would count as -23 and give
            // 0xDBE9, a high surrogate, instead of 0xDCE9.
            name += static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(bytes[run]));
            ++run;
        }
        bytes.remove_prefix(run);
    }
    return name;
}

std::optional<std::string> FileNameToBytes(std::u16string_view name) {
    std::string bytes;
    bytes.reserve(name.size());
    while (!name.empty()) {
        // Everything up to the next byte surrogate is text; a lone surrogate in it is no
        // byte and no character.
        std::size_t run = 0;
        while (run < name.size()) {
            const char16_t unit = name[run];
            // Pairs are tested first because the low half of a real character can lie in the byte
            // range: 0xD83D 0xDC80 is U+1F480, and its second unit must not be written as the byte
            // 0x80.
            if (numtext::IsHighSurrogate(unit) && run + 1 < name.size()
                && numtext::IsLowSurrogate(name[run + 1])) {
                run += 2;
            } else if (unit >= kFirstByteUnit && unit <= kLastByteUnit) {
                break;
            } else if (numtext::IsHighSurrogate(unit) || numtext::IsLowSurrogate(unit)) {
                return std::nullopt;
            } else {
                ++run;
            }
        }
        bytes += numtext::ToUtf8(name.substr(0, run));
        if (run < name.size()) {
            // The reverse of the addition in FileNameFromBytes: 0xDCE9 - 0xDC00 gives the byte
            // 0xE9.
            bytes += static_cast<char>(name[run] - 0xDC00);
            ++run;
        }
        name.remove_prefix(run);
    }
    return bytes;
}

std::string DisplayFileName(std::u16string_view name) {
    std::u16string shown(name);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (numtext::IsHighSurrogate(shown[i]) && i + 1 < shown.size()
            && numtext::IsLowSurrogate(shown[i + 1])) {
            // Steps over the low half as well, which would otherwise be taken for a lone surrogate
            // on the next pass.
            ++i;
        } else if (numtext::IsHighSurrogate(shown[i]) || numtext::IsLowSurrogate(shown[i])) {
            shown[i] = u'\uFFFD';
        }
    }
    return numtext::ToUtf8(shown);
}

std::string CheckedFileName(std::u16string_view name) {
    std::optional<std::string> bytes;
    if (!name.empty() && name.size() <= kMaxNameLength && name.find(u'\0') == name.npos) {
        bytes = FileNameToBytes(name);
    }
    if (!bytes) {
        ThrowInvalidName(name, 0);
    }
    return *bytes;
}

std::string FolderPrefix(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FolderOf(const std::string& path) {
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    folder = FolderPrefix(folder);
    return folder.empty() ? std::string(".") : folder;
}

}  // namespace korveline::table
