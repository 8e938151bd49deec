#pragma once
// The build configuration map: text keys to values that keep the kind the JSON reader gave
// them (text, integer, real, boolean, object, array).
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace Pevrin {

using BuildConfigMap = std::map<std::string, nlohmann::json>;
using BuildConfigMapPtr = std::shared_ptr<BuildConfigMap>;

// Whether a JSON value is of the C++ kind T, strictly: an integer is not a real, a real is
// not an integer, a text is never a number.
template <class T>
bool IsKind(const nlohmann::json& v) {
    if constexpr (std::is_same_v<T, bool>)
        return v.is_boolean();
    else if constexpr (std::is_integral_v<T>)
        return v.is_number_integer();
    else if constexpr (std::is_floating_point_v<T>)
        return v.is_number_float();
    else if constexpr (std::is_same_v<T, std::string>)
        return v.is_string();
    else
        return true;  // nlohmann::json: any value
}

template <class T>
const char* KindName() {
    if constexpr (std::is_same_v<T, bool>)
        return "boolean";
    else if constexpr (std::is_integral_v<T>)
        return "integer";
    else if constexpr (std::is_floating_point_v<T>)
        return "real number";
    else if constexpr (std::is_same_v<T, std::string>)
        return "text";
    else
        return "value";
}

}  // namespace Pevrin
