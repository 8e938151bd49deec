#pragma once
// Reading UI-specific values from a component's scene data. A value that is present but
// malformed is an error naming the component type, the field and the value.
#include <string>

#include "platform/engine/ComponentFields.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Color.h"

namespace engine::ui {

// [x, y]
Vec2 ReadVec2(const ComponentFields& fields, const std::string& field, Vec2 fallback, const std::string& type);
// [r, g, b, a], [r, g, b] or "#RRGGBBAA" / "#RRGGBB"
Color ReadColor(const ComponentFields& fields, const std::string& field, Color fallback, const std::string& type);
// Throws std::runtime_error "<type>.<field>: <problem>".
[[noreturn]] void FieldError(const std::string& type, const std::string& field, const std::string& problem);

}  // namespace engine::ui
