#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "numtext/fp_env.h"
#include "table/memory_table.h"

// Shared by the calculation tests, which take all of it in with `using namespace test;`.

namespace korveline::calc::test {

/// One row of a test table: the stored time and amount texts.
struct Row {
    std::u16string_view time;
    std::u16string_view amount;
};

/// A MemoryTable with `rows` from row `first_row` on; the other rows stay empty.
inline table::MemoryTable TableOf(const std::vector<Row>& rows, int first_row = 0) {
    table::MemoryTable table;
    int index = first_row;
    for (const Row& row : rows) {
        table.SetCell(table::kColTime, index, row.time);
        table.SetCell(table::kColAmount, index, row.amount);
        ++index;
    }
    return table;
}

/// Which floating-point fault a call ended with.
enum class Fault { kNone, kInvalidOp, kZeroDivide, kOverflow };

/// The name of the fault's exception class ("none" for kNone), as the headers' examples
/// write it.
inline const char* FaultName(Fault fault) {
    static constexpr const char* kNames[] = {"none", "EInvalidOp", "EZeroDivide", "EOverflow"};
    static_assert(std::size(kNames) == static_cast<std::size_t>(Fault::kOverflow) + 1);
    return kNames[static_cast<std::size_t>(fault)];
}

/// Runs `call` and tells which fault it threw, if any.
template <class Call>
Fault FaultOf(Call&& call) {
    try {
        call();
    } catch (const numtext::EInvalidOp&) {
        return Fault::kInvalidOp;
    } catch (const numtext::EZeroDivide&) {
        return Fault::kZeroDivide;
    } catch (const numtext::EOverflow&) {
        return Fault::kOverflow;
    }
    return Fault::kNone;
}

using Lines = std::vector<std::u16string>;

/// What a command left: its lines (after any it was given to start with), its messages
/// and the fault it ended with.
struct Outcome {
    Lines log;
    Lines messages;
    Fault fault = Fault::kNone;
};

/// Runs `command(show_message, add_line)` with outputs that record into an Outcome whose
/// log starts as `earlier`; a floating-point fault ends the command and is recorded.
template <class Command>
Outcome OutcomeOf(Command&& command, Lines earlier = {}) {
    Outcome out;
    out.log = std::move(earlier);
    out.fault = FaultOf([&] {
        command([&](std::u16string_view text) { out.messages.emplace_back(text); },
                [&](std::u16string_view line) { out.log.emplace_back(line); });
    });
    return out;
}

}  // namespace korveline::calc::test
