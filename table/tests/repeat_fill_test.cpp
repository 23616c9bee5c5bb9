/*
 * Drives RepeatFill through tables of cases and a few longer single tests, checking which cells
 * change and what text they end up with. The fill takes its start row from the table's selection,
 * reads that row's time and amount, and writes the rows below: the time goes up by 1 per row and
 * the amount is copied as it stands. Most cases go through RunCases, which snapshots a prepared
 * table, lays the expected writes over the snapshot, runs the fill and compares every row. The
 * remaining tests build their own table, because they need all rows, an uncleared table or two
 * fills in succession.
 */
#include "table/repeat_fill.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "numtext/format_settings.h"
#include "table/memory_table.h"
#include "table/table_ops.h"
#include "test_support.h"
#include "testing/example_settings.h"

namespace korveline::table {
namespace {

using namespace std::literals;
using korveline::testing::CommaSettings;
using korveline::testing::OddSettings;
using korveline::testing::PointSettings;
using numtext::TFormatSettings;

// A table whose selection can be anything, as the interface allows.
class AnySelectionTable final : public CellTable {
public:
    // Takes the selection unchecked, so a test can pass -1, 100 or the lowest int. It stays fixed
    // for the life of the table.
    explicit AnySelectionTable(int selected) : selected_(selected) {}

    int RowCount() const override { return cells_.RowCount(); }

    void ReadCell(int col, int row, std::u16string& out) const override {
        cells_.ReadCell(col, row, out);
    }

    void SetCell(int col, int row, std::u16string_view text) override {
        cells_.SetCell(col, row, text);
    }

    int Selected() const override { return selected_; }

private:
    MemoryTable cells_;
    int selected_;
};

using Snapshot = std::vector<std::array<std::u16string, 2>>;

// Copies both text columns of every row, so that a later write to the table cannot alter a
// snapshot already taken.
Snapshot Snap(const CellTable& table) {
    Snapshot rows(static_cast<std::size_t>(table.RowCount()));
    for (int row = 0; row < table.RowCount(); ++row) {
        rows[static_cast<std::size_t>(row)] = {table.Cells(kColTime, row),
                                               table.Cells(kColAmount, row)};
    }
    return rows;
}

// The texts are views, so they must outlive the case; here they all come from string literals. A
// literal with an embedded NUL needs the sv suffix, because a view made from a plain pointer would
// end at the NUL.
struct Cell {
    int row;
    std::u16string_view time;
    std::u16string_view amount;
};

struct Case {
    const char* label;
    std::vector<Cell> setup;  // written over a cleared table
    int selected;
    std::u16string_view count;
    // A function rather than a value: RunCases calls it to get the settings for each case.
    TFormatSettings (*settings)();
    // Compared by resulting text, so a row rewritten with the same text need not be listed. An
    // empty list therefore means no visible change, not that SetCell was never called.
    std::vector<Cell> written;  // every cell that must change; all others stay
};

void RunCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        AnySelectionTable table(c.selected);
        ClearTable(table);
        for (const Cell& cell : c.setup) {
            table.SetCell(kColTime, cell.row, cell.time);
            table.SetCell(kColAmount, cell.row, cell.amount);
        }
        // Must be taken after the setup and before RepeatFill; taken later, it would already
        // contain the writes under test.
        Snapshot expected = Snap(table);
        for (const Cell& cell : c.written) {
            expected[static_cast<std::size_t>(cell.row)] = {std::u16string(cell.time),
                                                            std::u16string(cell.amount)};
        }
        RepeatFill(table, c.count, c.settings());
        const Snapshot actual = Snap(table);
        // Goes through all rows, not just the listed ones, so a write above the selection or one
        // row beyond the run fails too.
        for (std::size_t row = 0; row < expected.size(); ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(actual[row][0], expected[row][0]);
            EXPECT_EQ(actual[row][1], expected[row][1]);
        }
        EXPECT_EQ(table.Selected(), c.selected);
    }
}

// The count includes the selected row: row 2 with count 5 ends at row 2 + 5 - 1 = 6. In the case
// of 1E15 the sum 1000000000000001 has 16 digits, and the text, kept to 15, reads 1E15 again. In
// the 64-bit significand case the time is just over 22.5 steps of 2^-52. Adding 1 rounds first to
// exactly 22.5 steps, then to the even 22, which prints as 1; a sum rounded directly to double
// would give 23 steps and print 1.00000000000001.
TEST(RepeatFill, WritesTheRunBelowTheSelectedRow) {
    RunCases({
        {"fresh table, count 10: rows 1 to 9 rewritten as they were",
         {},
         0,
         u"10",
         PointSettings,
         {}},
        {"row 2, count 5: rows 3 to 6",
         {{2, u"2", u"100"}},
         2,
         u"5",
         PointSettings,
         {{3, u"3", u"100"}, {4, u"4", u"100"}, {5, u"5", u"100"}, {6, u"6", u"100"}}},
        {"time 7.0: the rows below drop the fraction",
         {{4, u"7.0", u"-5"}},
         4,
         u"3",
         PointSettings,
         {{5, u"8", u"-5"}, {6, u"9", u"-5"}}},
        {"time 0.5, decimal point",
         {{0, u"0.5", u"1"}},
         0,
         u"4",
         PointSettings,
         {{1, u"1.5", u"1"}, {2, u"2.5", u"1"}, {3, u"3.5", u"1"}}},
        {"time 0,5, decimal comma",
         {{0, u"0,5", u"1"}},
         0,
         u"3",
         CommaSettings,
         {{1, u"1,5", u"1"}, {2, u"2,5", u"1"}}},
        {"odd decimal separator",
         {{10, u"-2?25", u"x"}},
         10,
         u"4",
         OddSettings,
         {{11, u"-1?25", u"x"}, {12, u"-0?25", u"x"}, {13, u"0?75", u"x"}}},
        {"blanks around the time",
         {{0, u" 2 ", u"3"}},
         0,
         u"3",
         PointSettings,
         {{1, u"3", u"3"}, {2, u"4", u"3"}}},
        {"exponent in the time", {{0, u"1E2", u"3"}}, 0, u"2", PointSettings, {{1, u"101", u"3"}}},
        {"large time in scientific text",
         {{0, u"1E15", u"3"}},
         0,
         u"2",
         PointSettings,
         {{1, u"1E15", u"3"}}},
        {"count with a leading blank",
         {{0, u"0", u"9"}},
         0,
         u" 3",
         PointSettings,
         {{1, u"1", u"9"}, {2, u"2", u"9"}}},
        {"hexadecimal count",
         {{90, u"0", u"9"}},
         90,
         u"$3",
         PointSettings,
         {{91, u"1", u"9"}, {92, u"2", u"9"}}},
        {"empty amount empties the run",
         {{5, u"5", u""}, {6, u"x", u"60"}, {7, u"y", u"70"}},
         5,
         u"3",
         PointSettings,
         {{6, u"6", u""}, {7, u"7", u""}}},
        {"amount copied raw, not parsed",
         {{5, u"5", u"abc"}},
         5,
         u"2",
         PointSettings,
         {{6, u"6", u"abc"}}},
        {"amount copied raw, leading NUL kept",
         {{5, u"5", u"\00012"sv}},
         5,
         u"2",
         PointSettings,
         {{6, u"6", u"\00012"sv}}},
        {"row 97, count 10: up to row 99",
         {{97, u"97", u"1"}},
         97,
         u"10",
         PointSettings,
         {{98, u"98", u"1"}, {99, u"99", u"1"}}},
        {"each sum formed with a 64-bit significand, then stored as a double",
         {{0, u"4.996003610813205e-15", u"1"}},
         0,
         u"3",
         PointSettings,
         {{1, u"1", u"1"}, {2, u"2", u"1"}}},
        {"last row selected writes nothing", {{99, u"99", u"1"}}, 99, u"10", PointSettings, {}},
    });
}

// Each case must leave the whole table as it was set up. Count 1 belongs here because the selected
// row already uses it up. The lowest int is written as -2147483647 - 1 since 2147483648 does not
// fit a 32-bit int.
TEST(RepeatFill, StopsSilentlyOnBadInput) {
    const std::vector<Cell> run = {{3, u"3", u"100"}};
    RunCases({
        {"count 1", run, 3, u"1", PointSettings, {}},
        {"count 0", run, 3, u"0", PointSettings, {}},
        {"count -3", run, 3, u"-3", PointSettings, {}},
        {"count -2147483648", run, 3, u"-2147483648", PointSettings, {}},
        {"empty count", run, 3, u"", PointSettings, {}},
        {"count abc", run, 3, u"abc", PointSettings, {}},
        {"count 2.5", run, 3, u"2.5", PointSettings, {}},
        {"count 2147483648 (over 32 bits)", run, 3, u"2147483648", PointSettings, {}},
        {"empty time", {{3, u"", u"100"}}, 3, u"5", PointSettings, {}},
        {"time not a number", {{3, u"x", u"100"}}, 3, u"5", PointSettings, {}},
        {"time with a leading NUL (parsed raw)",
         {{3, u"\0003"sv, u"100"}},
         3,
         u"5",
         PointSettings,
         {}},
        {"time with the wrong separator", {{3, u"0,5", u"100"}}, 3, u"5", PointSettings, {}},
        {"time over the double range", {{3, u"1.8E308", u"100"}}, 3, u"5", PointSettings, {}},
        {"no row selected", run, -1, u"5", PointSettings, {}},
        {"most negative selection", run, -2147483647 - 1, u"5", PointSettings, {}},
    });
}

TEST(RepeatFill, LargestCountFromRowZeroWritesToTheLastRow) {
    AnySelectionTable table(0);
    ClearTable(table);
    // Only the amount is set; the starting time 0 comes from ClearTable, which numbers the rows.
    table.SetCell(kColAmount, 0, u"25");
    RepeatFill(table, u"2147483647", PointSettings());
    for (int row = 0; row < table.RowCount(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(table.Cells(kColTime, row), testing::U16(std::to_string(row)));
        EXPECT_EQ(table.Cells(kColAmount, row), u"25");
    }
}

TEST(RepeatFill, LargestCountFromTheMiddleStopsAtTheLastRow) {
    AnySelectionTable table(60);
    table.SetCell(kColTime, 60, u"0");
    table.SetCell(kColAmount, 60, u"a");
    // Here 60 + 2147483647 exceeds a 32-bit int, so an end row computed that way would overflow;
    // from row 0 the same sum still fits.
    RepeatFill(table, u"2147483647", PointSettings());
    // The table is not cleared, so an empty row 59 shows that nothing above the selection was
    // filled.
    EXPECT_EQ(table.Cells(kColTime, 59), u"");
    EXPECT_EQ(table.Cells(kColTime, 61), u"1");
    // Row 99 is 39 steps below row 60, hence 0 + 39.
    EXPECT_EQ(table.Cells(kColTime, 99), u"39");
    EXPECT_EQ(table.Cells(kColAmount, 99), u"a");
}

// From 2^53, adding 1 to a double gives the same double again: successive sums stay there,
// while adding 99 at once would reach ...1091.
TEST(RepeatFill, TimesAreSuccessiveDoubleSums) {
    AnySelectionTable table(0);
    table.SetCell(kColTime, 0, u"9007199254740992");
    table.SetCell(kColAmount, 0, u"1");
    RepeatFill(table, u"100", PointSettings());
    // The selected row is only read, so it keeps its 16 digits while the rows below show the
    // formatted 15.
    EXPECT_EQ(table.Cells(kColTime, 0), u"9007199254740992");
    for (int row = 1; row < table.RowCount(); ++row) {
        SCOPED_TRACE(row);
        // A single jump to ...1091 would print as 9.00719925474109E15, so the text does tell the
        // two ways of adding apart.
        EXPECT_EQ(table.Cells(kColTime, row), u"9.00719925474099E15");
    }
}

// A second fill starts from the same unmoved selection and an untouched source row, so it gives
// the same texts: 2.25 in row 2 leads to 5.25 in row 5 both times.
TEST(RepeatFill, PressingAgainRepeatsTheSameRun) {
    AnySelectionTable table(2);
    ClearTable(table);
    table.SetCell(kColTime, 2, u"2.25");
    table.SetCell(kColAmount, 2, u"7");
    RepeatFill(table, u"4", PointSettings());
    const Snapshot once = Snap(table);
    RepeatFill(table, u"4", PointSettings());
    EXPECT_EQ(Snap(table), once);
    EXPECT_EQ(table.Cells(kColTime, 5), u"5.25");
}

TEST(RepeatFill, SelectionPastTheRowsWritesNothing) {
    // Rows run from 0 to 99, so 100 is the first index beyond them.
    AnySelectionTable table(100);
    ClearTable(table);
    const Snapshot before = Snap(table);
    RepeatFill(table, u"10", PointSettings());
    EXPECT_EQ(Snap(table), before);
}

}  // namespace
}  // namespace korveline::table
