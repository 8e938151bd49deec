#pragma once
// Errors the binding layer raises on the host side. Inside a bound function they become Lua
// errors carrying their message; reflection calls throw them to the host caller.
#include <stdexcept>
#include <string>

namespace engine::lua {

// A bad argument count or type for a bound member; the message names the member.
class ArgumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A reflection call that could not be made or failed inside (no such member, wrong kind,
// a script error); the message says which.
class ReflectionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine::lua
