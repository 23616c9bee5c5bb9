/*
 * Runs batch commands one at a time against a single table kept in memory. Run is the entry: it
 * passes a command to RunCore, whose switch calls the table or calc function and hands it
 * callbacks for messages and result lines. A thrown std::exception comes back to Run and leaves by
 * the same ShowMessage, so MessageShown covers both ways. The table, its selected row and the
 * repeat text last from command to command, so the order of commands matters.
 */
#include "batch/session.h"

#include <exception>

#include "batch/interruption.h"
#include "batch/plot.h"
#include "calc/all_rates.h"
#include "calc/appraisal.h"
#include "calc/commands.h"
#include "calc/mirr.h"
#include "calc/pv_at.h"
#include "numtext/display_text.h"
#include "numtext/utf.h"
#include "table/cash_flow_file.h"
#include "table/cell_table.h"
#include "table/repeat_fill.h"
#include "table/table_ops.h"

namespace korveline::batch {

// Copies the settings but keeps only a reference to the output, which must outlive the session.
Session::Session(const numtext::TFormatSettings& settings, Output& output)
    : settings_(settings), output_(output) {
    // A fresh window runs Clear Table from its creation handler.
    table::ClearTable(table_);
}

// Messages reported by a callback and those made from an exception both pass here, because this
// sets the flag behind MessageShown; one sent straight to output_ would leave it false.
void Session::ShowMessage(std::u16string_view text) {
    message_shown_ = true;
    output_.ShowMessage(text);
}

void Session::Run(const Command& command) {
    // The top-level error display: an error ends the command, what it did stays done,
    // and the next command runs.
    try {
        RunCore(command);
    } catch (const std::exception& error) {
        ShowMessage(numtext::DisplayText(numtext::FromUtf8(error.what())));
    }
}

void Session::RunCore(const Command& command) {
    const table::ShowMessageFn show_message = [this](std::u16string_view text) {
        ShowMessage(text);
    };
    const calc::AddLineFn add_line = [this](std::u16string_view line) { output_.AddLine(line); };
    switch (command.kind) {
        case CommandKind::kLoad:
            table::LoadCashFlowFile(table_, command.file_name, show_message);
            break;
        case CommandKind::kLoadStandardInput:
            table::LoadCashFlowFd(table_, table::kStandardInputFd, show_message);
            break;
        case CommandKind::kSave:
            RunUninterrupted([&] { table::SaveCashFlowFile(table_, command.file_name); });
            break;
        case CommandKind::kPresentValue:
            calc::PresentValueTable(table_, settings_, show_message, add_line);
            break;
        case CommandKind::kRateOfReturn:
            calc::RateOfReturn(table_, settings_, show_message, add_line);
            break;
        case CommandKind::kPresentValueAt:
            calc::PresentValueAtRate(table_, command.text, settings_, show_message, add_line);
            break;
        case CommandKind::kAppraise:
            calc::AppraisalAtRate(table_, command.text, settings_, show_message, add_line);
            break;
        case CommandKind::kModifiedRate:
            calc::ModifiedRateOfReturn(table_, command.text, command.text2, settings_, show_message,
                                       add_line);
            break;
        case CommandKind::kRates:
            calc::AllRatesCommand(table_, settings_, show_message, add_line);
            break;
        case CommandKind::kPlot:
            PlotCommand(table_, settings_, command.file_name, show_message);
            break;
        case CommandKind::kClearMemo:
            output_.ClearLog();
            break;
        case CommandKind::kClearTable:
            table::ClearTable(table_);
            break;
        case CommandKind::kSelect:
            table_.SetSelected(command.row);
            break;
        case CommandKind::kCount:
            // Kept as typed and not checked here: the text is read when kRepeat runs, and one that
            // is no number then fills nothing.
            repeat_count_ = command.text;
            break;
        case CommandKind::kRepeat:
            table::RepeatFill(table_, repeat_count_, settings_);
            break;
        case CommandKind::kCell:
            table_.SetCell(command.column, command.row, command.text);
            break;
        case CommandKind::kTable: {
            std::u16string time;
            std::u16string amount;
            // Rows without an amount are printed too, so the output has one line for each row of
            // the table and a reader can find row n at line n.
            for (int row = 0; row < table_.RowCount(); ++row) {
                table_.ReadCell(table::kColTime, row, time);
                table_.ReadCell(table::kColAmount, row, amount);
                output_.PrintRow(row, time, amount);
            }
            break;
        }
    }
}

}  // namespace korveline::batch
