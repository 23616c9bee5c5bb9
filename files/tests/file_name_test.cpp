/*
 * Pins down how file names pass between bytes and UTF-16, and how paths are split. A byte that is
 * not part of valid UTF-8 becomes the lone surrogate 0xDC00 + byte, so a name in any encoding can
 * be turned back into the same bytes. The tests go from chosen cases to a sweep over byte pairs,
 * then to names that stand for no bytes, to the display form, which is lossy, and to folders. The
 * last test runs the examples written in the header.
 */
#include "files/file_name.h"

#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "files/file_error.h"
#include "testing/header_examples.h"

namespace korveline::files {
namespace {

using korveline::testing::Bytes;
using korveline::testing::HeaderExample;
using korveline::testing::Units;

using namespace std::literals;

TEST(FileName, BytesToNameAndBack) {
    struct Case {
        std::string_view bytes;
        std::u16string_view name;
    };

    // Byte E9 becomes 0xDC00 + 0xE9 = 0xDCE9. A bad sequence is escaped byte by byte, so E0 80 AF
    // gives three units, while the valid E2 82 AC gives the single unit 20AC.
    static constexpr Case kCases[] = {
        {"a.tsv", u"a.tsv"},
        {"caf\xC3\xA9 \xE2\x82\xAC.tsv", u"caf\u00E9 \u20AC.tsv"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"caf\xE9.tsv", u"caf\xDCE9.tsv"},                  // Latin-1
        {"\x80\xFF", u"\xDC80\xDCFF"},                      // the ends of the range
        {"\xC3", u"\xDCC3"},                                // cut short
        {"\xC3(", u"\xDCC3("},                              // no continuation
        {"\xC0\xAF", u"\xDCC0\xDCAF"},                      // overlong
        {"\xE0\x80\xAF", u"\xDCE0\xDC80\xDCAF"},            // overlong, three bytes
        {"\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},            // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"},  // above U+10FFFF
        {"\xE2\x82\xAC\xE2\x82", u"\u20AC\xDCE2\xDC82"},    // valid, then cut
        {"\xEF\xBF\xBD", u"\uFFFD"},                        // a real U+FFFD stays one
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.bytes)));
        EXPECT_EQ(FileNameFromBytes(c.bytes), c.name);
        // The result is an optional, so this also fails when the name is refused.
        EXPECT_EQ(FileNameToBytes(c.name), std::string(c.bytes));
    }
}

TEST(FileName, EveryByteComesBack) {
    for (int first = 0; first < 256; ++first) {
        // The second bytes cover NUL, a letter, continuation bytes with both ends of their range,
        // a lead byte and one that UTF-8 never uses. After C3, A9 completes a character, while 41
        // leaves C3 to be escaped alone.
        for (const int second : {0x00, 0x41, 0x80, 0xA9, 0xBF, 0xC3, 0xFF}) {
            std::string bytes = "x";
            bytes += static_cast<char>(first);
            bytes += static_cast<char>(second);
            SCOPED_TRACE(::testing::PrintToString(bytes));
            EXPECT_EQ(FileNameToBytes(FileNameFromBytes(bytes)), bytes);
        }
    }
}

TEST(FileName, LoneSurrogatesThatAreNoBytes) {
    // DC7F and DD00 lie just outside the escape range DC80 to DCFF; D800 and DBFF are high
    // surrogates with no low one after them.
    for (const std::u16string_view name : {u"a\xD800"sv, u"\xDC7F"sv, u"\xDBFF."sv, u"\xDD00"sv}) {
        SCOPED_TRACE(::testing::PrintToString(std::u16string(name)));
        EXPECT_EQ(FileNameToBytes(name), std::nullopt);
        EXPECT_THROW(CheckedFileName(name), EInOutError);
    }
}

TEST(FileName, DisplayShowsUndecodableBytesAsReplacement) {
    // The byte E9 is lost here: other undecodable bytes show the same EF BF BD, so this form
    // cannot be turned back into the name.
    EXPECT_EQ(DisplayFileName(u"caf\xDCE9.tsv"), "caf\xEF\xBF\xBD.tsv");
    // The lone D800 is replaced by itself, and the surrogate pair right after it is still read as
    // one character.
    EXPECT_EQ(DisplayFileName(u"\xD800\U0001F600"), "\xEF\xBF\xBD\xF0\x9F\x98\x80");
    EXPECT_EQ(DisplayFileName(u"caf\u00E9"), "caf\xC3\xA9");
}

TEST(FileName, FoldersOfPaths) {
    struct Case {
        std::string path;
        std::string prefix;
        std::string folder;
    };

    // For a bare name the prefix is empty, so prefix + name gives the name back, but the folder is
    // ".", a path that system calls accept. A closing slash matters too: the prefix of "sub/dir/"
    // is all of it, its folder is "sub/".
    const Case kCases[] = {
        {"/home/u/a.tsv", "/home/u/", "/home/u/"},
        {"a.tsv", "", "."},
        {"sub/dir/", "sub/dir/", "sub/"},
        {"/a", "/", "/"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FolderPrefix(c.path), c.prefix);
        EXPECT_EQ(FolderOf(c.path), c.folder);
    }
}

// The examples of file_name.h, read from the header: names from bytes and back, the
// parts of a path, the device names.
TEST(FileName, CommentExamples) {
    using korveline::testing::ExampleChecker;
    // A function of a path, its argument and result written as bytes.
    const auto of_path = [](std::string (*function)(const std::string&)) {
        // `function` is captured by copy, because the checker is called after of_path has
        // returned.
        return ExampleChecker{1, [function](const HeaderExample& e) {
                                  EXPECT_EQ(function(Bytes(e.args[0])), Bytes(e.result));
                              }};
    };
    const auto name_from_bytes = [](const HeaderExample& e) {
        EXPECT_EQ(FileNameFromBytes(Bytes(e.args[0])), Units(e.result));
    };
    const auto name_to_bytes = [](const HeaderExample& e) {
        std::optional<std::string> expected;
        // The word "nothing" in the header stands for nullopt, so `expected` stays empty.
        if (e.result != "nothing") {
            expected = Bytes(e.result);
        }
        EXPECT_EQ(FileNameToBytes(Units(e.args[0])), expected);
    };
    const auto display = [](const HeaderExample& e) {
        EXPECT_EQ(DisplayFileName(Units(e.args[0])), Bytes(e.result));
    };
    const auto device = [](const HeaderExample& e) {
        // A result other than "true" is taken as false.
        EXPECT_EQ(IsReservedDeviceName(Units(e.args[0])), e.result == "true");
    };
    korveline::testing::CheckHeaderExamples("files/file_name.h",
                                            {{"FileNameFromBytes", {1, name_from_bytes}},
                                             {"FileNameToBytes", {1, name_to_bytes}},
                                             {"DisplayFileName", {1, display}},
                                             {"FolderPrefix", of_path(FolderPrefix)},
                                             {"FolderOf", of_path(FolderOf)},
                                             {"LastPart", of_path(LastPart)},
                                             {"IsReservedDeviceName", {1, device}}});
}

}  // namespace
}  // namespace korveline::files
