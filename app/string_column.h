#pragma once

#include <string_view>

#include <QObject>

namespace korveline::app {

class StringGrid;

/// A text column of a StringGrid: appended to the grid's columns when made, with its
/// header text and width. Owned by the grid.
class StringColumn : public QObject {
public:
    StringColumn(StringGrid* grid, std::u16string_view header, int width);

    /// The column's index in the grid: 0 for the first column made.
    int Index() const { return index_; }

private:
    int index_;
};

}  // namespace korveline::app
