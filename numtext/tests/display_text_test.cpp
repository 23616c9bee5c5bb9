/*
 * Checks that DisplayText adds a full stop when the last UTF-16 unit of a message lies above
 * U+002E and otherwise returns the message as it was. Fixed tables cover that boundary and the
 * texts of the floating-point exceptions, and the last test runs the header's own examples through
 * the same function.
 */
#include "numtext/display_text.h"

#include <string>

#include <gtest/gtest.h>

#include "numtext/fp_env.h"
#include "numtext/tests/trace_text.h"
#include "testing/header_examples.h"

namespace korveline::numtext {
namespace {

using test_util::TraceText;

TEST(DisplayText, FullStopRule) {
    struct Case {
        std::u16string message;
        std::u16string shown;
    };

    // "!" (U+0021), ")" (U+0029) and "," (U+002C) lie below the full stop and stay last; "8"
    // (U+0038) gets one. The NUL row needs the count constructor, because a bare literal would
    // convert through a pointer and end up empty.
    const Case cases[] = {
        {u"Floating point division by zero", u"Floating point division by zero."},
        {u"I/O error 28", u"I/O error 28."},
        {u"Ends in a full stop.", u"Ends in a full stop."},
        {u"No good!", u"No good!"},
        {u"(in brackets)", u"(in brackets)"},
        {u"a, b,", u"a, b,"},
        {u"dash -", u"dash -"},
        {u"trailing space ", u"trailing space "},
        {u"slash/", u"slash/."},  // "/" is U+002F, just above the full stop
        {u"Größe ä", u"Größe ä."},
        {u"emoji \U0001F600", u"emoji \U0001F600."},
        {u"", u""},
        {std::u16string(1, u'\0'), std::u16string(1, u'\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TraceText(c.message));
        EXPECT_EQ(DisplayText(c.message), c.shown);
    }
}

TEST(DisplayText, FaultMessages) {
    struct Case {
        EMathError error;
        std::u16string shown;
    };

    const Case cases[] = {
        {EInvalidOp(), u"Invalid floating point operation."},
        {EZeroDivide(), u"Floating point division by zero."},
        {EOverflow(), u"Floating point overflow."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error.what());
        // Widening byte by byte is right only while the messages are ASCII. The named copy makes
        // begin and end belong to one string.
        const std::string what = c.error.what();
        EXPECT_EQ(DisplayText(std::u16string(what.begin(), what.end())), c.shown);
    }
}

// The comment examples of display_text.h, read from the header.
TEST(DisplayText, CommentExamples) {
    using testing::HeaderExample;
    testing::CheckHeaderExamples("numtext/display_text.h",
                                 {{"DisplayText", {1, [](const HeaderExample& e) {
                                                       EXPECT_EQ(
                                                           DisplayText(testing::Units(e.args[0])),
                                                           testing::Units(e.result));
                                                   }}}});
}

}  // namespace
}  // namespace korveline::numtext
