#include <gtest/gtest.h>

#include "batch/file_argument.h"
#include "testing/header_examples.h"

namespace korveline::batch {
namespace {

using numtext::testing::Bytes;
using numtext::testing::HeaderExample;
using numtext::testing::Units;

// The examples of file_argument.h, read from the header.
TEST(FileArgument, CommentExamples) {
    numtext::testing::CheckHeaderExamples(
        "batch/file_argument.h",
        {{"FileNameFromArgument", {1, [](const HeaderExample& e) {
                                       EXPECT_EQ(FileNameFromArgument(Bytes(e.args[0])),
                                                 Units(e.result));
                                   }}}});
}

}  // namespace
}  // namespace korveline::batch
