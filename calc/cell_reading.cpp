/*
 * Decides whether a cell's text reads as a number or a date, keeping no state between calls.
 */
#include "calc/cell_reading.h"

#include "numtext/date_parse.h"
#include "numtext/real_parse.h"
#include "table/table_ops.h"

namespace korveline::calc {

bool ReadsAsNumber(std::u16string_view text, const numtext::TFormatSettings& fs) {
    // The length is tested before any cleaning or parsing, so an overlong cell costs neither.
    if (text.empty() || text.size() > kLongestNumberRead) {
        return false;
    }
    const std::u16string_view cell = table::CleanCellView(text);
    return numtext::ParseReal(cell, fs).has_value() || numtext::ParseDate(cell, fs).has_value();
}

}  // namespace korveline::calc
