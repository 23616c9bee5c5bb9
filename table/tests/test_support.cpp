/*
 * Builds cell texts and fills whole tables for tests, through the CellTable interface.
 */
#include "test_support.h"

namespace korveline::table::testing {

std::u16string U16(std::string_view ascii) {
    std::u16string text;
    for (const char c : ascii) {
        // Where char is signed, byte 0xE9 would become 0xFFE9 without the inner cast.
        text += static_cast<char16_t>(static_cast<unsigned char>(c));
    }
    return text;
}

void FillTable(CellTable& table, const std::function<std::u16string(int)>& time,
               const std::function<std::u16string(int)>& amount) {
    for (int row = 0; row < table.RowCount(); ++row) {
        table.SetCell(kColTime, row, time(row));
        table.SetCell(kColAmount, row, amount(row));
    }
}

}  // namespace korveline::table::testing
