#pragma once
// One argument of a composite format: nothing (written as ""), a truth value ("True",
// "False"), an integer, a floating-point number or a text. Numbers take number formats
// (NumberFormat.h); other values ignore the format, as the original platform's texts did.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace engine::text {

class FormatArg {
public:
    FormatArg() = default;
    FormatArg(std::nullptr_t) {}
    template <class T>
    requires std::same_as<T, bool> FormatArg(T value) : value_(value) {}
    template <std::signed_integral T>
    requires(!std::same_as<T, char>) FormatArg(T value) : value_(static_cast<int64_t>(value)) {}
    template <std::unsigned_integral T>
    requires(!std::same_as<T, bool>) FormatArg(T value) : value_(static_cast<uint64_t>(value)) {}
    FormatArg(double value) : value_(value) {}
    FormatArg(float value) : value_(Single{value}) {}
    FormatArg(char value) : value_(std::string(1, value)) {}
    FormatArg(const char* value) {
        if (value) value_ = std::string(value);
    }
    FormatArg(std::string value) : value_(std::move(value)) {}
    FormatArg(std::string_view value) : value_(std::string(value)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(value_); }
    // The default text form.
    std::string ToString() const { return ToString({}); }
    // The text form under a format such as "F2" or "0."; throws FormatError for a number
    // format that cannot apply.
    std::string ToString(std::string_view format) const;

private:
    struct Single {
        float value;
    };
    std::variant<std::monostate, bool, int64_t, uint64_t, double, Single, std::string> value_;
};

}  // namespace engine::text
