#include "table/repeat_fill.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "numtext/int_parse.h"
#include "numtext/real_parse.h"
#include "numtext/real_text.h"

namespace korveline::table {

static_assert(std::numeric_limits<long double>::digits == 64,
              "Repeat forms its sums with a 64-bit significand");

void RepeatFill(CellTable& table, std::u16string_view count_text,
                const numtext::TFormatSettings& fs) {
    const int selected = table.Selected();
    const int rows = table.RowCount();
    if (selected < 0 || selected >= rows) {
        return;
    }
    const std::optional<std::int32_t> count = numtext::ParseInt(count_text);
    if (!count) {
        return;
    }
    std::u16string text;
    table.ReadCell(kColTime, selected, text);  // raw: a leading NUL makes it no number
    const std::optional<double> first_time = numtext::ParseReal(text, fs);
    if (!first_time) {
        return;
    }
    std::u16string amount;
    table.ReadCell(kColAmount, selected, amount);

    // 64-bit bounds: selected + count - 1 overflows 32 bits for a count near INT32_MAX.
    const std::int64_t last =
        std::min<std::int64_t>(std::int64_t{selected} + *count - 1, std::int64_t{rows} - 1);
    double time = *first_time;
    for (std::int64_t row = std::int64_t{selected} + 1; row <= last; ++row) {
        // Successive sums, each formed with a 64-bit significand and stored as a double, as
        // the program's arithmetic runs: rounding straight to double can differ in the last
        // bit, which the 15-digit text shows (4.996003610813205e-15 + 1 would read
        // 1.00000000000001).
        time = static_cast<double>(static_cast<long double>(time) + 1.0L);
        const int r = static_cast<int>(row);
        table.SetCell(kColTime, r, numtext::GeneralText(static_cast<long double>(time), fs));
        table.SetCell(kColAmount, r, amount);
    }
}

}  // namespace korveline::table
