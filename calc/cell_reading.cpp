#include "calc/cell_reading.h"

#include "numtext/real_parse.h"
#include "table/table_ops.h"

namespace korveline::calc {

bool ReadsAsNumber(std::u16string_view text, const numtext::TFormatSettings& fs) {
    if (text.empty() || text.size() > kLongestNumberRead) {
        return false;
    }
    // A date in a time cell (ISO YYYY-MM-DD, or the locale's short date) is shown as a
    // number is, once numtext parses dates: its test joins the number's here.
    return numtext::ParseReal(table::CleanCellView(text), fs).has_value();
}

}  // namespace korveline::calc
