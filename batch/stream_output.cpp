/*
 * Turns log lines, messages and table rows into escaped bytes on two C streams and remembers why
 * the first write to out_ failed. The methods that print a line build it in buffer_ and give it to
 * Write, which clears the system error, writes, and calls NoteFailure when that fails.
 */
#include "batch/stream_output.h"

#include <string>

#include "batch/escape.h"
#include "batch/message_escape.h"
#include "batch/system_error.h"

namespace korveline::batch {

void StreamOutput::Write(std::FILE* stream, std::string_view bytes, bool flush) {
    ClearSystemError();
    // A short write skips the flush, so that the error NoteFailure reads is still the write's own.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size()
                         && (!flush || std::fflush(stream) == 0);
    if (!written) {
        NoteFailure(stream);
    }
}

void StreamOutput::Flush(std::FILE* stream) {
    ClearSystemError();
    if (std::fflush(stream) != 0) {
        NoteFailure(stream);
    }
}

void StreamOutput::NoteFailure(std::FILE* stream) {
    // Failures on err_ are not kept, and a later one on out_ does not replace the first.
    if (stream == out_ && write_error_.empty()) {
        write_error_ = SystemErrorText();
    }
}

void StreamOutput::AddLine(std::u16string_view line) {
    buffer_ = EscapeText(line);
    buffer_ += '\n';
    Write(out_, buffer_, true);
}

void StreamOutput::ShowMessage(std::u16string_view text) {
    Flush(out_);
    buffer_ = EscapeMessage(text);
    buffer_ += '\n';
    Write(err_, buffer_, true);
}

void StreamOutput::PrintRow(int row, std::u16string_view time, std::u16string_view amount) {
    buffer_ = std::to_string(row);
    buffer_ += '\t';
    buffer_ += EscapeText(time);
    buffer_ += '\t';
    buffer_ += EscapeText(amount);
    buffer_ += '\n';
    // The rows go out together; the end of the command flushes them.
    Write(out_, buffer_, false);
}

void StreamOutput::WriteText(std::string_view text) {
    Write(out_, text, false);
}

}  // namespace korveline::batch
