/*
 * Holds a text's content and style, and converts alignments between names and enum values. Each
 * setter returns early on an equal value and otherwise marks the graphic dirty, the font more
 * broadly than the rest. ReadFields uses those setters, with the current values as fallbacks.
 */
#include "platform/engine/ui/Text.h"

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentFields.h"
#include "platform/engine/ui/FieldReaders.h"

namespace engine::ui {

namespace {
// The index serves as the TextAnchor value in both directions, so the order must match the enum;
// index 4 is MiddleCenter.
constexpr const char* kAnchorNames[] = {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                        "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
}

const char* TextAnchorName(TextAnchor a) {
    auto i = static_cast<size_t>(a);
    // A value cast from outside the enum gives "?" instead of reading past the table.
    return i < std::size(kAnchorNames) ? kAnchorNames[i] : "?";
}

std::optional<TextAnchor> ParseTextAnchor(std::string_view name) {
    for (size_t i = 0; i < std::size(kAnchorNames); ++i)
        if (name == kAnchorNames[i]) return static_cast<TextAnchor>(i);
    return std::nullopt;
}

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    SetVerticesDirty();
}

void Text::SetFontSize(int size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    SetVerticesDirty();
}

void Text::SetAlignment(TextAnchor a) {
    if (a == alignment_) return;
    alignment_ = a;
    SetVerticesDirty();
}

void Text::SetFont(std::string name) {
    if (name == font_) return;
    font_ = std::move(name);
    SetAllDirty();
}

// Leaves the mesh empty: no quads are added for the characters.
void Text::OnPopulateMesh(VertexHelper& vh) { vh.Clear(); }

void Text::ReadFields(const ComponentFields& f) {
    Graphic::ReadFields(f);
    SetText(f.Get<std::string>("text", text_));
    SetFontSize(f.Get<int>("fontSize", fontSize_));
    SetFont(f.Get<std::string>("font", font_));
    if (f.Has("alignment")) {
        const auto& v = f.Raw().at("alignment");
        std::optional<TextAnchor> a;
        if (v.is_string()) a = ParseTextAnchor(v.get<std::string>());
        // The range is checked before the cast, so 8 becomes LowerRight while 9 leaves the result
        // empty and is reported.
        if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() < 9) a = static_cast<TextAnchor>(v.get<int>());
        if (!a) FieldError("Text", "alignment", "expected a name such as \"MiddleCenter\" or 0..8, got " + v.dump());
        // Relies on FieldError not returning, since an empty optional must not be dereferenced.
        SetAlignment(*a);
    }
}

}  // namespace engine::ui
