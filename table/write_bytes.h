#pragma once

#include <functional>
#include <string_view>

namespace korveline::table {

/// Takes the next bytes of a file's contents; fails as the file's write fails.
using WriteBytesFn = std::function<void(std::string_view bytes)>;

}  // namespace korveline::table
