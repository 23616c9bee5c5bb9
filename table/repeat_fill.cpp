#include "table/repeat_fill.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "numtext/int_parse.h"
#include "numtext/real_parse.h"
#include "numtext/real_text.h"

namespace korveline::table {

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
        // Successive sums, each rounded to double, as the table's times are stored.
        time = time + 1.0;
        const int r = static_cast<int>(row);
        table.SetCell(kColTime, r, numtext::GeneralText(static_cast<long double>(time), fs));
        table.SetCell(kColAmount, r, amount);
    }
}

}  // namespace korveline::table
