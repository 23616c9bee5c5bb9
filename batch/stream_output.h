#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "batch/output.h"

namespace korveline::batch {

/// Prints to standard output and standard error as korveline-batch does, every text
/// escaped and followed by a line feed: each log line on `out`, flushed at once; table
/// rows on `out`, flushed by the caller after the command (both EscapeText); each message
/// on `err` (EscapeMessage, this platform's form), after flushing `out` so that the two
/// keep their order on one terminal. Clearing the log prints nothing.
class StreamOutput final : public Output {
public:
    StreamOutput(std::FILE* out, std::FILE* err) : out_(out), err_(err) {}

    void AddLine(std::u16string_view line) override;

    void ClearLog() override {}

    void ShowMessage(std::u16string_view text) override;
    void PrintRow(int row, std::u16string_view time, std::u16string_view amount) override;

    /// Writes `text` as it is to `out` (the help, the version), flushed with the rest.
    void WriteText(std::string_view text);

    /// Flushes `stream`, noting the first failure to write `out`.
    void Flush(std::FILE* stream);

    /// The system's text for the first failure to write `out` (SystemErrorText); empty
    /// when there was none.
    const std::string& WriteError() const { return write_error_; }

private:
    void Write(std::FILE* stream, std::string_view bytes, bool flush);
    void NoteFailure(std::FILE* stream);

    std::FILE* out_;
    std::FILE* err_;
    std::string buffer_;
    std::string write_error_;
};

}  // namespace korveline::batch
