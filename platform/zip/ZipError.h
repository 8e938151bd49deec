#pragma once
// The one error type of the zip reader. Its text names the archive and, where there is one,
// the entry.
#include <stdexcept>
#include <string>

namespace engine::zip {

class ZipError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine::zip
