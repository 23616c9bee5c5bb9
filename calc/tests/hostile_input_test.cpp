// Huge and hostile input through the commands a user can run on it: Save, Load, Present
// Value, Rate of Return and Repeat. No case here measures time; the speed and peak memory
// of the largest loads are measured in bench/huge_input_bench.cpp.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <system_error>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "calc/commands.h"
#include "calc/present_value.h"
#include "calc/tests/calc_test_util.h"
#include "files/file_error.h"
#include "files/testing/load_only_file_system.h"
#include "numtext/fp_env.h"
#include "numtext/utf.h"
#include "table/cash_flow_file.h"
#include "table/memory_table.h"
#include "table/repeat_fill.h"
#include "table/table_ops.h"
#include "testing/example_settings.h"

namespace korveline::calc {
namespace {

using namespace std::literals;
using korveline::testing::EnUsSettings;
using table::kColAmount;
using table::kColTime;
using table::MemoryTable;

namespace fs = std::filesystem;

constexpr std::size_t kMegabyte = std::size_t{1} << 20;

// ---------------------------------------------------------------------------------------
// Helpers

// A folder of this test's own under the system's temporary folder, removed with all it
// holds.
class TempFolder {
public:
    TempFolder() {
        std::string name = (fs::temp_directory_path() / "korveline-hostile-XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr) {
            ADD_FAILURE() << "cannot make a folder from " << name;
        }
        path_ = name;
    }

    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }

    std::string File(std::string_view name) const { return (path_ / name).string(); }

    std::vector<std::string> List() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(path_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    fs::path path_;
};

void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::u16string Ascii(std::string_view text) {
    return std::u16string(text.begin(), text.end());
}

std::u16string Decimal(std::uint64_t value) {
    return Ascii(std::to_string(value));
}

// Row r holds "t<r>" and "a<r>": a load shows which rows it wrote.
MemoryTable Prefilled() {
    MemoryTable table;
    for (int row = 0; row < table.RowCount(); ++row) {
        const std::u16string number = Decimal(static_cast<std::uint64_t>(row));
        table.SetCell(kColTime, row, u"t" + number);
        table.SetCell(kColAmount, row, u"a" + number);
    }
    return table;
}

using Snapshot = std::vector<std::array<std::u16string, 2>>;

Snapshot Snap(const table::CellTable& table) {
    Snapshot rows(static_cast<std::size_t>(table.RowCount()));
    for (int row = 0; row < table.RowCount(); ++row) {
        rows[static_cast<std::size_t>(row)] = {table.Cells(kColTime, row),
                                               table.Cells(kColAmount, row)};
    }
    return rows;
}

std::vector<std::u16string> Load(table::CellTable& table, const std::string& path) {
    std::vector<std::u16string> messages;
    table::LoadCashFlowFile(table, numtext::FromUtf8(path),
                            [&](std::u16string_view text) { messages.emplace_back(text); });
    return messages;
}

void Save(const table::CellTable& table, const std::string& path) {
    table::SaveCashFlowFile(table, numtext::FromUtf8(path));
}

// Megabyte texts are compared without printing them: a failure names the sizes and the
// first unit that differs.
::testing::AssertionResult SameText(std::u16string_view actual, std::u16string_view expected) {
    if (actual == expected) {
        return ::testing::AssertionSuccess();
    }
    const auto differ =
        std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    return ::testing::AssertionFailure()
           << "texts of " << actual.size() << " and " << expected.size()
           << " units differ first at unit " << (differ.first - actual.begin());
}

// What one command left behind. A floating-point fault ends the command and is recorded;
// any other exception leaves the call and fails the test.
struct Outcome {
    std::vector<std::u16string> messages;
    std::vector<std::u16string> lines;
    bool fault = false;
};

using CommandFn = void (*)(const table::CellTable&, const numtext::TFormatSettings&,
                           const MessageOut&, const AddLineFn&);

struct Command {
    const char* name;
    CommandFn run;
    std::size_t lines;  // the lines of a run that meets no bad cell and no fault
};

constexpr Command kCommands[] = {
    {"Present Value", PresentValueTable, 31},
    {"Rate of Return", RateOfReturn, 1},
};

Outcome RunCommand(const Command& command, const table::CellTable& table) {
    Outcome outcome;
    try {
        command.run(
            table, EnUsSettings(),
            [&](std::u16string_view text) { outcome.messages.emplace_back(text); },
            [&](std::u16string_view line) { outcome.lines.emplace_back(line); });
    } catch (const numtext::EMathError&) {
        outcome.fault = true;
    }
    return outcome;
}

std::u16string BadCellMessage(int col, std::u16string_view raw, int row) {
    return (col == kColTime ? u"time value "s : u"amount "s) + std::u16string(raw) + u" in row "
           + Decimal(static_cast<std::uint64_t>(row)) + u" is no good.";
}

// ---------------------------------------------------------------------------------------
// Every control character, DEL, a lone surrogate and U+FFFF in a cell

// The units under test, each placed before and after the digits of "12": a parse that took
// one of them for a blank would read the number.
std::vector<char16_t> HostileUnits() {
    std::vector<char16_t> units;
    for (char16_t unit = 0; unit < 0x20; ++unit) {
        units.push_back(unit);
    }
    units.insert(units.end(), {u'\x7F', u'\xD800', u'\xFFFF'});
    return units;
}

std::u16string Around(char16_t unit) {
    return std::u16string{unit, u'1', u'2', unit};
}

// The breaking units Load splits at, with the name Save's refusal gives them.
struct BreakingUnit {
    char16_t unit;
    const char* name;
};

constexpr BreakingUnit kBreakingUnits[] = {
    {u'\t', "a tab"},
    {u'\n', "a line feed"},
    {u'\r', "a carriage return"},
    {u'\x1A', "a Ctrl-Z character"},
};

// The name of a breaking unit; nullptr for any other unit.
const char* BreakingName(char16_t unit) {
    for (const BreakingUnit& breaking : kBreakingUnits) {
        if (breaking.unit == unit) {
            return breaking.name;
        }
    }
    return nullptr;
}

// The file bytes of Around(unit) as Save writes them: a leading NUL dropped, a lone
// surrogate written as "?", U+FFFF in three bytes, every other unit as its one byte.
std::string SavedBytes(char16_t unit) {
    const std::string bytes = unit == u'\xD800'   ? "?"s
                              : unit == u'\xFFFF' ? "\xEF\xBF\xBF"s
                                                  : std::string(1, static_cast<char>(unit));
    return (unit == 0 ? ""s : bytes) + "12" + bytes;
}

// The cell text that comes back when that file is loaded.
std::u16string LoadedText(char16_t unit) {
    if (unit == u'\xD800') {
        return u"?12?";
    }
    std::u16string text = Around(unit);
    return unit == 0 ? text.substr(1) : text;
}

constexpr int kHostileRow = 3;
constexpr int kColumns[] = {kColTime, kColAmount};

const char* ColumnName(int col) {
    return col == kColTime ? "time" : "amount";
}

// The unit and the column a cell test is about, for its trace: "U+1A in the time".
std::string HostileCellName(char16_t unit, int col) {
    std::ostringstream name;
    name << "U+" << std::hex << std::uppercase << static_cast<unsigned>(unit) << " in the "
         << ColumnName(col);
    return name.str();
}

// Row 0 holds (0, -100); row kHostileRow holds Around(unit) in `col` and `other` in the
// other column; every other row as Clear Table leaves it.
MemoryTable HostileTable(char16_t unit, int col, std::u16string_view other) {
    MemoryTable table;
    table::ClearTable(table);
    table.SetCell(kColAmount, 0, u"-100");
    table.SetCell(col, kHostileRow, Around(unit));
    table.SetCell(1 - col, kHostileRow, other);
    return table;
}

TEST(HostileInput, ControlCharactersThroughSaveAndLoad) {
    const std::string kOld = "old\t1\t\r\n";
    for (const char16_t unit : HostileUnits()) {
        for (const int col : kColumns) {
            SCOPED_TRACE(HostileCellName(unit, col));
            TempFolder folder;
            const std::string path = folder.File("cash.tsv");
            WriteFile(path, kOld);
            const MemoryTable table = HostileTable(unit, col, u"3");

            if (const char* breaking = BreakingName(unit)) {
                const std::string message = "Cannot save: the "s + ColumnName(col)
                                            + " in row 3 holds " + breaking
                                            + ", which the file cannot keep. Nothing was written.";
                try {
                    Save(table, path);
                    ADD_FAILURE() << "Save took a cell it cannot keep";
                } catch (const table::ESaveRefused& refused) {
                    EXPECT_EQ(refused.what(), message);
                }
                EXPECT_EQ(ReadFile(path), kOld);
                EXPECT_EQ(folder.List(), std::vector<std::string>{"cash.tsv"});
                continue;
            }

            Save(table, path);
            const std::string hostile = SavedBytes(unit);
            const std::string line =
                col == kColTime ? hostile + "\t3\t\r\n" : "3\t" + hostile + "\t\r\n";
            EXPECT_EQ(ReadFile(path), "0\t-100\t\r\n" + line);
            EXPECT_EQ(folder.List(), std::vector<std::string>{"cash.tsv"});

            MemoryTable loaded = Prefilled();
            EXPECT_EQ(Load(loaded, path), std::vector<std::u16string>{});
            Snapshot expected = Snap(Prefilled());
            for (auto& row : expected) {
                row[kColAmount].clear();
            }
            expected[0] = {u"0", u"-100"};
            expected[1] = {u"3", u"3"};
            expected[1][static_cast<std::size_t>(col)] = LoadedText(unit);
            EXPECT_EQ(Snap(loaded), expected);
        }
    }
}

// A NUL ends the text the parse reads, so Around(NUL), cleaned to "12" and a NUL, reads as
// 12; every other unit makes its cell no number.
TEST(HostileInput, ControlCharactersThroughTheCalculations) {
    for (const char16_t unit : HostileUnits()) {
        for (const int col : kColumns) {
            const MemoryTable table = HostileTable(unit, col, col == kColTime ? u"110" : u"1");
            for (const Command& command : kCommands) {
                SCOPED_TRACE(std::string(command.name) + ", " + HostileCellName(unit, col));
                const Outcome outcome = RunCommand(command, table);
                EXPECT_FALSE(outcome.fault);
                if (unit == 0) {
                    EXPECT_EQ(outcome.messages, std::vector<std::u16string>{});
                    EXPECT_EQ(outcome.lines.size(), command.lines);
                } else {
                    EXPECT_EQ(outcome.messages, std::vector<std::u16string>{BadCellMessage(
                                                    col, Around(unit), kHostileRow)});
                    EXPECT_EQ(outcome.lines, std::vector<std::u16string>{});
                }
            }
        }
    }
}

// Repeat parses the time raw, without CleanCell: Around(unit) is no number for any unit
// (a leading NUL leaves nothing to read), so it stops; the amount is copied unchanged.
TEST(HostileInput, ControlCharactersThroughRepeat) {
    for (const char16_t unit : HostileUnits()) {
        for (const int col : kColumns) {
            SCOPED_TRACE(HostileCellName(unit, col));
            MemoryTable table;
            table::ClearTable(table);
            table.SetCell(col, 97, Around(unit));
            table.SetCell(1 - col, 97, u"5");
            table.SetSelected(97);
            Snapshot expected = Snap(table);
            if (col == kColAmount) {
                expected[98] = {u"6", Around(unit)};
                expected[99] = {u"7", Around(unit)};
            }
            table::RepeatFill(table, u"10", EnUsSettings());
            EXPECT_EQ(Snap(table), expected);
        }
    }
}

// ---------------------------------------------------------------------------------------
// Cells of a megabyte

// Units drawn from a fixed seed, none of them a breaking unit or a surrogate, so that the
// text saves and loads back as it is; it starts with a letter, so it is never a number.
std::u16string MegabyteOfJunk() {
    std::mt19937 random(7);
    std::u16string text(u"j");
    while (text.size() < kMegabyte) {
        const auto unit = static_cast<char16_t>(random() & 0xFFFF);
        if ((unit < 0xD800 || unit > 0xDFFF) && BreakingName(unit) == nullptr) {
            text.push_back(unit);
        }
    }
    return text;
}

struct MegabyteCase {
    const char* label;
    std::u16string text;
    std::optional<double> value;    // the parse's answer; nothing: not a number
    std::u16string_view next_time;  // the time Repeat writes below it; empty: it stops
};

std::vector<MegabyteCase> MegabyteCases() {
    const std::u16string zeros(kMegabyte, u'0');
    const std::u16string blanks(kMegabyte / 2, u' ');
    return {
        {"1 after a megabyte of zeros", zeros + u"1", 1.0, u"2"},
        {"1 before a megabyte of zeros: beyond the range", u"1" + zeros, std::nullopt, u""},
        {"a megabyte of threes after the point", u"0." + std::u16string(kMegabyte, u'3'), 1.0 / 3.0,
         u"1.33333333333333"},
        // 2^53 + 1 lies halfway between two doubles: the digit a megabyte after the point
        // decides the rounding.
        {"just above a halfway point", u"9007199254740993." + zeros + u"1", 9007199254740994.0,
         u"9.007199254741E15"},
        {"exactly a halfway point", u"9007199254740993." + zeros, 9007199254740992.0,
         u"9.00719925474099E15"},
        {"1 a megabyte after the point", u"0." + zeros + u"1", 0.0, u"1"},
        {"exponent after a megabyte of zeros", u"1E" + zeros + u"300", 1e300, u"1E300"},
        {"5 amid a megabyte of blanks", blanks + u"5" + blanks, 5.0, u"6"},
        {"a megabyte of blanks", blanks + blanks, std::nullopt, u""},
        {"a megabyte of junk", MegabyteOfJunk(), std::nullopt, u""},
    };
}

TEST(HostileInput, MegabyteCellsThroughPresentValue) {
    for (const MegabyteCase& c : MegabyteCases()) {
        for (const int col : kColumns) {
            SCOPED_TRACE(::testing::Message() << c.label << " in the " << ColumnName(col));
            MemoryTable table;
            table.SetCell(col, 0, c.text);
            table.SetCell(1 - col, 0, col == kColTime ? u"7" : u"0");
            std::vector<std::u16string> messages;
            // At growth factor 1 every term is its amount, whatever the time.
            const std::optional<double> pv =
                PresentValue(table, 1.0, EnUsSettings(),
                             [&](std::u16string_view text) { messages.emplace_back(text); });
            if (!c.value) {
                EXPECT_FALSE(pv.has_value());
                ASSERT_EQ(messages.size(), 1u);
                EXPECT_TRUE(SameText(messages[0], BadCellMessage(col, c.text, 0)));
                continue;
            }
            EXPECT_EQ(pv, col == kColTime ? 7.0 : *c.value);
            EXPECT_EQ(messages.size(), 0u);
        }
    }
}

TEST(HostileInput, MegabyteCellsThroughSaveLoadAndRepeat) {
    for (const MegabyteCase& c : MegabyteCases()) {
        SCOPED_TRACE(c.label);
        TempFolder folder;
        const std::string path = folder.File("big.tsv");
        MemoryTable table;
        table.SetCell(kColTime, 0, c.text);
        table.SetCell(kColAmount, 0, c.text);
        table.SetCell(kColTime, 1, u"1");
        table.SetCell(kColAmount, 1, u"2");
        Save(table, path);
        EXPECT_EQ(fs::file_size(path), 2 * numtext::ToUtf8(c.text).size() + 4 + 6);

        MemoryTable loaded = Prefilled();
        EXPECT_EQ(Load(loaded, path), std::vector<std::u16string>{});
        EXPECT_TRUE(SameText(loaded.Cells(kColTime, 0), c.text));
        EXPECT_TRUE(SameText(loaded.Cells(kColAmount, 0), c.text));
        EXPECT_EQ(loaded.Cells(kColTime, 1), u"1");
        EXPECT_EQ(loaded.Cells(kColAmount, 1), u"2");
        EXPECT_EQ(loaded.Cells(kColTime, 2), u"t2");
        EXPECT_EQ(loaded.Cells(kColAmount, 2), u"");

        // Row 98 selected with the largest count: only row 99 can be written.
        MemoryTable repeated;
        table::ClearTable(repeated);
        repeated.SetCell(kColTime, 98, c.text);
        repeated.SetCell(kColAmount, 98, c.text);
        repeated.SetSelected(98);
        table::RepeatFill(repeated, u"2147483647", EnUsSettings());
        if (c.next_time.empty()) {
            EXPECT_EQ(repeated.Cells(kColTime, 99), u"99");
            EXPECT_EQ(repeated.Cells(kColAmount, 99), u"");
        } else {
            EXPECT_EQ(repeated.Cells(kColTime, 99), c.next_time);
            EXPECT_TRUE(SameText(repeated.Cells(kColAmount, 99), c.text));
        }
        EXPECT_TRUE(SameText(repeated.Cells(kColTime, 98), c.text));
    }
}

// ---------------------------------------------------------------------------------------
// One kept line of 64 MB

TEST(HostileInput, LineOf64MegabytesLoadsIntoRowZero) {
    // "€", sevens, then an emoji: 3 + n + 4 bytes of time, 1 + n + 2 UTF-16 units.
    constexpr std::size_t kTimeBytes = 64 * kMegabyte;
    constexpr std::size_t kSevens = kTimeBytes - 7;
    TempFolder folder;
    const std::string path = folder.File("long.tsv");
    {
        std::ofstream out(path, std::ios::binary);
        out << "\xE2\x82\xAC";
        const std::string chunk(kMegabyte, '7');
        for (std::size_t left = kSevens; left > 0; left -= std::min(left, chunk.size())) {
            out.write(chunk.data(), static_cast<std::streamsize>(std::min(left, chunk.size())));
        }
        out << "\xF0\x9F\x98\x80\t-5\t\r\n1\t2\t\r\n";
        ASSERT_TRUE(out.good());
    }
    ASSERT_EQ(fs::file_size(path), kTimeBytes + 6 + 6);

    MemoryTable table = Prefilled();
    EXPECT_EQ(Load(table, path), std::vector<std::u16string>{});
    {
        std::u16string time;
        table.ReadCell(kColTime, 0, time);
        ASSERT_EQ(time.size(), kSevens + 3);
        EXPECT_EQ(time.front(), u'\u20AC');
        EXPECT_EQ(time.find_first_not_of(u'7', 1), kSevens + 1);
        EXPECT_EQ(time.substr(kSevens + 1), u"\U0001F600");
    }
    EXPECT_EQ(table.Cells(kColAmount, 0), u"-5");
    EXPECT_EQ(table.Cells(kColTime, 1), u"1");
    EXPECT_EQ(table.Cells(kColAmount, 1), u"2");
    EXPECT_EQ(table.Cells(kColTime, 2), u"t2");
    EXPECT_EQ(table.Cells(kColAmount, 2), u"");
}

// ---------------------------------------------------------------------------------------
// Binary garbage

// The lines of a file by the reading rules, written out once more, plainly, for comparison:
// the time and amount bytes of the first `keep` lines and the number of lines.
struct FileLines {
    std::vector<std::array<std::string, 2>> kept;
    std::uint64_t count = 0;
};

FileLines SplitLines(std::string_view bytes, std::size_t keep) {
    FileLines lines;
    std::array<std::string, 2> fields;
    std::size_t field = 0;
    bool started = false;
    const auto end_line = [&] {
        if (lines.kept.size() < keep) {
            lines.kept.push_back(fields);
        }
        ++lines.count;
        fields = {};
        field = 0;
        started = false;
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (!started && c == '\x1A') {
            return lines;  // a Ctrl-Z at a line start ends the input
        }
        started = true;
        if (c == '\n' || c == '\x1A') {
            end_line();
        } else if (c == '\r') {
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++i;
                end_line();
            }  // a CR alone is dropped
        } else if (c == '\t') {
            field = std::min<std::size_t>(field + 1, 2);
        } else if (field < 2) {
            fields[field] += c;
        }
    }
    if (started) {
        end_line();
    }
    return lines;
}

std::u16string LeftOutMessage(std::uint64_t lines) {
    const std::uint64_t left_out = lines - 100;
    return u"The file has " + Decimal(lines) + u" lines; the table holds 100 rows, so the last "
           + (left_out == 1 ? u"line was not loaded."s
                            : Decimal(left_out) + u" lines were not loaded.");
}

// Garbage that often forms numbers, so that the calculations get past the parse and meet
// huge, tiny, negative and fractional times and amounts: cell-like tokens, some of them no
// number, each followed by a token that may end the field or the line.
constexpr std::string_view kCellTokens[] = {
    "0",     "1",     "7",          "-1", "0.5", "-0.5",   "1E300", "-1E308", "1E-300",
    "99999", "-3000", "2147483648", "",   " 5 ", "1\0x"sv, "x",     "\xFF",
};
constexpr std::string_view kEndTokens[] = {"\t", "\t", "\t", "\n", "\n", "\r\n", "\r", "\x1A"};

enum class Garbage { kRandomBytes, kNumberTokens };

std::string MakeGarbage(Garbage kind, std::uint32_t seed, std::size_t size) {
    // The engine's output sequence is fixed by the standard; its words are used directly,
    // as distributions differ between libraries.
    std::mt19937 random(seed);
    std::string bytes;
    while (bytes.size() < size) {
        if (kind == Garbage::kRandomBytes) {
            bytes += static_cast<char>(random() & 0xFF);
        } else {
            bytes += kCellTokens[random() % std::size(kCellTokens)];
            bytes += kEndTokens[random() % std::size(kEndTokens)];
        }
    }
    return bytes;
}

TEST(HostileInput, BinaryGarbageLoadsAndRuns) {
    struct Case {
        Garbage kind;
        std::uint32_t seed;
        std::size_t size;
    };

    static constexpr Case kCases[] = {
        {Garbage::kRandomBytes, 1, 65536}, {Garbage::kRandomBytes, 2, 65536},
        {Garbage::kRandomBytes, 3, 65536}, {Garbage::kRandomBytes, 7, 200},
        {Garbage::kNumberTokens, 1, 4096}, {Garbage::kNumberTokens, 4, 4096},
        {Garbage::kNumberTokens, 8, 4096}, {Garbage::kNumberTokens, 11, 120},
        {Garbage::kNumberTokens, 7, 60},   {Garbage::kNumberTokens, 8, 60},
    };
    // Which ends the runs met, over all files: the seeds must keep reaching each of them.
    bool left_lines_out = false;
    bool fewer_lines_than_rows = false;
    bool bad_cell = false;
    bool fault = false;
    bool full_run = false;
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::Message() << (c.kind == Garbage::kRandomBytes ? "bytes" : "tokens")
                                          << ", seed " << c.seed << ", " << c.size << " bytes");
        TempFolder folder;
        const std::string path = folder.File("garbage.tsv");
        const std::string bytes = MakeGarbage(c.kind, c.seed, c.size);
        WriteFile(path, bytes);

        MemoryTable table = Prefilled();
        const std::vector<std::u16string> messages = Load(table, path);

        const FileLines lines = SplitLines(bytes, 100);
        left_lines_out |= lines.count > 100;
        fewer_lines_than_rows |= lines.count < 100;
        EXPECT_EQ(messages, lines.count > 100
                                ? std::vector<std::u16string>{LeftOutMessage(lines.count)}
                                : std::vector<std::u16string>{});
        Snapshot expected = Snap(Prefilled());
        for (std::size_t row = 0; row < expected.size(); ++row) {
            if (row < lines.kept.size()) {
                expected[row] = {numtext::FromUtf8(lines.kept[row][0]),
                                 numtext::FromUtf8(lines.kept[row][1])};
            } else {
                expected[row][kColAmount].clear();
            }
        }
        const Snapshot loaded = Snap(table);
        EXPECT_EQ(loaded, expected);
        for (const auto& row : loaded) {
            for (const std::u16string& cell : row) {
                EXPECT_EQ(cell.find_first_of(u"\t\r\n\x1A"), std::u16string::npos);
            }
        }
        // A loaded table holds nothing Save must refuse.
        EXPECT_NO_THROW(Save(table, folder.File("saved.tsv")));

        for (const Command& command : kCommands) {
            SCOPED_TRACE(command.name);
            const Outcome outcome = RunCommand(command, table);
            bad_cell |= !outcome.messages.empty();
            // A fault ends the command before an infinite or undefined value is written.
            for (const std::u16string& line : outcome.lines) {
                EXPECT_EQ(line.find(u"INF"), std::u16string::npos) << numtext::ToUtf8(line);
                EXPECT_EQ(line.find(u"NAN"), std::u16string::npos) << numtext::ToUtf8(line);
            }
            fault |= outcome.fault;
            full_run |= !outcome.fault && outcome.messages.empty();
            if (outcome.messages.empty()) {
                // A fault ends the command after the lines it already added.
                if (outcome.fault) {
                    EXPECT_LT(outcome.lines.size(), command.lines);
                } else {
                    EXPECT_EQ(outcome.lines.size(), command.lines);
                }
                continue;
            }
            // A bad cell: one message, for a complete row, and neither a line nor a fault.
            ASSERT_EQ(outcome.messages.size(), 1u);
            EXPECT_FALSE(outcome.fault);
            EXPECT_EQ(outcome.lines, std::vector<std::u16string>{});
            const auto names_a_row = [&](int row) {
                return table::IsCompleteRow(table, row)
                       && (outcome.messages[0]
                               == BadCellMessage(kColTime, table.Cells(kColTime, row), row)
                           || outcome.messages[0]
                                  == BadCellMessage(kColAmount, table.Cells(kColAmount, row), row));
            };
            int row = 0;
            while (row < table.RowCount() && !names_a_row(row)) {
                ++row;
            }
            EXPECT_LT(row, table.RowCount()) << "the message names no bad cell";
        }
    }
    EXPECT_TRUE(left_lines_out && fewer_lines_than_rows && bad_cell && fault && full_run)
        << "the seeds no longer reach every end: left out " << left_lines_out << ", fewer lines "
        << fewer_lines_than_rows << ", bad cell " << bad_cell << ", fault " << fault
        << ", full run " << full_run;
}

// ---------------------------------------------------------------------------------------
// Sources that are no file

// A descriptor of the given kind that gives NUL bytes, as /dev/zero does, up to a bound
// (so that reading it all ends here), and counts what is done with it.
class EndlessSource final : public files::testing::LoadOnlyFileSystem {
public:
    explicit EndlessSource(mode_t kind) : kind_(kind) {}

    int Open(const char*, int, mode_t) override {
        ++opened_;
        return kFd;
    }

    ssize_t Read(int, void* buffer, std::size_t size) override {
        if (reads_ == kMaxReads) {
            return 0;
        }
        ++reads_;
        std::fill_n(static_cast<char*>(buffer), size, '\0');
        return static_cast<ssize_t>(size);
    }

    int Fstat(int, struct stat* st) override {
        *st = {};
        st->st_mode = kind_ | 0666;
        return 0;
    }

    int Close(int) override {
        ++closed_;
        return 0;
    }

    int Stat(const char*, struct stat* st) override { return Fstat(kFd, st); }

    int Opened() const { return opened_; }

    int Closed() const { return closed_; }

private:
    static constexpr int kFd = 1000;
    static constexpr int kMaxReads = 4;

    mode_t kind_;
    int reads_ = 0;
    int opened_ = 0;
    int closed_ = 0;
};

// A character device such as /dev/zero never ends, and a named pipe blocks until a writer
// comes: chosen in the Load dialog, either would hang the window or fill the memory with
// one endless line. Load refuses them, as it refuses a folder, and leaves the table as it
// was.
TEST(HostileInput, LoadRefusesADeviceOrAPipe) {
    struct Case {
        const char* label;
        mode_t kind;
    };

    static constexpr Case kCases[] = {
        {"character device", S_IFCHR},
        {"named pipe", S_IFIFO},
        {"socket", S_IFSOCK},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.label);
        MemoryTable table = Prefilled();
        EndlessSource source(c.kind);
        std::string error = "<no error>";
        try {
            table::LoadCashFlowFile(table, u"/dev/source", {}, source);
        } catch (const files::EInOutError& refused) {
            error = refused.what();
        }
        EXPECT_EQ(error, "File access denied");
        // Compared without printing: a wrongly loaded table holds a line of NULs.
        EXPECT_TRUE(Snap(table) == Snap(Prefilled())) << "the table changed";
        EXPECT_EQ(source.Closed(), source.Opened());
    }
}

// ---------------------------------------------------------------------------------------
// The largest counts and the last rows

TEST(HostileInput, RepeatAtTheLastRowsWithTheLargestCounts) {
    struct Case {
        int selected;
        std::u16string_view count;
        bool writes_last_row;  // row 99 gets time 99.5 and row 98's amount
    };

    static constexpr Case kCases[] = {
        {99, u"2147483647", false}, {99, u"-2147483648", false}, {99, u" +2147483647", false},
        {98, u"2147483647", true},  {98, u"-2147483648", false}, {98, u"$7FFFFFFF", true},
        {98, u"0x7fffffff", true},  {98, u"$80000000", false},   {98, u"-$80000000", false},
        {98, u"-$7FFFFFFF", false}, {98, u"-$FFFFFFFE", true},   {98, u"2", true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::Message()
                     << "row " << c.selected << ", count \"" << numtext::ToUtf8(c.count) << "\"");
        MemoryTable table;
        table::ClearTable(table);
        table.SetCell(kColTime, 97, u"97.5");
        table.SetCell(kColAmount, 97, u"x");
        table.SetCell(kColTime, 98, u"98.5");
        table.SetCell(kColAmount, 98, u"y");
        table.SetCell(kColAmount, 99, u"z");
        table.SetSelected(c.selected);
        Snapshot expected = Snap(table);
        if (c.writes_last_row) {
            expected[99] = {u"99.5", u"y"};
        }
        table::RepeatFill(table, c.count, EnUsSettings());
        EXPECT_EQ(Snap(table), expected);
        EXPECT_EQ(table.Selected(), c.selected);
    }
}

}  // namespace
}  // namespace korveline::calc
