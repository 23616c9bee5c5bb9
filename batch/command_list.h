#pragma once

#include <span>
#include <string>
#include <string_view>

namespace korveline::batch {

/// The commands of korveline-batch, each what the window does for one user action.
enum class CommandKind {
    kLoad,               ///< load FILE: File > Load
    kLoadStandardInput,  ///< load -: File > Load from standard input
    kSave,               ///< save FILE: File > Save
    kPresentValue,       ///< pv: Calculate > Present Value
    kRateOfReturn,       ///< rr: Calculate > Rate of Return
    kClearMemo,          ///< clear-memo: Clear > Clear Memo
    kClearTable,         ///< clear-table: Clear > Clear Table
    kSelect,             ///< select ROW: the user selects a row
    kCount,              ///< count TEXT: the user types into the repeat box
    kRepeat,             ///< repeat: the user presses Repeat
    kCell,               ///< cell ROW time|amount TEXT: the user types into a cell
    kTable,              ///< table: print the table
    kRates,              ///< rates: every rate of return in a range
    kPlot,               ///< plot FILE: the present value against the rate, as a picture
    kPresentValueAt,     ///< pv-at RATE: Calculate > Present Value at Rate
    kModifiedRate,       ///< mirr FINANCE REINVEST: Calculate > Modified Rate of Return
    kAppraise,           ///< appraise RATE: Calculate > Appraisal at Rate
};

/// One command as the command line names it and the usage and help texts describe it.
struct CommandInfo {
    std::string_view name;      ///< the word on the command line: "cell"
    CommandKind kind;           ///< what it runs (`load -` becomes kLoadStandardInput)
    std::string_view synopsis;  ///< the word with its arguments: "cell ROW time|amount TEXT"
    std::string_view summary;   ///< one line for the usage text
    std::string_view help;      ///< the --help description; a line feed starts a new line
};

/// Every command, in the order the usage and help texts list them. The one list that
/// argument reading, the usage text and the help text all use.
std::span<const CommandInfo> CommandList();

/// A rate of the range that rates searches (calc/all_rates.h), as the help texts write it:
/// the general real text with a point.
///   RangeRateText(-99.99) -> "-99.99"
///   RangeRateText(10000)  -> "10000"
std::string RangeRateText(double rate_percent);

/// The command named `name` exactly; nullptr when there is none.
///   FindCommand("pv")   -> the entry of kPresentValue
///   FindCommand("PV")   -> nullptr
const CommandInfo* FindCommand(std::string_view name);

}  // namespace korveline::batch
