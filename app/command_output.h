#pragma once

#include <string_view>

#include "calc/cash_flows.h"
#include "calc/commands.h"

namespace korveline::app {

class MemoLines;
class StringGrid;

/// Where a command's results go: its lines to the results log, its messages to the person
/// (ShowMessage); after a bad cell's message, that cell is made current, selected and
/// scrolled into view, so the person can mend it.
class CommandOutput {
public:
    CommandOutput(MemoLines& log, StringGrid& grid) : log_(log), grid_(grid) {}

    /// The messages as the calculations give them: each shown; a bad cell's, then that cell
    /// selected. A rate typed into a dialog that is no number names no cell, and leaves the
    /// selection as it is.
    calc::MessageOut Messages() const;

    /// The lines, each appended to the results log.
    calc::AddLineFn Lines() const;

private:
    MemoLines& log_;
    StringGrid& grid_;
};

}  // namespace korveline::app
