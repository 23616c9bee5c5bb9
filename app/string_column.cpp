/*
 * Appends a column to the grid, taking the column count before the append as its index.
 */
#include "app/string_column.h"

#include <QTableWidgetItem>

#include "app/qt_text.h"
#include "app/string_grid.h"

namespace korveline::app {

StringColumn::StringColumn(StringGrid* grid, std::u16string_view header, int width)
    : QObject(grid), index_(grid->columnCount()) {
    // The count grows first, because Qt ignores a header item for a column that does not exist.
    grid->setColumnCount(index_ + 1);
    grid->setHorizontalHeaderItem(index_, new QTableWidgetItem(ToQString(header)));
    grid->setColumnWidth(index_, width);
    grid->MakeFirstCellCurrent();
}

}  // namespace korveline::app
