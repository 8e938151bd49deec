#pragma once
// The kinds of value a settings key may hold, as C++ types: whether a JSON value is of the
// kind, and the kind's name for messages ("true or false", "a text", "a whole number",
// "a number", "a list of texts"). A whole number must also fit the type it is read into.
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

namespace corvane::config {

template <class T>
struct SettingKind {
    static bool Is(const nlohmann::json& v) {
        if constexpr (std::is_same_v<T, bool>) {
            return v.is_boolean();
        } else if constexpr (std::is_same_v<T, std::string>) {
            return v.is_string();
        } else if constexpr (std::is_integral_v<T>) {
            if (v.is_number_unsigned()) return v.get<unsigned long long>() <= std::numeric_limits<T>::max();
            if (!v.is_number_integer()) return false;
            const long long n = v.get<long long>();
            if constexpr (std::is_unsigned_v<T>)
                return n >= 0 && static_cast<unsigned long long>(n) <= std::numeric_limits<T>::max();
            else
                return n >= std::numeric_limits<T>::min() && n <= std::numeric_limits<T>::max();
        } else if constexpr (std::is_floating_point_v<T>) {
            return v.is_number();
        } else {
            static_assert(sizeof(T) == 0, "no settings kind for this type");
        }
    }
    static std::string Name() {
        if constexpr (std::is_same_v<T, bool>)
            return "true or false";
        else if constexpr (std::is_same_v<T, std::string>)
            return "a text";
        else if constexpr (std::is_integral_v<T>)
            return std::is_unsigned_v<T> ? "a whole number of 0 or more" : "a whole number";
        else
            return "a number";
    }
    static std::string Plural() {
        if constexpr (std::is_same_v<T, bool>)
            return "true-or-false values";
        else if constexpr (std::is_same_v<T, std::string>)
            return "texts";
        else if constexpr (std::is_integral_v<T>)
            return "whole numbers";
        else
            return "numbers";
    }
};

template <class E>
struct SettingKind<std::vector<E>> {
    static bool Is(const nlohmann::json& v) {
        if (!v.is_array()) return false;
        for (const auto& e : v)
            if (!SettingKind<E>::Is(e)) return false;
        return true;
    }
    static std::string Name() { return "a list of " + SettingKind<E>::Plural(); }
};

// What a value is, for "must be a text, not a list": never the value itself, which may be a secret.
inline std::string KindOf(const nlohmann::json& v) {
    if (v.is_boolean()) return "true or false";
    if (v.is_string()) return "a text";
    if (v.is_number_integer() || v.is_number_unsigned()) return "a whole number";
    if (v.is_number()) return "a number with a fraction";
    if (v.is_array()) return "a list";
    if (v.is_object()) return "an object";
    return "null";
}

}  // namespace corvane::config
