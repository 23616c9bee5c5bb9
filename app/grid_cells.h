#pragma once

#include <string>
#include <string_view>

#include "app/string_grid.h"
#include "table/cell_table.h"

namespace korveline::app {

/// The grid as the commands see it (table::CellTable), for the length of one command.
class GridCells final : public table::CellTable {
public:
    explicit GridCells(StringGrid& grid) : grid_(grid) {}

    int RowCount() const override { return grid_.RowCount(); }

    void ReadCell(int col, int row, std::u16string& out) const override {
        grid_.ReadCell(col, row, out);
    }

    void SetCell(int col, int row, std::u16string_view text) override {
        grid_.WriteCell(col, row, text);
    }

    int Selected() const override { return grid_.Selected(); }

private:
    StringGrid& grid_;
};

}  // namespace korveline::app
