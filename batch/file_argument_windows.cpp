// FILE arguments on Windows: the program's UTF-16 arguments reach RunProgram as
// generalized UTF-8 (main_windows.cpp), in which a lone surrogate is a three-byte
// sequence of its own, so that every name Windows allows comes back unchanged.
#include "batch/file_argument.h"
#include "numtext/utf.h"

namespace korveline::batch {

namespace {

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

std::u16string FileNameFromArgument(std::string_view argument) {
    std::u16string name;
    std::size_t at = 0;
    while (at < argument.size()) {
        const auto lead = static_cast<unsigned char>(argument[at]);
        // ED A0..BF xx: an encoded surrogate, which UTF-8 proper refuses.
        if (lead == 0xED && at + 2 < argument.size()
            && static_cast<unsigned char>(argument[at + 1]) >= 0xA0
            && IsContinuation(static_cast<unsigned char>(argument[at + 1]))
            && IsContinuation(static_cast<unsigned char>(argument[at + 2]))) {
            name += static_cast<char16_t>(
                0xD000 | ((static_cast<unsigned char>(argument[at + 1]) & 0x3F) << 6)
                | (static_cast<unsigned char>(argument[at + 2]) & 0x3F));
            at += 3;
            continue;
        }
        // Everything up to the next encoded surrogate is UTF-8.
        std::size_t end = argument.find('\xED', at + 1);
        if (end == std::string_view::npos) {
            end = argument.size();
        }
        name += numtext::FromUtf8(argument.substr(at, end - at));
        at = end;
    }
    return name;
}

}  // namespace korveline::batch
