/*
 * Checks an in-memory table of 100 rows, each with a time text and an amount text, and the
 * operations on its cells and rows. The table comes first: its start state, exact storage of text,
 * and what happens outside its range. The operations follow, on tables filled through SetCell,
 * with cases from arrays here and from the examples in the operations' header. No table is shared
 * between tests, so they can run in any order.
 */
#include "table/table_ops.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "table/memory_table.h"
#include "test_support.h"
#include "testing/header_examples.h"

namespace korveline::table {
namespace {

using korveline::testing::HeaderExample;
using korveline::testing::Units;

using namespace std::literals;

TEST(MemoryTable, StartsWithEmptyCellsAndRowZeroSelected) {
    const MemoryTable table;
    EXPECT_EQ(table.RowCount(), 100);
    EXPECT_EQ(table.Selected(), 0);
    for (int row = 0; row < table.RowCount(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(table.Cells(kColTime, row), u"");
        EXPECT_EQ(table.Cells(kColAmount, row), u"");
    }
}

TEST(MemoryTable, KeepsAnyTextAsWritten) {
    // The s suffix keeps the lone NUL as one unit; a plain literal would be read up to its first
    // NUL and give a second empty text.
    static const std::u16string kTexts[] = {
        u"",
        u"\0"s,
        u" 12 ",
        u"a\tb\r\nc\x1A",
        u"\xD800 lone",
        u"\U0001F600 pair",
        std::u16string(100000, u'x'),
    };
    MemoryTable table;
    for (const std::u16string& text : kTexts) {
        SCOPED_TRACE(text.size());
        // The same two cells are rewritten for each text, so a longer text must be replaced in
        // full: the 7 units with control characters are followed by the 6 of the lone surrogate.
        table.SetCell(kColTime, 42, text);
        table.SetCell(kColAmount, 99, text);
        EXPECT_EQ(table.Cells(kColTime, 42), text);
        EXPECT_EQ(table.Cells(kColAmount, 99), text);
    }
}

TEST(MemoryTable, WriteOutsideTheCellsChangesNothing) {
    struct Case {
        int col;
        int row;
    };

    // Row 100 is one past the last. The smallest int is written as a subtraction because
    // 2147483648 does not fit an int literal.
    static constexpr Case kCases[] = {
        {kColTime, 100}, {kColAmount, 100}, {kColTime, -1}, {kColAmount, -2147483647 - 1},
        {2, 5},          {-1, 5},
    };
    for (const Case& c : kCases) {
        // The leading :: is needed: in this namespace a plain testing means
        // korveline::table::testing, not GoogleTest's.
        SCOPED_TRACE(::testing::Message() << "col " << c.col << " row " << c.row);
        MemoryTable table;
        // ClearTable gives each row a different time text, so a write that lands in another row
        // shows up below.
        ClearTable(table);
        table.SetCell(c.col, c.row, u"written");
        for (int row = 0; row < table.RowCount(); ++row) {
            ASSERT_EQ(table.Cells(kColTime, row), testing::U16(std::to_string(row)));
            ASSERT_EQ(table.Cells(kColAmount, row), u"");
        }
        EXPECT_EQ(table.Cells(c.col, c.row), u"");
    }
}

TEST(MemoryTable, SetSelectedStaysWithinTheRows) {
    struct Case {
        int row;
        int selected;
    };

    // Rows past the end select the last row and negative rows the first: 100 gives 99, -1 gives 0.
    static constexpr Case kCases[] = {
        {0, 0}, {42, 42}, {99, 99}, {100, 99}, {-1, 0}, {-2147483647 - 1, 0}, {2147483647, 99},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.row);
        MemoryTable table;
        table.SetSelected(c.row);
        EXPECT_EQ(table.Selected(), c.selected);
    }
}

// The examples of table_ops.h, read from the header: CleanCell and CleanCellView give
// the result, and IsCompleteRow gives it for the texts and for a row that holds them.
TEST(TableOps, CommentExamples) {
    korveline::testing::CheckHeaderExamples(
        "table/table_ops.h",
        {{"CleanCell",
          {1,
           [](const HeaderExample& e) {
               // The handlers index e.args directly, so an example must bring one argument here
               // and two for IsCompleteRow.
               const std::u16string text = Units(e.args[0]);
               EXPECT_EQ(CleanCell(text), Units(e.result));
               EXPECT_EQ(CleanCellView(text), Units(e.result));
           }}},
         {"IsCompleteRow", {2, [](const HeaderExample& e) {
                                // Without this check a misspelt result would pass for false.
                                ASSERT_TRUE(e.result == "true" || e.result == "false");
                                const bool complete = e.result == "true";
                                const std::u16string time = Units(e.args[0]);
                                const std::u16string amount = Units(e.args[1]);
                                EXPECT_EQ(IsCompleteRow(time, amount), complete);
                                MemoryTable table;
                                table.SetCell(kColTime, 12, time);
                                table.SetCell(kColAmount, 12, amount);
                                EXPECT_EQ(IsCompleteRow(table, 12), complete);
                            }}}});
}

TEST(CleanCell, RemovesOnlyOneLeadingNul) {
    struct Case {
        std::u16string_view text;
        std::u16string_view clean;
    };

    // The sv suffix keeps NULs at which a plain literal would end. An octal escape takes at most
    // three digits, so \0002 is a NUL and then 2, and \00012 is a NUL and then 12.
    static constexpr Case kCases[] = {
        {u""sv, u""sv},         {u"12"sv, u"12"sv},     {u"1\0002"sv, u"1\0002"sv},
        {u"12\0"sv, u"12\0"sv}, {u"\0 12"sv, u" 12"sv}, {u"\0\0\0"sv, u"\0\0"sv},
        {u"\t\0"sv, u"\t\0"sv}, {u"\0\t"sv, u"\t"sv},   {u"\0"sv, u""sv},
        {u"\0\0"sv, u"\0"sv},   {u"\00012"sv, u"12"sv}, {u" 12"sv, u" 12"sv},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text.size());
        const std::u16string argument(c.text);
        EXPECT_EQ(CleanCell(argument), c.clean);
        EXPECT_EQ(argument, c.text);  // the argument is not changed
        const std::u16string_view view = CleanCellView(argument);
        EXPECT_EQ(view, c.clean);
        // Equal ends make the view a tail of the argument: for NUL, blank, 1, 2 it starts one unit
        // in and holds 3 of the 4 units. An empty result must still point at the argument's end.
        EXPECT_EQ(view.data() + view.size(), argument.data() + argument.size());  // no copy
    }
}

TEST(IsCompleteRow, BothCellsNonEmptyAsStored) {
    struct Case {
        std::u16string_view time;
        std::u16string_view amount;
        bool complete;
    };

    // Only emptiness counts: a single NUL fills a cell here, although CleanCell would reduce it to
    // nothing.
    static constexpr Case kCases[] = {
        {u""sv, u""sv, false},  {u"1"sv, u""sv, false},     {u""sv, u"5"sv, false},
        {u"1"sv, u"5"sv, true}, {u"\0"sv, u"5"sv, true},    {u"1"sv, u"\0"sv, true},
        {u" "sv, u" "sv, true}, {u"abc"sv, u"xyz"sv, true}, {u"\0"sv, u""sv, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::Message() << c.time.size() << "/" << c.amount.size());
        MemoryTable table;
        table.SetCell(kColTime, 37, c.time);
        table.SetCell(kColAmount, 37, c.amount);
        EXPECT_EQ(IsCompleteRow(table, 37), c.complete);
        EXPECT_EQ(IsCompleteRow(c.time, c.amount), c.complete);
        // Row 36 is never written, so an answer taken from the neighbouring row would show.
        EXPECT_FALSE(IsCompleteRow(table, 36));
    }
}

TEST(ClearTable, WritesRowNumbersEmptiesAmountsKeepsSelection) {
    MemoryTable table;
    testing::FillTable(
        table, [](int row) { return u"\0time "s + testing::U16(std::to_string(row)); },
        [](int row) { return u"amount " + testing::U16(std::to_string(row)); });
    // 57 differs from the initial 0, so a clear that reset the selection would be noticed.
    table.SetSelected(57);
    ClearTable(table);
    for (int row = 0; row < table.RowCount(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(table.Cells(kColTime, row), testing::U16(std::to_string(row)));
        EXPECT_EQ(table.Cells(kColAmount, row), u"");
        EXPECT_FALSE(IsCompleteRow(table, row));
    }
    // A literal rather than U16, so that this expectation does not depend on the helper used in
    // the loop.
    EXPECT_EQ(table.Cells(kColTime, 99), u"99");
    EXPECT_EQ(table.Selected(), 57);
}

}  // namespace
}  // namespace korveline::table
