/*
 * Checks FileNameFromArgument against the examples documented in its header, so that changing one
 * without the other fails a test.
 */
#include <gtest/gtest.h>

#include "batch/file_argument.h"
#include "testing/header_examples.h"

namespace korveline::batch {
namespace {

using korveline::testing::Bytes;
using korveline::testing::HeaderExample;
using korveline::testing::Units;

// The examples of file_argument.h, read from the header.
TEST(FileArgument, CommentExamples) {
    korveline::testing::CheckHeaderExamples(
        "batch/file_argument.h",
        {{"FileNameFromArgument", {1, [](const HeaderExample& e) {
                                       // The argument is read as bytes and the expected name as
                                       // UTF-16 units.
                                       EXPECT_EQ(FileNameFromArgument(Bytes(e.args[0])),
                                                 Units(e.result));
                                   }}}});
}

}  // namespace
}  // namespace korveline::batch
