#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "batch/output.h"

namespace korveline::batch::testing {

/// Keeps what a session shows, as the window would hold it: the results log (cleared by
/// clear-memo), every message in order, and the rows printed by the table command. For
/// comparing a session with the window, line for line.
class Transcript final : public Output {
public:
    struct Row {
        int row;
        std::u16string time;
        std::u16string amount;
        bool operator==(const Row&) const = default;
    };

    void AddLine(std::u16string_view line) override { log.emplace_back(line); }

    void ClearLog() override { log.clear(); }

    void ShowMessage(std::u16string_view text) override { messages.emplace_back(text); }

    void PrintRow(int row, std::u16string_view time, std::u16string_view amount) override {
        rows.push_back({row, std::u16string(time), std::u16string(amount)});
    }

    std::vector<std::u16string> log;
    std::vector<std::u16string> messages;
    std::vector<Row> rows;
};

}  // namespace korveline::batch::testing
