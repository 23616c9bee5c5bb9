/*
 * Wraps the results log and the grid in callbacks that the calculations can call.
 */
#include "app/command_output.h"

#include "app/memo_lines.h"
#include "app/message_box.h"
#include "app/string_grid.h"

namespace korveline::app {

calc::MessageOut CommandOutput::Messages() const {
    // Captured by reference without this object, so the callback depends on the grid's lifetime
    // only.
    StringGrid& grid = grid_;
    return {ShowMessage, [&grid](const calc::CellPlace& place) {
                ShowMessage(place.message);
                grid.SelectCell(place.col, place.row);
            }};
}

calc::AddLineFn CommandOutput::Lines() const {
    MemoLines& log = log_;
    return [&log](std::u16string_view line) { log.Add(line); };
}

}  // namespace korveline::app
