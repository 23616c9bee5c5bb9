#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "numtext/fp_env.h"
#include "table/memory_table.h"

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

inline const char* FaultName(Fault fault) {
    switch (fault) {
        case Fault::kNone:
            return "none";
        case Fault::kInvalidOp:
            return "EInvalidOp";
        case Fault::kZeroDivide:
            return "EZeroDivide";
        case Fault::kOverflow:
            return "EOverflow";
    }
    return "?";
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

}  // namespace korveline::calc::test
