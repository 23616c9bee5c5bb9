#pragma once

#include <string>
#include <vector>

namespace korveline::batch::testing {

/// The flows (0, -100) and (1, 110) as korveline-batch's arguments: rate of return 10 %;
/// at 30 % the present value is -15.38.
inline const std::vector<std::string> kTenPercent = {"cell", "0", "amount", "-100",
                                                     "cell", "1", "amount", "110"};

/// The arguments `first`, then `rest`.
inline std::vector<std::string> With(std::vector<std::string> first,
                                     const std::vector<std::string>& rest) {
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

}  // namespace korveline::batch::testing
