#pragma once

#include <string>
#include <string_view>

#include "batch/arguments.h"
#include "batch/output.h"
#include "numtext/format_settings.h"
#include "table/memory_table.h"

namespace korveline::batch {

/// The state of a freshly opened window, and its commands. Each command runs as the
/// window runs a handler: through the core, inside the top-level error display, which
/// turns an error thrown by the core into a message (its text with the full-stop rule)
/// and lets the next command run.
class Session {
public:
    /// Times 0 to 99, empty amounts, row 0 selected, repeat box "10", empty log.
    Session(const numtext::TFormatSettings& settings, Output& output);

    /// Runs one command; never throws what the core throws. `load -` reads descriptor 0
    /// to its end.
    void Run(const Command& command);

    /// True once any message has been shown.
    bool MessageShown() const { return message_shown_; }

    /// The table, for a test to fill or read.
    table::MemoryTable& Table() { return table_; }

    /// The repeat box's text.
    const std::u16string& RepeatCount() const { return repeat_count_; }

private:
    void RunCore(const Command& command);
    void ShowMessage(std::u16string_view text);

    numtext::TFormatSettings settings_;
    Output& output_;
    table::MemoryTable table_;
    std::u16string repeat_count_ = u"10";
    bool message_shown_ = false;
};

}  // namespace korveline::batch
