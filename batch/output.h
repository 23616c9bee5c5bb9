#pragma once

#include <string_view>

namespace korveline::batch {

/// Where a session's results go; the program prints them, a test may keep them.
class Output {
public:
    virtual ~Output() = default;

    /// A line appended to the results log.
    virtual void AddLine(std::u16string_view line) = 0;

    /// The results log is cleared.
    virtual void ClearLog() = 0;

    /// A text the window shows in its message box.
    virtual void ShowMessage(std::u16string_view text) = 0;

    /// One row of the table, for the table command.
    virtual void PrintRow(int row, std::u16string_view time, std::u16string_view amount) = 0;
};

}  // namespace korveline::batch
