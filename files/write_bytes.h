#pragma once

#include <functional>
#include <string_view>

namespace korveline::files {

/// Takes the next bytes of a file's contents; fails as the file's write fails.
using WriteBytesFn = std::function<void(std::string_view bytes)>;

/// Gives a file's whole contents, in order, to `write` (in as many pieces as it likes).
using ProduceBytesFn = std::function<void(const WriteBytesFn& write)>;

}  // namespace korveline::files
