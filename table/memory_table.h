#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "table/cell_table.h"

namespace korveline::table {

/// The cash-flow table in memory, for the tests and the batch program: `kRows` rows of
/// empty cells, row 0 selected.
class MemoryTable final : public CellTable {
public:
    static constexpr int kRows = 100;

    MemoryTable();

    int RowCount() const override { return kRows; }

    void ReadCell(int col, int row, std::u16string& out) const override;
    void SetCell(int col, int row, std::u16string_view text) override;

    int Selected() const override { return selected_; }

    /// Moves the selection as the grid does: below 0 becomes 0, beyond the last row the
    /// last row.
    void SetSelected(int row);

private:
    std::vector<std::array<std::u16string, 2>> rows_;
    int selected_ = 0;
};

}  // namespace korveline::table
