#pragma once

#include <string_view>

#include "numtext/format_settings.h"
#include "table/cell_table.h"
#include "table/message.h"

namespace korveline::batch {

/// The plot command: draws plot::MakePlotPicture into the file `name` (a name as the
/// table's file functions hold it) in the format its ending names, and writes it by the
/// one writer of every saved file (plot::SavePictureFile, files::SaveFile): as Save writes
/// a table, with Save's checks and messages. Nothing is written after a bad cell (its
/// message) or a fault (thrown). Throws files::EInOutError for a name that Save would
/// refuse ("Invalid file name - <name>") and for a file that cannot be written, and
/// std::runtime_error with the message to show for a name without a known ending and,
/// once the name and the cells are checked, where the program draws no pictures
/// (plot::NoDrawingMessage).
void PlotCommand(const table::CellTable& table, const numtext::TFormatSettings& fs,
                 std::u16string_view name, const table::ShowMessageFn& show_message);

}  // namespace korveline::batch
