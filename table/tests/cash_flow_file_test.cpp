/*
 * Checks saving and loading of the table against real files, each test in a fresh temporary folder
 * or on a pipe or device. The helpers fill a table with recognisable texts, run one command, and
 * compare the cells, the error text, the file's bytes, mode and inode, and the folder's listing.
 * FaultyFileSystem records the file calls and makes a chosen one fail, so a test can stop a save
 * or load at a precise step. Several tests depend on the exact order of these calls, and the
 * expected "I/O error" numbers are Linux errno values.
 */
#include "table/cash_flow_file.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "files/file_error.h"
#include "files/file_name.h"
#include "files/testing/file_test_support_posix.h"
#include "numtext/utf.h"
#include "table/memory_table.h"
#include "table/table_ops.h"
#include "test_support.h"

namespace korveline::table {
namespace {

using namespace std::literals;
using files::testing::Call;
using files::testing::CallOf;
using files::testing::FaultyFileSystem;
using files::testing::LstatOf;
using files::testing::OpenWith;
using files::testing::ReadBytes;
using files::testing::TempDir;
using files::testing::WriteBytes;
using testing::U16;

std::u16string Num(std::size_t n) {
    return U16(std::to_string(n));
}

// The commands take file names as UTF-16, while the test folder gives them as bytes. This
// conversion suits names that are valid UTF-8; the test of a name that is not UTF-8 uses
// FileNameFromBytes instead.
std::u16string Utf16(std::string_view utf8) {
    return numtext::FromUtf8(utf8);
}

// Row r holds "t<r>" and "a<r>": a load shows exactly which cells it wrote.
MemoryTable PrefilledTable() {
    // The texts differ from row to row and between the two columns, so a cell written to the wrong
    // place cannot pass for an untouched one.
    MemoryTable table;
    testing::FillTable(
        table, [](int row) { return u"t" + Num(static_cast<std::size_t>(row)); },
        [](int row) { return u"a" + Num(static_cast<std::size_t>(row)); });
    return table;
}

using Rows = std::vector<std::pair<std::u16string, std::u16string>>;

// Rows 0.. hold `rows`; the rows below keep their "t<r>" time and lost their amount.
void ExpectLoaded(const CellTable& table, const Rows& rows) {
    // Describes the table after a load that ran to its end: with two entries in `rows`, rows 0 and
    // 1 must match them, and rows 2 to 99 must read "t2" to "t99" with empty amounts. The emptied
    // amounts make those rows incomplete, so stale values below the loaded ones no longer count.
    for (int row = 0; row < table.RowCount(); ++row) {
        SCOPED_TRACE(::testing::Message() << "row " << row);
        const auto r = static_cast<std::size_t>(row);
        if (r < rows.size()) {
            EXPECT_EQ(table.Cells(kColTime, row), rows[r].first);
            EXPECT_EQ(table.Cells(kColAmount, row), rows[r].second);
        } else {
            EXPECT_EQ(table.Cells(kColTime, row), u"t" + Num(r));
            EXPECT_EQ(table.Cells(kColAmount, row), u"");
        }
    }
}

// Rows 0.. hold `rows`; the rows below are as PrefilledTable made them.
void ExpectPartlyLoaded(const CellTable& table, const Rows& rows) {
    // Differs from ExpectLoaded in the rows below: their amounts must still be there. A load that
    // fails part way has not reached the step that empties them. With empty `rows` this checks
    // that the whole table is as PrefilledTable made it.
    for (int row = 0; row < table.RowCount(); ++row) {
        SCOPED_TRACE(::testing::Message() << "row " << row);
        const auto r = static_cast<std::size_t>(row);
        EXPECT_EQ(table.Cells(kColTime, row), r < rows.size() ? rows[r].first : u"t" + Num(r));
        EXPECT_EQ(table.Cells(kColAmount, row), r < rows.size() ? rows[r].second : u"a" + Num(r));
    }
}

// Only an exception of type Error, or one derived from it, is turned into its text. Another type
// passes through and fails the calling test, so a test checks the kind of failure as well as the
// wording.
template <class Error>
std::string MessageOf(const std::function<void()>& command) {
    try {
        command();
    } catch (const Error& error) {
        return error.what();
    }
    // A marker instead of an empty string keeps a command that succeeded apart from one that threw
    // an exception with an empty message. Tests compare with this text to demand success.
    return "<no error>";
}

// Collects what the load reports through its callback. Failures are not collected here: they leave
// as exceptions, and then the messages gathered so far are lost with the local vector.
std::vector<std::u16string> LoadFile(CellTable& table, const std::string& path,
                                     files::FileSystem& fs = files::RealFileSystem()) {
    std::vector<std::u16string> messages;
    LoadCashFlowFile(
        table, Utf16(path), [&](std::u16string_view text) { messages.emplace_back(text); }, fs);
    return messages;
}

void SaveFile(const CellTable& table, const std::string& path,
              files::FileSystem& fs = files::RealFileSystem()) {
    SaveCashFlowFile(table, Utf16(path), fs);
}

mode_t ModeOf(const std::string& path) {
    // The mask 07777 keeps the set-id and sticky bits along with the nine permission bits and
    // drops the file type. Since lstat does not follow links, the path given here should be the
    // file itself when its own mode is wanted.
    return LstatOf(path).st_mode & 07777;
}

// Sets the process umask for one scope.
class Umask {
public:
    // umask() can only be read by setting it, so the previous mask is what the call returns. The
    // mask belongs to the whole process, so files made by the test's own helpers are subject to it
    // too.
    explicit Umask(mode_t mask) : previous_(::umask(mask)) {}

    // A copy would restore the mask a second time, perhaps after another scope had set its own.
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

    // Restoring in the destructor also covers an ASSERT that leaves the test early; otherwise the
    // tests that follow would create files under this mask.
    ~Umask() { ::umask(previous_); }

private:
    mode_t previous_;
};

// ---------------------------------------------------------------------------------------
// Save: the bytes

// The texts typed into one row: its time and its amount.
struct RowTexts {
    int row;
    // The texts are views, so what they point to must outlive the cases. Literals do, and the one
    // computed text, `long_text` in the round-trip test, is declared before the cases that use it.
    std::u16string_view time;
    std::u16string_view amount;
};

// With `cleared`, every row first gets its number as time and an empty amount, as after Clear
// Table. Such rows are incomplete and are not saved, so just the rows listed in `cells` can reach
// the file. Without it, the other rows stay as MemoryTable constructs them.
MemoryTable TableOf(const std::vector<RowTexts>& cells, bool cleared = false) {
    MemoryTable table;
    if (cleared) {
        ClearTable(table);
    }
    // Entries are applied in order, whatever their row numbers, so a case can list row 1 before
    // row 0 to show that saving goes by the table's order and not by the order of typing.
    for (const RowTexts& cell : cells) {
        table.SetCell(kColTime, cell.row, cell.time);
        table.SetCell(kColAmount, cell.row, cell.amount);
    }
    return table;
}

TEST(SaveCashFlowFile, WritesTheCompleteRowsAsBytes) {
    struct Case {
        const char* label;
        bool cleared;
        std::vector<RowTexts> cells;
        std::string_view bytes;
    };

    // In these literals an octal escape takes at most three digits: "\00012" is a NUL followed by
    // "12", and "\0\0001" is two NULs followed by "1". The sv suffix keeps the NULs in the length.
    // In the last of these just the first NUL goes, leaving a NUL and "1" in the file. A time that
    // is a lone NUL still counts as a text, so its row is saved, with an empty first field.
    const Case kCases[] = {
        {"fresh window: an empty file", true, {}, ""sv},
        {"no cell written: an empty file", false, {}, ""sv},
        {"rows 3 and 7",
         true,
         {{3, u"3", u"100"}, {7, u"7", u"-50.5"}},
         "3\t100\t\r\n7\t-50.5\t\r\n"sv},
        {"incomplete rows skipped",
         false,
         {{0, u"1", u""}, {1, u"", u"2"}, {2, u"3", u"4"}, {99, u"99", u"9"}},
         "3\t4\t\r\n99\t9\t\r\n"sv},
        {"leading NUL removed", false, {{0, u"\00012"sv, u"5"}}, "12\t5\t\r\n"sv},
        {"only a NUL: complete, saved empty",
         false,
         {{0, u"\0"sv, u"5"}, {1, u"6", u"\0"sv}},
         "\t5\t\r\n6\t\t\r\n"sv},
        {"only the first NUL removed", false, {{0, u"\0\0001"sv, u"1\0"sv}}, "\0001\t1\0\t\r\n"sv},
        {"blanks kept", false, {{0, u" 1 ", u"  2"}}, " 1 \t  2\t\r\n"sv},
        {"UTF-8",
         false,
         {{0, u"\u00E9t\u00E9", u"\u20AC 5"}, {1, u"\U0001F600", u"\uFEFF"}},
         "\xC3\xA9t\xC3\xA9\t\xE2\x82\xAC 5\t\r\n\xF0\x9F\x98\x80\t\xEF\xBB\xBF\t\r\n"sv},
        {"lone surrogates as ?", false, {{0, u"\xD800-1", u"2\xDFFF"}}, "?-1\t2?\t\r\n"sv},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        const MemoryTable table = TableOf(c.cells, c.cleared);
        SaveFile(table, dir.File("new.tsv"));
        EXPECT_EQ(ReadBytes(dir.File("new.tsv")), std::string(c.bytes));

        // The previous file is far longer than any of the expected outputs, so a save that
        // overwrote it without cutting it would leave a tail of "o" and fail the comparison.
        WriteBytes(dir.File("old.tsv"), std::string(100000, 'o'));
        SaveFile(table, dir.File("old.tsv"));
        EXPECT_EQ(ReadBytes(dir.File("old.tsv")), std::string(c.bytes));
        // The exact listing also proves that no temporary file or copy was left beside the two
        // targets.
        EXPECT_EQ(dir.List(), (std::vector<std::string>{"new.tsv", "old.tsv"}));
    }
}

TEST(SaveCashFlowFile, ChangesNothingInTheTable) {
    TempDir dir;
    MemoryTable table = PrefilledTable();
    // The time is a NUL and "4". The file gets it without the NUL, so this cell shows that the
    // cleaning works on the written text and does not reach back into the table.
    table.SetCell(kColTime, 4, u"\0004"sv);
    table.SetSelected(12);
    const MemoryTable before = table;
    SaveFile(table, dir.File("a.tsv"));
    for (int row = 0; row < table.RowCount(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(table.Cells(kColTime, row), before.Cells(kColTime, row));
        EXPECT_EQ(table.Cells(kColAmount, row), before.Cells(kColAmount, row));
    }
    EXPECT_EQ(table.Selected(), 12);
}

TEST(SaveCashFlowFile, RefusesACellThatWouldNotLoadBack) {
    struct Case {
        std::vector<RowTexts> cells;
        std::string message;
    };

    const std::string kEnd = ", which the file cannot keep. Nothing was written.";
    // The message names the first offending cell by row, time before amount, and within the cell
    // the first offending character. So "\r\t" in row 0 is reported as a carriage return even
    // though row 1 was typed first and has a line feed. In the last case rows 3 and 4 hold tabs
    // but are incomplete, and the report goes to row 60. A leading NUL does not hide the tab after
    // it.
    const Case kCases[] = {
        {{{5, u"5", u"1\t2"}}, "Cannot save: the amount in row 5 holds a tab" + kEnd},
        {{{0, u"a\tb", u"1"}}, "Cannot save: the time in row 0 holds a tab" + kEnd},
        {{{99, u"9\r", u"1"}}, "Cannot save: the time in row 99 holds a carriage return" + kEnd},
        {{{7, u"7", u"\n"}}, "Cannot save: the amount in row 7 holds a line feed" + kEnd},
        {{{8, u"\x1A", u"1"}}, "Cannot save: the time in row 8 holds a Ctrl-Z character" + kEnd},
        {{{9, u"9", u"\0\t"sv}}, "Cannot save: the amount in row 9 holds a tab" + kEnd},
        {{{1, u"1", u"x\n\t"}, {0, u"0", u"\r\t"}},
         "Cannot save: the amount in row 0 holds a carriage return" + kEnd},
        {{{3, u"1\n", u"\t"}}, "Cannot save: the time in row 3 holds a line feed" + kEnd},
        {{{3, u"", u"\t"}, {4, u"\t", u""}, {60, u"6", u"a\x1A"}},
         "Cannot save: the amount in row 60 holds a Ctrl-Z character" + kEnd},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.message);
        TempDir dir;
        const MemoryTable table = TableOf(c.cells, true);
        const std::string old = "old\t1\t\r\n";
        WriteBytes(dir.File("old.tsv"), old);
        // The inode is noted because equal bytes alone would not show that the file was replaced
        // by a copy of itself.
        const struct stat before = LstatOf(dir.File("old.tsv"));
        FaultyFileSystem fs;

        EXPECT_EQ(MessageOf<ESaveRefused>([&] { SaveFile(table, dir.File("old.tsv"), fs); }),
                  c.message);
        EXPECT_EQ(MessageOf<ESaveRefused>([&] { SaveFile(table, dir.File("new.tsv"), fs); }),
                  c.message);

        // The table has to be checked in full before the first file call. If rows were checked
        // while they were written, a bad cell in row 60 would be found with the target already
        // being worked on.
        EXPECT_TRUE(fs.Calls().empty()) << "a file call was made";
        EXPECT_EQ(ReadBytes(dir.File("old.tsv")), old);
        EXPECT_EQ(LstatOf(dir.File("old.tsv")).st_ino, before.st_ino);
        EXPECT_EQ(dir.List(), std::vector<std::string>{"old.tsv"});
    }
}

TEST(SaveCashFlowFile, IgnoresBreakingCharactersInIncompleteRows) {
    TempDir dir;
    // Row 0 lacks an amount and row 1 lacks a time, so neither is written and their tab and line
    // ends can do no harm. Refusing the save because of them would block a table whose file loads
    // back correctly.
    const MemoryTable table = TableOf({{0, u"a\tb", u""}, {1, u"", u"\r\n"}, {2, u"2", u"3"}});
    SaveFile(table, dir.File("a.tsv"));
    EXPECT_EQ(ReadBytes(dir.File("a.tsv")), "2\t3\t\r\n");
}

// ---------------------------------------------------------------------------------------
// Load: the reading rules

// Fixture bytes use octal escapes where a hexadecimal one would run on into the next
// character: \032 is Ctrl-Z, \000 is NUL.
TEST(LoadCashFlowFile, ReadingRules) {
    struct Case {
        const char* label;
        std::string_view bytes;
        Rows rows;
    };

    // A CR is dropped wherever it stands, so "1\r2" reads as "12", but it still starts a line:
    // "a\n\r" gives two rows. Ctrl-Z has two meanings. At the start of a line it ends the input,
    // and after other characters it ends the line and reading goes on. So "a\032\032b" gives the
    // single row "a": the first Ctrl-Z closes the line and the second, now at a line start, ends
    // the input. An empty line is a row of two empty texts, not a skipped row.
    const Case kCases[] = {
        {"empty file", ""sv, {}},
        {"CR LF", "3\t100\t\r\n7\t-50.5\t\r\n"sv, {{u"3", u"100"}, {u"7", u"-50.5"}}},
        {"LF alone", "3\t100\t\n7\t-50.5\t\n"sv, {{u"3", u"100"}, {u"7", u"-50.5"}}},
        {"last line without line end",
         "3\t100\t\r\n7\t-50.5"sv,
         {{u"3", u"100"}, {u"7", u"-50.5"}}},
        {"two line ends at the end", "a\tb\r\n\r\n"sv, {{u"a", u"b"}, {u"", u""}}},
        {"lone CR dropped", "1\r2\t3"sv, {{u"12", u"3"}}},
        {"CR CR LF", "1\r\r\n2\n"sv, {{u"1", u""}, {u"2", u""}}},
        {"lone CR before a tab", "a\r\tb\r"sv, {{u"a", u"b"}}},
        {"lone CR at the end makes a line", "a\n\r"sv, {{u"a", u""}, {u"", u""}}},
        {"only a CR", "\r"sv, {{u"", u""}}},
        {"LF CR LF", "a\n\r\nb"sv, {{u"a", u""}, {u"", u""}, {u"b", u""}}},
        {"third field ignored", "a\tb\tc\r\n"sv, {{u"a", u"b"}}},
        {"everything after the second tab ignored",
         "a\tb\tc\td\r\x01\r\n1\t2"sv,
         {{u"a", u"b"}, {u"1", u"2"}}},
        {"no tab", "5\r\n"sv, {{u"5", u""}}},
        {"leading tab", "\tx\t\r\n"sv, {{u"", u"x"}}},
        {"only tabs", "\t\t\t\n"sv, {{u"", u""}}},
        {"empty line in the middle", "a\t1\n\nb\t2\n"sv, {{u"a", u"1"}, {u"", u""}, {u"b", u"2"}}},
        {"Ctrl-Z at a line start ends the input",
         "a\t1\r\nb\t2\r\n\032c\t3\r\n"sv,
         {{u"a", u"1"}, {u"b", u"2"}}},
        {"Ctrl-Z at the file start", "\032a\t1\r\n"sv, {}},
        {"Ctrl-Z inside a line ends it", "a\t1\032b\t2"sv, {{u"a", u"1"}, {u"b", u"2"}}},
        {"Ctrl-Z in the time", "a\032\tb"sv, {{u"a", u""}, {u"", u"b"}}},
        {"Ctrl-Z after a line-ending Ctrl-Z", "a\032\032b"sv, {{u"a", u""}}},
        {"Ctrl-Z after a lone CR ends the line", "a\r\032b"sv, {{u"a", u""}, {u"b", u""}}},
        {"Ctrl-Z then CR LF", "a\032\r\nb"sv, {{u"a", u""}, {u"", u""}, {u"b", u""}}},
        {"NUL kept", "\00012\t\0\t\r\n"sv, {{u"\00012"s, u"\0"s}}},
        {"blanks kept", " 1 \t 2 \t\r\n"sv, {{u" 1 ", u" 2 "}}},
        {"byte-order mark read as a character", "\xEF\xBB\xBFx\t2\r\n"sv, {{u"\uFEFFx", u"2"}}},
        {"UTF-8", "\xC3\xA9\t\xE2\x82\xAC\xF0\x9F\x98\x80"sv, {{u"\u00E9", u"\u20AC\U0001F600"}}},
        {"invalid UTF-8 as U+FFFD", "\xFF\t\xC3"sv, {{u"\uFFFD", u"\uFFFD"}}},
        {"a CR does not join a broken sequence",
         "\xC3\r\n\xA9"sv,
         {{u"\uFFFD", u""}, {u"\uFFFD", u""}}},
    };
    // Short reads cut the input between CR and LF, inside UTF-8 sequences and around Ctrl-Z. With
    // reads of one byte, the three bytes of U+20AC arrive in three calls. The result must not
    // depend on the cuts, so the reader has to carry its state from one read to the next.
    static constexpr std::size_t kChunks[] = {0, 1, 2, 3, 7};  // 0: as the file gives
    for (const Case& c : kCases) {
        for (const std::size_t chunk : kChunks) {
            SCOPED_TRACE(::testing::Message() << c.label << ", reads of " << chunk);
            TempDir dir;
            WriteBytes(dir.File("in.tsv"), c.bytes);
            MemoryTable table = PrefilledTable();
            // A load changes cells but must leave the selection alone, which is checked after it.
            table.SetSelected(33);
            FaultyFileSystem fs;
            fs.LimitReads(chunk);
            EXPECT_EQ(LoadFile(table, dir.File("in.tsv"), fs), std::vector<std::u16string>{});
            ExpectLoaded(table, c.rows);
            EXPECT_EQ(table.Selected(), 33);
            EXPECT_EQ(fs.OpenDescriptors(), 0u);
        }
    }
}

TEST(LoadCashFlowFile, KeepsALineOfAnyLength) {
    TempDir dir;
    // The first line is 300000 + 1 + 200000 + 1 + 500000 = 1000002 bytes before its line end, many
    // times a 64 KiB buffer. Both fields must arrive uncut, the long third field must be skipped,
    // and the "1" after it must still land in row 1.
    const std::string time(300000, '7');
    const std::string amount(200000, '8');
    WriteBytes(dir.File("in.tsv"), time + "\t" + amount + "\t" + std::string(500000, 'x') + "\n1");
    MemoryTable table = PrefilledTable();
    LoadFile(table, dir.File("in.tsv"));
    ExpectLoaded(table, {{U16(time), U16(amount)}, {u"1", u""}});
}

std::string NumberedLines(std::size_t count) {
    std::string bytes;
    for (std::size_t line = 0; line < count; ++line) {
        // The capital "T" and "A" differ from the prefilled "t" and "a", so a loaded row 5 ("T5")
        // cannot be mistaken for one the load left alone ("t5").
        bytes += "T" + std::to_string(line) + "\tA" + std::to_string(line) + "\t\r\n";
    }
    return bytes;
}

TEST(LoadCashFlowFile, SaysHowManyLinesWereLeftOut) {
    struct Case {
        std::size_t lines;
        std::u16string_view message;  // empty: no message
    };

    // These cases surround the limit of 100 rows: 99 and 100 lines fit and give no message, 101
    // needs the singular wording, and beyond that the count is lines less 100, as in 12345 - 100 =
    // 12245. To give the total, the load must count on to the end of the file after the table is
    // full.
    static constexpr Case kCases[] = {
        {99, u""},
        {100, u""},
        {101,
         u"The file has 101 lines; the table holds 100 rows, so the last line was not loaded."},
        {150,
         u"The file has 150 lines; the table holds 100 rows, so the last 50 lines were not "
         u"loaded."},
        {12345,
         u"The file has 12345 lines; the table holds 100 rows, so the last 12245 lines were not "
         u"loaded."},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.lines);
        TempDir dir;
        WriteBytes(dir.File("in.tsv"), NumberedLines(c.lines));
        MemoryTable table = PrefilledTable();
        Rows seen_at_message;
        std::vector<std::u16string> messages;
        // The callback looks at the last row at the moment it is called, which is how the test
        // learns whether the table was already filled then.
        LoadCashFlowFile(table, Utf16(dir.File("in.tsv")), [&](std::u16string_view text) {
            messages.emplace_back(text);
            seen_at_message.emplace_back(table.Cells(kColTime, 99), table.Cells(kColAmount, 99));
        });
        Rows rows;
        // The expected rows stop at 100. With 99 lines, row 99 is not in `rows`, so ExpectLoaded
        // wants its prefilled time and an empty amount.
        for (std::size_t line = 0; line < std::min<std::size_t>(c.lines, 100); ++line) {
            rows.emplace_back(u"T" + Num(line), u"A" + Num(line));
        }
        ExpectLoaded(table, rows);
        if (c.message.empty()) {
            EXPECT_EQ(messages, std::vector<std::u16string>{});
        } else {
            EXPECT_EQ(messages, std::vector<std::u16string>{std::u16string(c.message)});
            // The message comes after the table is filled.
            EXPECT_EQ(seen_at_message, (Rows{{u"T99", u"A99"}}));
        }
    }
}

TEST(LoadCashFlowFd, ReadsADescriptorByTheSameRules) {
    // A pipe cannot seek and has no size to ask for, so this shows that loading needs nothing but
    // reads in sequence.
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    const std::string bytes = "1\tx\r\n\0322\ty\r\n";
    // The few bytes fit into the pipe, so writing them before there is a reader does not block.
    // The write end has to be closed before the load: while it is open, a reader that has used up
    // the bytes waits for more instead of seeing the end.
    ASSERT_EQ(::write(pipe_fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(pipe_fds[1]);
    MemoryTable table = PrefilledTable();
    std::vector<std::u16string> messages;
    LoadCashFlowFd(table, pipe_fds[0],
                   [&](std::u16string_view text) { messages.emplace_back(text); });
    // "\0322" is Ctrl-Z followed by "2", as an octal escape ends after three digits. It stands at
    // a line start, so the input ends there and the second line must not appear.
    ExpectLoaded(table, {{u"1", u"x"}});
    EXPECT_EQ(messages, std::vector<std::u16string>{});
    EXPECT_EQ(::close(pipe_fds[0]), 0) << "the descriptor stays the caller's";
}

TEST(LoadCashFlowFd, ReportsAReadFailure) {
    MemoryTable table = PrefilledTable();
    FaultyFileSystem fs;
    // The first read fails by injection, so it does not matter what descriptor 0 is connected to.
    // The callback is left empty because a failure is thrown and not reported through it.
    fs.FailCall(0, EIO, CallOf(Call::kRead));
    EXPECT_EQ(MessageOf<files::EInOutError>([&] { LoadCashFlowFd(table, 0, {}, fs); }),
              "I/O error 5");
    ExpectPartlyLoaded(table, {});
}

// ---------------------------------------------------------------------------------------
// Round trips

TEST(CashFlowFile, RoundTripsRealTables) {
    struct Case {
        const char* label;
        std::vector<RowTexts> cells;
    };

    // At 70000 characters a cell is longer than one 64 KiB buffer (65536 bytes), so both writing
    // and reading have to carry it over a buffer's edge.
    const std::u16string long_text(70000, u'9');
    // What comes back is the cleaned text, not always the typed one: the time NUL "2" returns as
    // "2" and the amount of two NULs returns as one. Inner NULs, blanks, and texts that are no
    // numbers must come back unchanged.
    const Case kCases[] = {
        {"example rows", {{3, u"3", u"100"}, {7, u"7", u"-50.5"}}},
        {"a row at each end", {{0, u"0", u"-1000"}, {99, u"99", u"1E3"}}},
        {"texts as typed",
         {{0, u" 1.5 ", u"1,000.00"},
          {1, u"abc", u"\u20AC 12"},
          {2, u"\0002"sv, u"\0\0"sv},
          {3, u"1\0002"sv, u"\U0001F600"},
          {4, u"\uFEFF", u"\uFFFD"}}},
        {"long cells", {{10, long_text, long_text}, {11, u"x", long_text}}},
        {"incomplete rows between",
         {{0, u"", u"1"}, {1, u"1", u"1"}, {2, u"2", u""}, {5, u"5", u"5"}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        const MemoryTable saved = TableOf(c.cells, true);
        SaveFile(saved, dir.File("rt.tsv"));
        MemoryTable loaded;
        ClearTable(loaded);
        // The target table is given texts in every row before the load, so rows below the loaded
        // ones show whether their times stayed and their amounts were emptied.
        testing::FillTable(
            loaded, [](int row) { return u"t" + Num(static_cast<std::size_t>(row)); },
            [](int) { return u"amount"; });
        LoadFile(loaded, dir.File("rt.tsv"));

        // The file does not keep row numbers, so the complete rows close up when loaded. Rows 3
        // and 7 come back as rows 0 and 1, and the case with gaps at 0 and 2 to 4 puts rows 1 and
        // 5 into rows 0 and 1.
        Rows rows;  // the complete rows in order, cleaned
        for (int row = 0; row < saved.RowCount(); ++row) {
            if (IsCompleteRow(saved, row)) {
                rows.emplace_back(CleanCell(saved.Cells(kColTime, row)),
                                  CleanCell(saved.Cells(kColAmount, row)));
            }
        }
        ExpectLoaded(loaded, rows);
    }
}

// ---------------------------------------------------------------------------------------
// Failures on real files

TEST(CashFlowFile, FailuresOnRealFiles) {
    enum class Command { kLoad, kSave };

    struct Case {
        const char* label;
        Command command;
        std::string name;     // inside the test folder; "" for an empty name
        std::string message;  // "%s" stands for the full name
    };

    // Opening a missing file and opening a file in a missing folder both fail with ENOENT, yet
    // loading must tell them apart: the first is "not found", the second an invalid name. Saving
    // creates the file, so for a save a missing folder is the usual reason for ENOENT and the name
    // is called invalid. The link "lost" shows that the message gives the name the user typed, not
    // the one the link leads to.
    const Case kCases[] = {
        {"load a missing file", Command::kLoad, "missing.tsv", "The specified file was not found"},
        {"load from a missing folder", Command::kLoad, "nofolder/a.tsv", "Invalid file name - %s"},
        {"load through a file", Command::kLoad, "file.tsv/a.tsv", "Invalid file name - %s"},
        {"load a folder", Command::kLoad, "folder", "File access denied"},
        {"load a folder with a slash", Command::kLoad, "folder/", "File access denied"},
        {"load a dangling link", Command::kLoad, "dangling", "The specified file was not found"},
        {"load an empty name", Command::kLoad, "", "Invalid file name - "},
        {"save into a missing folder", Command::kSave, "nofolder/a.tsv", "Invalid file name - %s"},
        {"save through a file", Command::kSave, "file.tsv/a.tsv", "Invalid file name - %s"},
        {"save over a folder", Command::kSave, "folder", "File access denied"},
        {"save over a folder with a slash", Command::kSave, "folder/", "File access denied"},
        {"save to a name ending in a slash", Command::kSave, "newname/", "Invalid file name - %s"},
        {"save through a link into a missing folder", Command::kSave, "lost",
         "Invalid file name - %s"},
        {"save an empty name", Command::kSave, "", "Invalid file name - "},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        WriteBytes(dir.File("file.tsv"), "1\t2\t\r\n");
        ASSERT_EQ(::mkdir(dir.File("folder").c_str(), 0777), 0);
        ASSERT_EQ(::symlink("nothere.tsv", dir.File("dangling").c_str()), 0);
        ASSERT_EQ(::symlink("nofolder/x.tsv", dir.File("lost").c_str()), 0);
        // The listing is taken once all fixtures exist, so the comparison at the end catches both
        // a file left behind and a link or folder that was replaced.
        const std::vector<std::string> listing = dir.List();
        // An empty name must reach the command empty. Passing it through File would put the test
        // folder in front and test the folder instead.
        const std::string name = c.name.empty() ? "" : dir.File(c.name);
        std::string message = c.message;
        if (const std::size_t at = message.find("%s"); at != std::string::npos) {
            message.replace(at, 2, name);
        }
        MemoryTable table = PrefilledTable();
        FaultyFileSystem fs;
        if (c.command == Command::kLoad) {
            EXPECT_EQ(MessageOf<files::EInOutError>([&] { LoadFile(table, name, fs); }), message);
            // A load that cannot open its file must not have touched a single cell.
            ExpectPartlyLoaded(table, {});
        } else {
            EXPECT_EQ(MessageOf<files::EInOutError>([&] { SaveFile(table, name, fs); }), message);
        }
        EXPECT_EQ(dir.List(), listing);
        EXPECT_EQ(ReadBytes(dir.File("file.tsv")), "1\t2\t\r\n");
        EXPECT_EQ(fs.OpenDescriptors(), 0u);
    }
}

TEST(CashFlowFile, NamesOfUpTo259Characters) {
    TempDir dir;
    // The + 1 counts the slash between the folder and the name. The limit applies to the full
    // name, so the length of the last part depends on where the test folder is.
    const std::size_t folder = dir.Path().size() + 1;
    ASSERT_LT(folder, 259u) << "the test folder's name is too long for this test";
    ASSERT_LE(259 - folder, 255u) << "a name in a folder holds at most 255 bytes";
    // 259 is the longest name accepted and 260 the first refused; 400 is well beyond. The refusal
    // is made on the text of the name, so no file call may have happened, neither for the save nor
    // for the load.
    for (const std::size_t length : {259u, 260u, 400u}) {
        SCOPED_TRACE(length);
        const std::string name = dir.File(std::string(length - folder, 'n'));
        ASSERT_EQ(name.size(), length);
        MemoryTable table = PrefilledTable();
        FaultyFileSystem fs;
        const std::string save = MessageOf<files::EInOutError>([&] { SaveFile(table, name, fs); });
        const std::string load = MessageOf<files::EInOutError>([&] { LoadFile(table, name, fs); });
        if (length == 259) {
            EXPECT_EQ(save, "<no error>");
            EXPECT_EQ(load, "<no error>");
            MemoryTable loaded;
            LoadFile(loaded, name);
            // The saved table was fully prefilled, so its 100 complete rows fill the new table
            // exactly. The result equals PrefilledTable, which is what this check with no rows
            // expects.
            ExpectPartlyLoaded(loaded, {});
        } else {
            EXPECT_EQ(save, "Invalid file name - " + name);
            EXPECT_EQ(load, "Invalid file name - " + name);
            EXPECT_TRUE(fs.Calls().empty()) << "a file call was made";
        }
    }
    EXPECT_EQ(dir.List(), std::vector<std::string>{std::string(259 - folder, 'n')});
}

TEST(CashFlowFile, NameWithANulIsInvalid) {
    MemoryTable table;
    FaultyFileSystem fs;
    // The s suffix keeps the characters after the NUL. A plain literal would stop there and the
    // test would save to a valid file called "a".
    const std::u16string name = u"a\0b.tsv"s;
    // what() is a C string: the message ends at the NUL.
    EXPECT_EQ(MessageOf<files::EInOutError>([&] { SaveCashFlowFile(table, name, fs); }),
              "Invalid file name - a");
    EXPECT_TRUE(fs.Calls().empty());
}

TEST(CashFlowFile, ErrorCodes) {
    struct Case {
        int error;
        std::string load_message;
        std::string save_message;
    };

    // The same errno can mean different things to the two commands: ENOENT on a load is a missing
    // file, on a save a missing folder. Errors that mean "not allowed" share one message, and
    // those without a wording of their own are shown by number, such as 28 for ENOSPC.
    const Case kCases[] = {
        {ENOENT, "The specified file was not found", "Invalid file name - %s"},
        {ENOTDIR, "Invalid file name - %s", "Invalid file name - %s"},
        {ENAMETOOLONG, "Invalid file name - %s", "Invalid file name - %s"},
        {EMFILE, "Too many open files", "Too many open files"},
        {ENFILE, "Too many open files", "Too many open files"},
        {EACCES, "File access denied", "File access denied"},
        {EPERM, "File access denied", "File access denied"},
        {EROFS, "File access denied", "File access denied"},
        {EISDIR, "File access denied", "File access denied"},
        {ETXTBSY, "File access denied", "File access denied"},
        {ENOSPC, "I/O error 28", "I/O error 28"},
        {EIO, "I/O error 5", "I/O error 5"},
        {ELOOP, "I/O error 40", "I/O error 40"},
        {EDQUOT, "I/O error 122", "I/O error 122"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.error);
        TempDir dir;
        const std::string name = dir.File("x.tsv");
        WriteBytes(name, "1\t2\r\n");
        // Puts the full name of the file the commands use, y.tsv, in place of "%s". It is built
        // per case because each case has its own folder.
        const auto expand = [&](std::string message) {
            if (const std::size_t at = message.find("%s"); at != std::string::npos) {
                message.replace(at, 2, dir.File("y.tsv"));
            }
            return message;
        };
        MemoryTable table = PrefilledTable();
        // The first open fails: the file to load; for a new file, the temporary file.
        const auto expect_failure = [&](const std::function<void(files::FileSystem&)>& command,
                                        const std::string& message) {
            FaultyFileSystem fs;
            fs.FailCall(0, c.error, CallOf(Call::kOpen));
            try {
                // The exception is caught here instead of through MessageOf because its error code
                // is checked too. ADD_FAILURE is reached only when the command returned normally.
                command(fs);
                ADD_FAILURE() << "no error";
            } catch (const files::EInOutError& error) {
                EXPECT_EQ(error.what(), expand(message));
                EXPECT_EQ(error.ErrorCode(), c.error);
            }
        };
        expect_failure([&](files::FileSystem& fs) { LoadFile(table, dir.File("y.tsv"), fs); },
                       c.load_message);
        expect_failure([&](files::FileSystem& fs) { SaveFile(table, dir.File("y.tsv"), fs); },
                       c.save_message);
        // y.tsv must not have appeared: for a new file there is no target to fall back on, so a
        // failed first open ends the save with nothing made.
        EXPECT_EQ(dir.List(), std::vector<std::string>{"x.tsv"});
        ExpectPartlyLoaded(table, {});
    }
}

TEST(CashFlowFile, RefusedNameHasErrorCodeZero) {
    MemoryTable table;
    try {
        // The name is one character over the limit and is refused before the system is asked, so
        // there is no errno to pass on and the code is 0.
        SaveCashFlowFile(table, std::u16string(260, u'a'));
        ADD_FAILURE() << "no error";
    } catch (const files::EInOutError& error) {
        EXPECT_EQ(error.ErrorCode(), 0);
    }
}

// Save writes exactly the bytes a name was read from, and Load reads them back; the
// message for such a name shows it readably.
TEST(CashFlowFile, SaveAndLoadANameThatIsNotUtf8) {
    TempDir dir;
    // The byte E9 followed by "." is not valid UTF-8. Decoding the name in the ordinary way would
    // turn it into U+FFFD, and the save would then make a file of another name. FileNameFromBytes
    // gives a text that leads back to the same byte, as the listing below proves.
    const std::string bytes = dir.File("caf\xE9.tsv");
    MemoryTable table;
    table.SetCell(kColTime, 0, u"1");
    table.SetCell(kColAmount, 0, u"2");
    SaveCashFlowFile(table, files::FileNameFromBytes(bytes));
    EXPECT_EQ(dir.List(), std::vector<std::string>{"caf\xE9.tsv"});
    EXPECT_EQ(ReadBytes(bytes), "1\t2\t\r\n");
    MemoryTable loaded;
    LoadCashFlowFile(loaded, files::FileNameFromBytes(bytes), {});
    EXPECT_EQ(loaded.Cells(kColAmount, 0), u"2");

    // Here the missing folder forces a message. The stray byte is shown in it as EF BF BD, the
    // UTF-8 form of U+FFFD, so the message itself is valid UTF-8.
    const std::u16string missing = files::FileNameFromBytes(dir.File("none/caf\xE9.tsv"));
    try {
        SaveCashFlowFile(table, missing);
        ADD_FAILURE() << "no error";
    } catch (const files::EInOutError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Invalid file name - " + dir.File("none/caf\xEF\xBF\xBD.tsv"));
    }
    // A lone surrogate that is no byte would name a different file: refused.
    try {
        SaveCashFlowFile(table, files::FileNameFromBytes(dir.File("x")) + u"\xD800");
        ADD_FAILURE() << "no error";
    } catch (const files::EInOutError& error) {
        EXPECT_EQ(std::string(error.what()), "Invalid file name - " + dir.File("x\xEF\xBF\xBD"));
    }
    EXPECT_EQ(dir.List(), std::vector<std::string>{"caf\xE9.tsv"});
}

// ---------------------------------------------------------------------------------------
// Save never loses the previous file

// 100 rows of about 2 KB: the lines take four writes of the 64 KiB buffer.
MemoryTable BigTable() {
    // Rows 0 to 9 take 2005 bytes each and rows 10 to 99 take 2006, 200590 in all. Three buffers
    // of 65536 bytes hold 196608, so a fourth write carries the remaining 3982. The tables of
    // expected calls below rely on this number of writes.
    MemoryTable table;
    testing::FillTable(
        table, [](int row) { return Num(static_cast<std::size_t>(row)); },
        [](int) { return std::u16string(2000, u'5'); });
    return table;
}

enum class Outcome {
    kKeepsOld,     // reported; the previous file byte for byte, its mode kept
    kIgnored,      // a call whose failure loses nothing: the save succeeds
    kReportedNew,  // after the rename: reported, the new file in place
    kCopyLeft,     // the save succeeds, but the copy of the previous contents stays
    kInPlace       // the save succeeds by the other road: the file written in place
};

// A step's position in its list is the index of the call to fail, so the lists must name the calls
// of a successful save one for one and in order.
struct SaveStep {
    Call call;
    Outcome outcome;
};

struct SaveRoad {
    const char* label;
    bool hard_link;  // a second name for the file: only writing in place serves both
    std::vector<SaveStep> steps;
};

// First a save without failures is recorded and compared with the list of expected calls. Then the
// save is repeated once per call and per error number with just that call failing, and the result
// is checked against the outcome listed for it. When the order of calls in a save changes, the
// lists have to follow, and each new step needs its outcome thought through.
TEST(SaveCashFlowFile, FailureAtAnyCallKeepsThePreviousFile) {
    // On the first road the target is not touched until the rename, so failures before it leave
    // the old file as it was. On the second the target is emptied, so the copy must be written,
    // synced and closed before that. The previous contents are 11 + 70000 = 70011 bytes: one read
    // of 65536, one of 4475 and one that finds the end. That is why the list has three reads but
    // two writes into the copy.
    const SaveRoad kRoads[] = {
        {"by rename",
         false,
         {
             {Call::kLstat, Outcome::kKeepsOld},  // is the target a link?
             {Call::kOpen, Outcome::kKeepsOld},   // may the target be written?
             {Call::kClose, Outcome::kIgnored},   // ... closed again, nothing written
             {Call::kOpen, Outcome::kInPlace},    // the temporary file
             {Call::kWrite, Outcome::kKeepsOld},
             {Call::kWrite, Outcome::kKeepsOld},
             {Call::kWrite, Outcome::kKeepsOld},
             {Call::kWrite, Outcome::kKeepsOld},
             {Call::kFstat, Outcome::kKeepsOld},       // its owner and group, once written
             {Call::kFchmod, Outcome::kKeepsOld},      // the target's permission bits
             {Call::kListxattr, Outcome::kKeepsOld},   // the target's attributes
             {Call::kFlistxattr, Outcome::kKeepsOld},  // the temporary file's
             {Call::kFstat, Outcome::kKeepsOld},       // all kept?
             {Call::kFsync, Outcome::kKeepsOld},
             {Call::kClose, Outcome::kKeepsOld},
             {Call::kRename, Outcome::kKeepsOld},
             {Call::kOpen, Outcome::kIgnored},  // the folder, to sync the rename
             {Call::kFsync, Outcome::kReportedNew},
             {Call::kClose, Outcome::kIgnored},
         }},
        {"in place",
         true,
         {
             {Call::kLstat, Outcome::kKeepsOld},
             {Call::kOpen, Outcome::kKeepsOld},  // may the target be written?
             {Call::kClose, Outcome::kIgnored},
             {Call::kOpen, Outcome::kKeepsOld},   // the target, to copy its contents
             {Call::kOpen, Outcome::kKeepsOld},   // the copy
             {Call::kRead, Outcome::kKeepsOld},   // 64 KiB of the previous contents
             {Call::kWrite, Outcome::kKeepsOld},  // ... into the copy
             {Call::kRead, Outcome::kKeepsOld},   // the rest
             {Call::kWrite, Outcome::kKeepsOld},
             {Call::kRead, Outcome::kKeepsOld},   // the end
             {Call::kFsync, Outcome::kKeepsOld},  // the copy is on disk
             {Call::kClose, Outcome::kKeepsOld},
             {Call::kClose, Outcome::kIgnored},   // the target, only read
             {Call::kOpen, Outcome::kKeepsOld},   // the target emptied
             {Call::kWrite, Outcome::kKeepsOld},  // from here on the copy is put back
             {Call::kWrite, Outcome::kKeepsOld},
             {Call::kWrite, Outcome::kKeepsOld},
             {Call::kWrite, Outcome::kKeepsOld},
             {Call::kFsync, Outcome::kKeepsOld},
             {Call::kClose, Outcome::kKeepsOld},
             {Call::kUnlink, Outcome::kCopyLeft},  // the copy, no longer needed
         }},
    };
    for (const SaveRoad& road : kRoads) {
        SCOPED_TRACE(road.label);
        TempDir dir;
        const std::string target = dir.File("cash.tsv");
        const std::string link = dir.File("link.tsv");
        const std::string old = "old\tfile\t\r\n" + std::string(70000, 'o');
        // Every round starts from the old contents and mode 0640, because the round before may
        // have ended with the new file in place.
        const auto restore = [&] {
            WriteBytes(target, old);
            ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
        };
        restore();
        // The second name makes replacing the file wrong: after a rename, link.tsv would still
        // show the old contents. This is what sends the save down the other road.
        if (road.hard_link) {
            ASSERT_EQ(::link(target.c_str(), link.c_str()), 0);
        }
        const std::vector<std::string> names = dir.List();
        const ino_t inode = LstatOf(target).st_ino;
        const MemoryTable table = BigTable();
        FaultyFileSystem recorder;
        SaveFile(table, target, recorder);
        const std::optional<std::string> saved = ReadBytes(target);
        // If the saved bytes equalled the old ones, the later comparisons could not tell a kept
        // file from a replaced one.
        ASSERT_NE(saved, old);
        ASSERT_EQ(recorder.Calls().size(), road.steps.size());
        // ASSERT stops the test at the first difference. Going on with a list that does not match
        // would inject failures into other calls than the ones the outcomes were written for.
        for (std::size_t i = 0; i < road.steps.size(); ++i) {
            ASSERT_EQ(recorder.Calls()[i].call, road.steps[i].call)
                << "call " << i << " " << files::testing::CallName(recorder.Calls()[i].call) << " "
                << recorder.Calls()[i].path;
        }

        for (const int error : {EIO, ENOSPC}) {
            for (std::size_t i = 0; i < road.steps.size(); ++i) {
                SCOPED_TRACE(::testing::Message() << "errno " << error << ", call " << i << " "
                                                  << files::testing::CallName(road.steps[i].call));
                restore();
                // The inode is taken anew in each round, since a save by rename in an earlier
                // round has put a different file under this name.
                const ino_t restored = LstatOf(target).st_ino;
                FaultyFileSystem fs;
                fs.FailCall(i, error);
                const std::string message =
                    MessageOf<files::EInOutError>([&] { SaveFile(table, target, fs); });
                // Confirms that the failure was really injected. A save that never reached call i
                // would otherwise pass as one that ignored it.
                ASSERT_EQ(fs.FailedIndex(), i);
                const std::string reported = "I/O error " + std::to_string(error);
                std::vector<std::string> expected_names = names;
                const Outcome outcome = road.steps[i].outcome;
                // The other three outcomes count as success: the new contents are in place, and
                // what failed was a cleanup, a closing of a file only checked or read, or a road
                // that had an alternative.
                const bool reports =
                    outcome == Outcome::kKeepsOld || outcome == Outcome::kReportedNew;
                EXPECT_EQ(message, reports ? reported : "<no error>");
                // The old bytes are expected for kKeepsOld alone. With kReportedNew the rename has
                // already happened, so the save reports a failure although the new file is there.
                EXPECT_EQ(ReadBytes(target), outcome == Outcome::kKeepsOld ? old : saved);
                if (outcome == Outcome::kInPlace) {
                    EXPECT_EQ(LstatOf(target).st_ino, restored);
                }
                if (outcome == Outcome::kCopyLeft) {
                    // The failed call is the unlink, so the path recorded for it is the name of
                    // the copy. The copy is readable by its owner alone, although the target has
                    // 0640. It is removed here so that the listing can be compared with the usual
                    // names and the next round starts without it.
                    const std::string copy = fs.Calls()[i].path;
                    EXPECT_EQ(ReadBytes(copy), old);
                    EXPECT_EQ(ModeOf(copy), 0600u);
                    ASSERT_EQ(::unlink(copy.c_str()), 0);
                }
                EXPECT_EQ(ModeOf(target), 0640u);
                // Both names must still lead to the first inode and show the same bytes, after a
                // failure as well as after a success.
                if (road.hard_link) {
                    EXPECT_EQ(LstatOf(target).st_ino, inode);
                    EXPECT_EQ(ReadBytes(link), ReadBytes(target));
                }
                EXPECT_EQ(dir.List(), expected_names);
                EXPECT_EQ(fs.OpenDescriptors(), 0u);
            }
        }
    }
}

// When the copy of the previous contents cannot be put back either, it stays, and the
// message says where.
TEST(SaveCashFlowFile, NamesTheCopyWhenThePreviousContentsCannotBePutBack) {
    TempDir dir;
    const std::string target = dir.File("cash.tsv");
    const std::string old = "old\tfile\t\r\n";
    WriteBytes(target, old);
    ASSERT_EQ(::link(target.c_str(), dir.File("link.tsv").c_str()), 0);
    FaultyFileSystem fs;
    // Counts just the writes into the target, so the copy is completed first and the failure hits
    // the new contents when the target has already been emptied.
    fs.FailCall(0, ENOSPC, [&](const files::testing::CallRecord& record) {
        return record.call == Call::kWrite && record.path == target;
    });
    fs.FailCall(1, EIO, OpenWith(O_WRONLY | O_TRUNC));  // the second emptying: the put-back
    const std::string message =
        MessageOf<files::EInOutError>([&] { SaveFile(BigTable(), target, fs); });
    ASSERT_EQ(fs.FailedIndexes().size(), 2u);
    // The message carries error 28 from the write that spoiled the save, not error 5 from the
    // attempt to put the contents back. The user learns the cause and the place of the copy.
    const std::string prefix = "I/O error 28; the previous contents are kept in ";
    ASSERT_EQ(message.substr(0, prefix.size()), prefix);
    const std::string copy = message.substr(prefix.size());
    EXPECT_EQ(copy.substr(0, dir.File(".cash.tsv.").size()), dir.File(".cash.tsv."));
    EXPECT_EQ(ReadBytes(copy), old);
    EXPECT_EQ(ModeOf(copy), 0600u);
    // The target, its hard link and the copy that was kept.
    EXPECT_EQ(dir.List().size(), 3u);
    EXPECT_EQ(fs.OpenDescriptors(), 0u);
}

TEST(SaveCashFlowFile, ShortWritesAndInterruptedCalls) {
    struct Case {
        const char* label;
        std::size_t write_limit;
        std::optional<Call> interrupted;
    };

    // A limit of 0 leaves the writes uncut. An interrupted call must be made again without a word
    // to the user, and a write that took fewer bytes than offered must go on from the first byte
    // not taken.
    const Case kCases[] = {
        {"writes of 1000 bytes", 1000, std::nullopt},
        {"writes of 1 byte", 1, std::nullopt},
        {"interrupted open", 0, Call::kOpen},
        {"interrupted write", 0, Call::kWrite},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        // One byte per write is tried on a single row of 8 bytes, as the big table would need
        // about 200000 calls.
        const MemoryTable table = c.write_limit == 1 ? TableOf({{0, u"12", u"34"}}) : BigTable();
        // A save on the real file system gives the reference, so the test does not have to spell
        // out the bytes of the big table.
        SaveFile(table, dir.File("plain.tsv"));
        FaultyFileSystem fs;
        fs.LimitWrites(c.write_limit);
        if (c.interrupted) {
            fs.FailCall(0, EINTR, CallOf(*c.interrupted));
        }
        // The target exists, so the first open is the check whether it may be written, and that is
        // the one interrupted here.
        WriteBytes(dir.File("cut.tsv"), "old");
        SaveFile(table, dir.File("cut.tsv"), fs);
        EXPECT_EQ(ReadBytes(dir.File("cut.tsv")), ReadBytes(dir.File("plain.tsv")));
        EXPECT_EQ(dir.List(), (std::vector<std::string>{"cut.tsv", "plain.tsv"}));
    }
}

TEST(SaveCashFlowFile, ReadOnlyTargetIsLeftUntouched) {
    for (const int error : {EACCES, EPERM, EROFS, ETXTBSY}) {
        SCOPED_TRACE(error);
        TempDir dir;
        const std::string target = dir.File("ro.tsv");
        WriteBytes(target, "keep\tme\t\r\n");
        const struct stat before = LstatOf(target);
        FaultyFileSystem fs;
        // Matches an open for writing that does not create, which is the check of the target
        // itself. The folder would still take a new file and a rename would work, so without this
        // check a save could replace a file that is not to be written.
        fs.FailCall(0, error, OpenWith(O_WRONLY, O_CREAT));
        EXPECT_EQ(MessageOf<files::EInOutError>([&] { SaveFile(BigTable(), target, fs); }),
                  "File access denied");
        EXPECT_EQ(ReadBytes(target), "keep\tme\t\r\n");
        EXPECT_EQ(LstatOf(target).st_ino, before.st_ino);
        // The modification time would betray a target that was rewritten with the same bytes.
        EXPECT_EQ(LstatOf(target).st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        EXPECT_EQ(dir.List(), std::vector<std::string>{"ro.tsv"});
        EXPECT_EQ(fs.OpenDescriptors(), 0u);
    }
}

TEST(SaveCashFlowFile, ReadOnlyTargetByItsPermissions) {
    // The superuser may write a file whatever its permission bits say, so the refusal shows only
    // when the test runs without those rights. The same holds for the other tests that rely on
    // real permissions.
    files::testing::RunWithoutRoot([] {
        TempDir dir;
        const std::string target = dir.File("ro.tsv");
        WriteBytes(target, "keep\tme\t\r\n");
        ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
        EXPECT_EQ(MessageOf<files::EInOutError>([&] { SaveFile(BigTable(), target); }),
                  "File access denied");
        EXPECT_EQ(ReadBytes(target), "keep\tme\t\r\n");
        EXPECT_EQ(ModeOf(target), 0444u);
        EXPECT_EQ(dir.List(), std::vector<std::string>{"ro.tsv"});
    });
}

// The file may be written but the folder takes no new ones. The save then cannot use a temporary
// file beside it and must write the file in place, which the unchanged inode shows.
TEST(SaveCashFlowFile, WritesInPlaceWhenTheFolderForbidsNewFiles) {
    for (const int error : {EACCES, EPERM, EROFS}) {
        SCOPED_TRACE(error);
        TempDir dir;
        const MemoryTable table = TableOf({{1, u"1", u"2"}});
        const std::string target = dir.File("t.tsv");
        // The new contents are 6 bytes against the 1000 here, so a target that was not emptied
        // first would keep an old tail.
        WriteBytes(target, std::string(1000, 'o'));
        ASSERT_EQ(::chmod(target.c_str(), 0604), 0);
        const ino_t inode = LstatOf(target).st_ino;
        FaultyFileSystem fs;
        // Only the first exclusive creation fails, the one for the temporary file; the next one,
        // for the copy of the previous contents, is let through.
        fs.FailCall(0, error, OpenWith(O_CREAT | O_EXCL));
        SaveFile(table, target, fs);
        EXPECT_EQ(ReadBytes(target), "1\t2\t\r\n");
        EXPECT_EQ(LstatOf(target).st_ino, inode);
        EXPECT_EQ(ModeOf(target), 0604u);

        // No file to write in place: the folder's refusal stands.
        FaultyFileSystem fs_new;
        fs_new.FailCall(0, error, OpenWith(O_CREAT | O_EXCL));
        EXPECT_EQ(
            MessageOf<files::EInOutError>([&] { SaveFile(table, dir.File("new.tsv"), fs_new); }),
            "File access denied");
        EXPECT_EQ(dir.List(), std::vector<std::string>{"t.tsv"});
        EXPECT_EQ(fs.OpenDescriptors() + fs_new.OpenDescriptors(), 0u);
    }
}

TEST(SaveCashFlowFile, WritesInPlaceInAReadOnlyFolderByItsPermissions) {
    files::testing::RunWithoutRoot([] {
        TempDir dir;
        const std::string target = dir.File("t.tsv");
        WriteBytes(target, "old");
        // Mode 0555 forbids adding and removing names in the folder but says nothing about writing
        // files already in it, so the existing target can be saved and a new one cannot.
        ASSERT_EQ(::chmod(dir.Path().c_str(), 0555), 0);
        SaveFile(TableOf({{1, u"1", u"2"}}), target);
        EXPECT_EQ(ReadBytes(target), "1\t2\t\r\n");
        EXPECT_EQ(
            MessageOf<files::EInOutError>([&] { SaveFile(TableOf({}), dir.File("new.tsv")); }),
            "File access denied");
        // Removing entries needs write permission on the folder, so it is given back before the
        // test folder goes out of use.
        ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
        EXPECT_EQ(dir.List(), std::vector<std::string>{"t.tsv"});
    });
}

TEST(SaveCashFlowFile, KeepsThePermissionBits) {
    // Under this mask a file created with 0666 comes out as 0600. Five of the six modes below have
    // bits the mask would take away, so they survive only if the save sets them explicitly on the
    // replacement.
    const Umask umask(077);  // the target's bits win over the umask
    for (const mode_t mode : {0600u, 0640u, 0604u, 0751u, 0666u, 0777u}) {
        SCOPED_TRACE(mode);
        TempDir dir;
        const std::string target = dir.File("p.tsv");
        WriteBytes(target, "old");
        ASSERT_EQ(::chmod(target.c_str(), mode), 0);
        SaveFile(TableOf({{0, u"1", u"2"}}), target);
        EXPECT_EQ(ReadBytes(target), "1\t2\t\r\n");
        EXPECT_EQ(ModeOf(target), mode);
    }
}

// A file system that keeps fixed bits (FAT, some network mounts) refuses to set them on the
// temporary file: only writing the file in place keeps its bits then.
TEST(SaveCashFlowFile, FileSystemThatCannotSetPermissionBits) {
    struct Case {
        mode_t mode;
        int error;
        std::string message;
    };

    // Mode 0644 is what a new file gets under umask 022 anyway, and 0640 is not; in both cases a
    // refusal by EPERM or EOPNOTSUPP means going on in place. EIO is no such refusal and is
    // reported, with the old contents kept.
    const Case kCases[] = {
        {0644, EPERM, "<no error>"}, {0644, EOPNOTSUPP, "<no error>"},
        {0640, EPERM, "<no error>"}, {0640, EOPNOTSUPP, "<no error>"},
        {0644, EIO, "I/O error 5"},  // a real failure, whatever the bits
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::Message() << c.mode << " " << c.error);
        const Umask umask(022);
        TempDir dir;
        const std::string target = dir.File("p.tsv");
        WriteBytes(target, "old");
        ASSERT_EQ(::chmod(target.c_str(), c.mode), 0);
        const ino_t inode = LstatOf(target).st_ino;
        FaultyFileSystem fs;
        fs.FailCall(0, c.error, CallOf(Call::kFchmod));
        EXPECT_EQ(MessageOf<files::EInOutError>([&] {
                      SaveFile(TableOf({{0, u"1", u"2"}}), target, fs);
                  }),
                  c.message);
        EXPECT_EQ(ReadBytes(target), c.message == "<no error>" ? "1\t2\t\r\n" : "old");
        // Holds in all the cases for two reasons: the successful ones wrote the same file in
        // place, and the failed one never got to the rename.
        EXPECT_EQ(LstatOf(target).st_ino, inode);
        EXPECT_EQ(ModeOf(target), c.mode);
        EXPECT_EQ(dir.List(), std::vector<std::string>{"p.tsv"});
        EXPECT_EQ(fs.OpenDescriptors(), 0u);
    }
}

TEST(SaveCashFlowFile, NewFileTakesTheUmask) {
    for (const mode_t mask : {022u, 027u, 0u, 077u}) {
        SCOPED_TRACE(mask);
        const Umask umask(mask);
        TempDir dir;
        SaveFile(TableOf({{0, u"1", u"2"}}), dir.File("n.tsv"));
        // Gives 0644, 0640, 0666 and 0600 for the four masks. A temporary file made with 0600 for
        // safety would fail this for the first three unless its bits were widened before the
        // rename.
        EXPECT_EQ(ModeOf(dir.File("n.tsv")), 0666u & ~mask);
    }
}

TEST(SaveCashFlowFile, WritesThroughSymbolicLinks) {
    struct Link {
        std::string path;
        std::string target;
    };

    struct Case {
        const char* label;
        std::vector<Link> links;  // relative to the test folder; "@" marks an absolute target
        std::string save_to;
        std::string file;  // the file the save must write
        bool file_exists;
    };

    // A relative target is resolved from the folder of the link, not from the current one:
    // "../real.tsv" in sub means real.tsv in the test folder. In a chain each link must be
    // followed in turn. The last case has no file at the end, and the save makes it there.
    const Case kCases[] = {
        {"absolute link", {{"link.tsv", "@real.tsv"}}, "link.tsv", "real.tsv", true},
        {"relative link from a subfolder",
         {{"sub/link.tsv", "../real.tsv"}},
         "sub/link.tsv",
         "real.tsv",
         true},
        {"link into a subfolder", {{"link.tsv", "sub/deep.tsv"}}, "link.tsv", "sub/deep.tsv", true},
        {"chain of links",
         {{"l1.tsv", "real.tsv"}, {"l2.tsv", "l1.tsv"}},
         "l2.tsv",
         "real.tsv",
         true},
        {"link to a missing file", {{"link.tsv", "made.tsv"}}, "link.tsv", "made.tsv", false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.label);
        const Umask umask(022);
        TempDir dir;
        ASSERT_EQ(::mkdir(dir.File("sub").c_str(), 0777), 0);
        if (c.file_exists) {
            WriteBytes(dir.File(c.file), "old");
            ASSERT_EQ(::chmod(dir.File(c.file).c_str(), 0620), 0);
        }
        for (const Link& link : c.links) {
            const std::string target =
                link.target.front() == '@' ? dir.File(link.target.substr(1)) : link.target;
            ASSERT_EQ(::symlink(target.c_str(), dir.File(link.path).c_str()), 0);
        }
        const auto top = dir.List();
        const auto sub = TempDir::ListOf(dir.File("sub"));

        SaveFile(TableOf({{0, u"1", u"2"}}), dir.File(c.save_to));

        EXPECT_EQ(ReadBytes(dir.File(c.file)), "1\t2\t\r\n");
        // An existing file keeps its 0620, while a new one gets 0666 less the mask 022, which is
        // 0644.
        EXPECT_EQ(ModeOf(dir.File(c.file)), c.file_exists ? 0620u : 0644u);
        for (const Link& link : c.links) {
            // Renaming over the link's own name would turn it into a plain file and leave the real
            // file with its old contents.
            EXPECT_TRUE(S_ISLNK(LstatOf(dir.File(link.path)).st_mode)) << link.path;
        }
        std::vector<std::string> expected_top = top;
        // Only the dangling link adds a name, and it has to be sorted in to match the listing. The
        // subfolder is compared separately because a temporary file is made beside the real file,
        // which may be in there.
        if (!c.file_exists) {
            expected_top.push_back(c.file);
            std::sort(expected_top.begin(), expected_top.end());
        }
        EXPECT_EQ(dir.List(), expected_top);
        EXPECT_EQ(TempDir::ListOf(dir.File("sub")), sub);
    }
}

TEST(SaveCashFlowFile, GivesUpOnALinkLoop) {
    TempDir dir;
    // Each link leads to the other, so following them never reaches a file. The save must stop
    // with ELOOP (40) and leave both links alone.
    ASSERT_EQ(::symlink("b.tsv", dir.File("a.tsv").c_str()), 0);
    ASSERT_EQ(::symlink("a.tsv", dir.File("b.tsv").c_str()), 0);
    EXPECT_EQ(MessageOf<files::EInOutError>([&] { SaveFile(TableOf({}), dir.File("a.tsv")); }),
              "I/O error 40");
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"a.tsv", "b.tsv"}));
}

TEST(SaveCashFlowFile, WritesADeviceInPlace) {
    // The table is saved straight into the device. With sufficient rights, a save by rename would
    // replace it with a regular file, which the check of the file type would show.
    SaveFile(TableOf({{0, u"1", u"2"}}), "/dev/null");
    EXPECT_TRUE(S_ISCHR(LstatOf("/dev/null").st_mode));
}

// ---------------------------------------------------------------------------------------
// Load failures: the file is closed on every path

TEST(LoadCashFlowFile, FailureAtAnyCallClosesTheFile) {
    // rows_written is the number of rows the table must already show when this call fails: rows go
    // into the table as they are read, not at the end.
    struct Step {
        Call call;
        std::size_t rows_written;
    };

    // Reads of 8 bytes: "x0\ty0\r\nx" "1\ty1\r\nx2" "\ty2\r\n" and the end of the file.
    static constexpr Step kSteps[] = {
        {Call::kOpen, 0}, {Call::kFstat, 0}, {Call::kRead, 0},  {Call::kRead, 1},
        {Call::kRead, 2}, {Call::kRead, 3},  {Call::kClose, 3},
    };
    // The file has 21 bytes, read as 8, 8, 5 and then 0 at the end. The first read completes row 0
    // and holds the "x" of row 1, so a failure of the second read leaves one new row.
    const Rows all = {{u"x0", u"y0"}, {u"x1", u"y1"}, {u"x2", u"y2"}};
    TempDir dir;
    WriteBytes(dir.File("in.tsv"), "x0\ty0\r\nx1\ty1\r\nx2\ty2\r\n");
    {
        MemoryTable table = PrefilledTable();
        // The run without failures fixes the order of calls that the indexes in the next loop
        // refer to.
        FaultyFileSystem recorder;
        recorder.LimitReads(8);
        LoadFile(table, dir.File("in.tsv"), recorder);
        ExpectLoaded(table, all);
        ASSERT_EQ(recorder.Calls().size(), std::size(kSteps));
        for (std::size_t i = 0; i < std::size(kSteps); ++i) {
            ASSERT_EQ(recorder.Calls()[i].call, kSteps[i].call) << "call " << i;
        }
    }
    for (std::size_t i = 0; i < std::size(kSteps); ++i) {
        SCOPED_TRACE(::testing::Message()
                     << "call " << i << " " << files::testing::CallName(kSteps[i].call));
        MemoryTable table = PrefilledTable();
        FaultyFileSystem fs;
        fs.LimitReads(8);
        // When the close fails, all three rows are in the table but the amounts below are still
        // there. So the emptying must come after the close.
        fs.FailCall(i, EIO);
        EXPECT_EQ(MessageOf<files::EInOutError>([&] { LoadFile(table, dir.File("in.tsv"), fs); }),
                  "I/O error 5");
        // The rows read before the failure keep their new texts; no amount is emptied.
        ExpectPartlyLoaded(
            table,
            Rows(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(kSteps[i].rows_written)));
        EXPECT_EQ(fs.OpenDescriptors(), 0u);
    }
}

TEST(LoadCashFlowFile, InterruptedReadIsRetried) {
    TempDir dir;
    WriteBytes(dir.File("in.tsv"), "1\t2\r\n3\t4");
    MemoryTable table = PrefilledTable();
    FaultyFileSystem fs;
    // Reads of 3 bytes split the second row, and the second read is the one interrupted. The retry
    // must neither lose nor repeat bytes, or the texts "3" and "4" would not come out whole.
    fs.LimitReads(3);
    fs.FailCall(1, EINTR, CallOf(Call::kRead));
    LoadFile(table, dir.File("in.tsv"), fs);
    ExpectLoaded(table, {{u"1", u"2"}, {u"3", u"4"}});
}

TEST(LoadCashFlowFile, UnreadableFile) {
    TempDir dir;
    WriteBytes(dir.File("u.tsv"), "1\t2\r\n");
    MemoryTable table = PrefilledTable();
    FaultyFileSystem fs;
    // O_RDONLY is 0 and cannot be matched as a flag, so an open for reading is recognised by the
    // absence of O_WRONLY and O_RDWR.
    fs.FailCall(0, EACCES, OpenWith(0, O_WRONLY | O_RDWR));
    EXPECT_EQ(MessageOf<files::EInOutError>([&] { LoadFile(table, dir.File("u.tsv"), fs); }),
              "File access denied");
    ExpectPartlyLoaded(table, {});
}

TEST(LoadCashFlowFile, UnreadableFileByItsPermissions) {
    files::testing::RunWithoutRoot([] {
        TempDir dir;
        WriteBytes(dir.File("u.tsv"), "1\t2\r\n");
        // Mode 0 takes even the owner's right to read. The file can still be removed, since that
        // depends on the folder's permissions.
        ASSERT_EQ(::chmod(dir.File("u.tsv").c_str(), 0), 0);
        MemoryTable table = PrefilledTable();
        EXPECT_EQ(MessageOf<files::EInOutError>([&] { LoadFile(table, dir.File("u.tsv")); }),
                  "File access denied");
        ExpectPartlyLoaded(table, {});
    });
}

}  // namespace
}  // namespace korveline::table
