#include <cstddef>
#include <string>

#include <gtest/gtest.h>

#include "batch/file_argument.h"
#include "numtext/utf.h"

namespace korveline::batch {
namespace {

// On Windows the arguments arrive as UTF-16 and reach the commands as generalized UTF-8,
// in which a lone surrogate has a three-byte form of its own: every name comes back.
TEST(FileArgument, WindowsNamesComeBackUnchanged) {
    const std::u16string kNames[] = {u"a.tsv",      u"caf\u00E9.tsv", u"\U0001F600.tsv",
                                     u"\xD800.tsv", u"a\xDC80\xDFFF", u"\uD7FF\uE000"};
    for (const std::u16string& name : kNames) {
        std::string bytes;
        for (std::size_t at = 0; at < name.size(); ++at) {
            const char16_t unit = name[at];
            const bool pair = unit >= 0xD800 && unit <= 0xDBFF && at + 1 < name.size()
                              && name[at + 1] >= 0xDC00 && name[at + 1] <= 0xDFFF;
            if (!pair && unit >= 0xD800 && unit <= 0xDFFF) {
                bytes += static_cast<char>(0xE0 | (unit >> 12));
                bytes += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
                bytes += static_cast<char>(0x80 | (unit & 0x3F));
                continue;
            }
            const std::size_t units = pair ? 2 : 1;
            bytes += numtext::ToUtf8(name.substr(at, units));
            at += units - 1;
        }
        EXPECT_EQ(FileNameFromArgument(bytes), name) << bytes;
    }
}

}  // namespace
}  // namespace korveline::batch
