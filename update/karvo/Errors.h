#pragma once
// Errors of the update SDK that are not plain I/O failures (those are engine::io's).
#include <stdexcept>

namespace Karvo {

// Data that does not have the expected shape: a content list line without three fields, a
// negative length in a serialized record, a package index holding a name twice.
class FormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A call the object cannot serve in its current state or configuration.
class InvalidOperationException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// An operation this kind of object does not provide at all.
class NotImplementedException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

}  // namespace Karvo
