#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "table/cell_table.h"

namespace korveline::table {

/// Reads and writes of the file go through one buffer of this size; lines past the last
/// row and fields past the second tab are scanned in it and never stored.
inline constexpr std::size_t kFileBufferSize = std::size_t{64} * 1024;

/// Ctrl-Z: at a line start it ends the input, elsewhere the line.
inline constexpr char32_t kCtrlZ = 0x1A;

/// The characters that split the file: a tab ends a field; LF, CR (before LF) and Ctrl-Z
/// end a line. Load splits at them (LineReader); Save refuses a cell that holds one
/// (CheckSavable), which would not load back.
constexpr bool IsFileBreak(char32_t c) {
    return c == U'\t' || c == U'\r' || c == U'\n' || c == kCtrlZ;
}

/// Splits the bytes of a cash-flow file into lines and fields as they arrive, writing each
/// line into its row as soon as it ends: line k to row k, the time before the first tab,
/// the amount up to the second. LF or CR LF end a line, a lone CR is dropped, a Ctrl-Z at
/// a line start ends the input and elsewhere ends the line; invalid UTF-8 reads as
/// U+FFFD. Only the time and amount of a line that has a row are kept; everything else
/// is scanned and dropped.
class LineReader {
public:
    explicit LineReader(CellTable& table);

    /// Takes the next bytes. False when a Ctrl-Z at a line start ended the input.
    bool Feed(const char* data, std::size_t size);

    /// The end of the file: the last line needs no line end.
    void Finish();

    /// The lines read so far, those past the last row included.
    std::uint64_t Lines() const { return lines_; }

private:
    void EndLine();

    CellTable& table_;
    std::uint64_t rows_;
    std::uint64_t lines_ = 0;
    std::array<std::string, 2> fields_;
    std::size_t field_ = 0;  // 0 time, 1 amount, 2 past the second tab
    bool line_started_ = false;
    bool pending_cr_ = false;
};

}  // namespace korveline::table
