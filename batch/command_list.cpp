/*
 * Keeps one constant table that ties each command word to its kind and to its usage and help
 * texts. CommandList hands out the whole table and FindCommand searches it for one word, so a
 * command added there shows up in both. The rate texts are built at start-up, ahead of the table
 * that points at them, and nothing changes afterwards.
 */
#include "batch/command_list.h"

#include <string>

#include "batch/plot_help.h"
#include "calc/all_rates.h"
#include "numtext/format_settings.h"
#include "numtext/real_text.h"
#include "numtext/utf.h"

namespace korveline::batch {

std::string RangeRateText(double rate_percent) {
    // Default settings are used instead of the user's, so the decimal sign in these texts does not
    // follow the regional settings.
    return numtext::ToUtf8(numtext::GeneralText(rate_percent, numtext::TFormatSettings{}));
}

namespace {

// The texts of rates name the range its search uses.
const std::string kRatesSummary = "every rate of return from "
                                  + RangeRateText(calc::kLowestRatePercent) + " % to "
                                  + RangeRateText(calc::kHighestRatePercent) + " %";
const std::string kRatesHelp = "(beyond the window) prints every rate of return\nabove "
                               + RangeRateText(calc::kLowestRatePercent) + " % up to "
                               + RangeRateText(calc::kHighestRatePercent)
                               + " % (see Rates of return)";

// The texts are views, not copies: kRatesSummary and kRatesHelp must stay defined above this
// table, since variables of one file are initialized in order, and must live as long as it does.
// Each kind has one entry except kLoadStandardInput, which shares the word load with kLoad.
const CommandInfo kCommands[] = {
    {"load", CommandKind::kLoad, "load FILE", "File > Load (FILE - reads standard input)",
     "chooses File > Load and picks FILE; - reads standard\ninput (a file named - is ./-)"},
    {"save", CommandKind::kSave, "save FILE", "File > Save", "chooses File > Save and picks FILE"},
    {"pv", CommandKind::kPresentValue, "pv", "Calculate > Present Value",
     "chooses Calculate > Present Value (31 lines)"},
    {"rr", CommandKind::kRateOfReturn, "rr", "Calculate > Rate of Return",
     "chooses Calculate > Rate of Return (one line)"},
    {"pv-at", CommandKind::kPresentValueAt, "pv-at RATE", "Calculate > Present Value at Rate",
     "chooses Calculate > Present Value at Rate and types\nRATE, in per cent (one line)"},
    {"mirr", CommandKind::kModifiedRate, "mirr FINANCE REINVEST",
     "Calculate > Modified Rate of Return",
     "chooses Calculate > Modified Rate of Return and types\nthe finance rate FINANCE and the "
     "reinvestment rate\nREINVEST, in per cent (one line)"},
    {"appraise", CommandKind::kAppraise, "appraise RATE", "Calculate > Appraisal at Rate",
     "chooses Calculate > Appraisal at Rate and types RATE,\nin per cent (see Appraisal at a "
     "rate)"},
    {"rates", CommandKind::kRates, "rates", kRatesSummary, kRatesHelp},
    {"plot", CommandKind::kPlot, "plot FILE", kPlotHelp.summary, kPlotHelp.help},
    {"clear-memo", CommandKind::kClearMemo, "clear-memo", "Clear > Clear Memo",
     "chooses Clear > Clear Memo"},
    {"clear-table", CommandKind::kClearTable, "clear-table", "Clear > Clear Table",
     "chooses Clear > Clear Table"},
    {"select", CommandKind::kSelect, "select ROW", "select row ROW (0 to 99)",
     "selects row ROW (0 to 99)"},
    {"count", CommandKind::kCount, "count TEXT", "type TEXT into the repeat box",
     "types TEXT into the repeat box, replacing it"},
    {"repeat", CommandKind::kRepeat, "repeat", "press Repeat", "presses Repeat"},
    {"cell", CommandKind::kCell, "cell ROW time|amount TEXT", "type TEXT into a cell",
     "types TEXT into that cell, replacing it"},
    {"table", CommandKind::kTable, "table", "print the table: row, tab, time, tab, amount",
     "looks at the table: prints all 100 rows, one a line:\nrow, tab, time text, tab, amount "
     "text"},
};

}  // namespace

std::span<const CommandInfo> CommandList() {
    return kCommands;
}

// Compares whole words in table order, so "pv" does not match "pv-at" and an empty name finds
// nothing. The result points into the static table, so it stays valid after the call and is not
// the caller's to free.
const CommandInfo* FindCommand(std::string_view name) {
    for (const CommandInfo& entry : kCommands) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace korveline::batch
