/*
 * Cuts a byte stream into lines and fields with a small state machine whose state lives in the
 * members, so a line, a field or a CR LF pair may be split between two Feed calls. Feed is called
 * for successive blocks and Finish once after the last; both store rows through EndLine.
 */
#include "table/line_reader.h"

#include <algorithm>

#include "numtext/utf.h"

namespace korveline::table {

namespace {

bool IsBreak(char c) {
    return IsFileBreak(static_cast<unsigned char>(c));
}

}  // namespace

// A negative row count becomes 0; converted directly to unsigned it would be a huge limit.
LineReader::LineReader(CellTable& table)
    : table_(table), rows_(static_cast<std::uint64_t>(std::max(table.RowCount(), 0))) {}

bool LineReader::Feed(const char* data, std::size_t size) {
    const char* const end = data + size;
    while (data != end) {
        // The CR may have been the last byte of the previous block: "1\t25\r" followed by "\n"
        // ends the line here, with fields "1" and "25".
        if (pending_cr_) {
            pending_cr_ = false;
            if (*data == '\n') {
                ++data;
                EndLine();
                continue;
            }
            // A CR without LF is dropped and the line goes on.
        }
        // Even a tab or CR starts the line, so a Ctrl-Z after one ends that line and not the
        // input.
        if (!line_started_) {
            if (static_cast<unsigned char>(*data) == kCtrlZ) {
                return false;
            }
            line_started_ = true;
        }
        const char* const run = data;
        while (data != end && !IsBreak(*data)) {
            ++data;
        }
        // Appends, because a field may arrive in several runs, around a dropped CR or across
        // blocks.
        if (data != run && field_ < 2 && lines_ < rows_) {
            fields_[field_].append(run, data);
        }
        if (data == end) {
            break;
        }
        switch (*data++) {
            case '\n':
            case static_cast<char>(kCtrlZ):
                EndLine();
                break;
            case '\r':
                pending_cr_ = true;
                break;
            default:  // tab
                if (field_ < 2) {
                    ++field_;
                }
                break;
        }
    }
    return true;
}

void LineReader::Finish() {
    pending_cr_ = false;
    if (line_started_) {
        EndLine();
    }
}

void LineReader::EndLine() {
    // Lines without a row are still counted, which lets Lines() exceed the row count.
    if (lines_ < rows_) {
        const int row = static_cast<int>(lines_);
        table_.SetCell(kColTime, row, numtext::FromUtf8(fields_[0]));
        table_.SetCell(kColAmount, row, numtext::FromUtf8(fields_[1]));
        for (std::string& field : fields_) {
            field.clear();
            if (field.capacity() > kFileBufferSize) {
                field.shrink_to_fit();  // a long kept line is not held for the next
            }
        }
    }
    ++lines_;
    field_ = 0;
    line_started_ = false;
}

}  // namespace korveline::table
