#pragma once
// A composite format text or a number/date format that cannot be applied: an unclosed or
// malformed placeholder, a placeholder without a matching argument, an unknown format.
#include <stdexcept>

namespace engine::text {

class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine::text
