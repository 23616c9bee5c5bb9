#pragma once

#include <stdexcept>

namespace korveline::table {

/// Save refused a table that would not load back as it is (a cell of a complete row
/// holding a tab, CR, LF or Ctrl-Z). Nothing was written.
class ESaveRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace korveline::table
