/*
 * Reads vectors and colours from a component's scene data. An absent field yields the caller's
 * fallback, while a malformed one goes to FieldError, which throws.
 */
#include "platform/engine/ui/FieldReaders.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace engine::ui {

void FieldError(const std::string& type, const std::string& field, const std::string& problem) {
    throw std::runtime_error(type + "." + field + ": " + problem);
}

Vec2 ReadVec2(const ComponentFields& fields, const std::string& field, Vec2 fallback, const std::string& type) {
    if (!fields.Has(field)) return fallback;
    const auto& v = fields.Raw().at(field);
    // The size test comes first, so v[0] and v[1] are reached only in a two-element array.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        FieldError(type, field, "expected [x, y], got " + v.dump());
    return {v[0].get<float>(), v[1].get<float>()};
}

Color ReadColor(const ComponentFields& fields, const std::string& field, Color fallback, const std::string& type) {
    if (!fields.Has(field)) return fallback;
    const auto& v = fields.Raw().at(field);
    auto c = Color::FromJson(v);
    if (!c) FieldError(type, field, "expected [r, g, b, a] or \"#RRGGBBAA\", got " + v.dump());
    // FieldError does not return, so c holds a value here.
    return *c;
}

}  // namespace engine::ui
