/*
 * Converts file names between the system's form and the UTF-16 the program holds, and checks them
 * before use. CheckedFileName takes a name to the system through PlatformFileName, which on POSIX
 * relies on FileNameToBytes and on Windows on the device test; ProgramFileName brings a system
 * name back. FileNameToBytes must exactly undo FileNameFromBytes, or a name read from the system
 * would come to mean another file. The path helpers at the end work on the text alone, without
 * asking the system.
 */
#include "files/file_name.h"

#include <cstdint>
#include <utility>

#include "files/file_error.h"
#include "numtext/utf.h"

namespace korveline::files {

namespace {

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
            // An ASCII byte is a valid sequence by itself, so a byte that gets here is 0x80 or
            // more: 0xE9 becomes 0xDCE9. The cast to unsigned char keeps a signed char from going
            // negative.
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
            // Pairs are tested first because a low half can fall in the byte range: U+1F480 is
            // D83D DC80, and its DC80 must not be taken for the byte 0x80.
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
            ++i;
        } else if (numtext::IsHighSurrogate(shown[i]) || numtext::IsLowSurrogate(shown[i])) {
            // One unit replaces one unit, so the index and the length stay right.
            shown[i] = u'\uFFFD';
        }
    }
    return numtext::ToUtf8(shown);
}

bool IsReservedDeviceName(std::u16string_view name) {
    static constexpr std::u16string_view kDevices[] = {u"AUX", u"CON",    u"NUL",
                                                       u"PRN", u"CONIN$", u"CONOUT$"};
    const std::size_t separator = name.find_last_of(u"\\/:");
    std::u16string_view part = name.substr(separator == name.npos ? 0 : separator + 1);
    // Without a dot, find gives npos and the whole part stays. "Aux .tar.gz" becomes "Aux ", then
    // "Aux" once the blanks go, and matches as AUX.
    part = part.substr(0, part.find(u'.'));
    while (!part.empty() && part.back() == u' ') {
        part.remove_suffix(1);
    }
    std::u16string upper(part);
    for (char16_t& unit : upper) {
        if (unit >= u'a' && unit <= u'z') {
            unit = static_cast<char16_t>(unit - u'a' + u'A');
        }
    }
    for (const std::u16string_view device : kDevices) {
        if (upper == device) {
            return true;
        }
    }
    // The length test rules out "com10" and makes upper[3] valid to read below.
    const bool numbered =
        upper.size() == 4 && (upper.rfind(u"COM", 0) == 0 || upper.rfind(u"LPT", 0) == 0);
    return numbered && upper[3] >= u'1' && upper[3] <= u'9';
}

NativeName CheckedFileName(std::u16string_view name) {
    if (!name.empty() && name.size() <= kMaxNameLength && name.find(u'\0') == name.npos) {
        if (std::optional<NativeName> native = PlatformFileName(name)) {
            return *std::move(native);
        }
    }
    // The code is 0 because no system call has failed.
    ThrowInvalidName(name, 0);
}

std::u16string ProgramFileName(const std::string& bytes) {
    return FileNameFromBytes(bytes);
}

std::u16string ProgramFileName(const std::wstring& name) {
    return std::u16string(name.begin(), name.end());
}

NativeName FolderPrefix(const NativeName& path) {
    const std::size_t separator = path.find_last_of(kPathSeparators);
    return separator == NativeName::npos ? NativeName() : path.substr(0, separator + 1);
}

NativeName LastPart(const NativeName& path) {
    return path.substr(FolderPrefix(path).size());
}

NativeName FolderOf(const NativeName& path) {
    NativeName folder = path;
    // Stopping at one character keeps the root: "/" stays "/", while "/home/" becomes "/home" and
    // then "/".
    while (folder.size() > 1 && kPathSeparators.find(folder.back()) != kPathSeparators.npos) {
        folder.pop_back();
    }
    folder = FolderPrefix(folder);
    return folder.empty() ? NativeName(1, '.') : folder;
}

}  // namespace korveline::files
