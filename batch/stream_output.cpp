#include "batch/stream_output.h"

#include <cerrno>
#include <string>

#include "batch/escape.h"

namespace korveline::batch {

void StreamOutput::WriteLine(std::FILE* stream, const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stream);
    Flush(stream);
}

void StreamOutput::Flush(std::FILE* stream) {
    if (std::fflush(stream) != 0 && stream == out_ && write_error_ == 0) {
        write_error_ = errno != 0 ? errno : EIO;
    }
}

void StreamOutput::AddLine(std::u16string_view line) {
    buffer_ = EscapeText(line);
    buffer_ += '\n';
    WriteLine(out_, buffer_);
}

void StreamOutput::ShowMessage(std::u16string_view text) {
    Flush(out_);
    buffer_ = EscapeText(text);
    buffer_ += '\n';
    WriteLine(err_, buffer_);
}

void StreamOutput::PrintRow(int row, std::u16string_view time, std::u16string_view amount) {
    buffer_ = std::to_string(row);
    buffer_ += '\t';
    buffer_ += EscapeText(time);
    buffer_ += '\t';
    buffer_ += EscapeText(amount);
    buffer_ += '\n';
    // The rows go out together; the end of the command flushes them.
    std::fwrite(buffer_.data(), 1, buffer_.size(), out_);
}

}  // namespace korveline::batch
