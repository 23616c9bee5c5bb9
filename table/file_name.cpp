#include "table/file_name.h"

#include <cstdint>

#include "numtext/utf.h"
#include "table/file_error.h"

namespace korveline::table {

namespace {

constexpr char16_t kFirstByteUnit = 0xDC80;  // holds the byte 0x80
constexpr char16_t kLastByteUnit = 0xDCFF;   // holds the byte 0xFF

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at the start of `bytes` and its code point; 0 when
// none starts there. Well-formed as Unicode defines it: no overlong form, no encoded
// surrogate, nothing above U+10FFFF.
std::size_t ValidSequence(std::string_view bytes, char32_t& code_point) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80) {
        code_point = lead;
        return 1;
    }
    std::size_t length = 0;
    char32_t min = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        min = 0x80;
        code_point = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        min = 0x800;
        code_point = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        min = 0x10000;
        code_point = lead & 0x07u;
    } else {
        return 0;
    }
    if (bytes.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (!IsContinuation(byte)) {
            return 0;
        }
        code_point = (code_point << 6) | (byte & 0x3Fu);
    }
    if (code_point < min || code_point > 0x10FFFF
        || (code_point >= 0xD800 && code_point <= 0xDFFF)) {
        return 0;
    }
    return length;
}

}  // namespace

std::u16string FileNameFromBytes(std::string_view bytes) {
    std::u16string name;
    name.reserve(bytes.size());
    while (!bytes.empty()) {
        // The longest run of valid sequences is decoded as it is; the byte after it is held
        // as its surrogate.
        std::size_t run = 0;
        char32_t ignored = 0;
        while (run < bytes.size()) {
            const std::size_t length = ValidSequence(bytes.substr(run), ignored);
            if (length == 0) {
                break;
            }
            run += length;
        }
        name += numtext::FromUtf8(bytes.substr(0, run));
        if (run < bytes.size()) {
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
            if (IsHighSurrogate(unit) && run + 1 < name.size() && IsLowSurrogate(name[run + 1])) {
                run += 2;
            } else if (unit >= kFirstByteUnit && unit <= kLastByteUnit) {
                break;
            } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
                return std::nullopt;
            } else {
                ++run;
            }
        }
        bytes += numtext::ToUtf8(name.substr(0, run));
        if (run < name.size()) {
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
        if (IsHighSurrogate(shown[i]) && i + 1 < shown.size() && IsLowSurrogate(shown[i + 1])) {
            ++i;
        } else if (IsHighSurrogate(shown[i]) || IsLowSurrogate(shown[i])) {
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
