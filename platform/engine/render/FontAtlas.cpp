/*
 * Keeps the font file in memory and bakes the characters in use into ImGui's atlas. Want collects
 * new characters in wanted_, and Update moves them to baked_, folds that set into ranges and
 * rebuilds both fonts from the same bytes. A rebuild clears the atlas, so ImFont pointers taken
 * before it must not be kept.
 */
#include "platform/engine/render/FontAtlas.h"

#include <imgui.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/engine/gui/Utf8.h"

namespace engine::render {

FontAtlas::FontAtlas(std::string path, int face) : path_(std::move(path)), face_(face) {
    std::ifstream in(path_, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the font \"" + path_ + "\" (install Debian's fonts-noto-cjk)");
    bytes_.assign(std::istreambuf_iterator<char>(in), {});
    if (bytes_.size() < 12) throw std::runtime_error("the font \"" + path_ + "\" is empty or cut short");
    // Printable ASCII is wanted from the start, so the first Update has something to bake even
    // before any text came.
    for (uint16_t c = 0x20; c < 0x7F; ++c) wanted_.insert(c);
}

void FontAtlas::Want(std::string_view utf8) {
    for (size_t i = 0; i < utf8.size();) {
        // DecodeUtf8 has to move i forward, as the loop has no step of its own.
        char32_t cp = gui::DecodeUtf8(utf8, i);
        if (cp < 0x20 || cp > 0xFFFF) continue;
        auto c = static_cast<uint16_t>(cp);
        if (!baked_.count(c) && wanted_.insert(c).second) dirty_ = true;
    }
}

bool FontAtlas::Update() {
    if (!dirty_) return false;
    dirty_ = false;
    baked_.insert(wanted_.begin(), wanted_.end());
    wanted_.clear();
    // Ranges are pairs of first and last character, closed by a 0.
    static_assert(sizeof(ImWchar) == sizeof(uint16_t));
    ranges_.clear();
    for (auto it = baked_.begin(); it != baked_.end();) {
        uint16_t first = *it, last = *it;
        // The characters 41, 42, 43 and 61 (hex) become the pairs 41-43 and 61-61.
        for (++it; it != baked_.end() && *it == last + 1; ++it) last = *it;
        ranges_.push_back(first);
        ranges_.push_back(last);
    }
    ranges_.push_back(0);
    const auto* ranges = reinterpret_cast<const ImWchar*>(ranges_.data());

    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    atlas->Clear();
    ImFontConfig config;
    // Both fonts and later rebakes read bytes_, so the atlas must not free it.
    config.FontDataOwnedByAtlas = false;
    config.FontNo = face_;
    config.OversampleH = 1;
    config.PixelSnapH = true;
    small_ = atlas->AddFontFromMemoryTTF(bytes_.data(), static_cast<int>(bytes_.size()), kSmallSize, &config, ranges);
    large_ = atlas->AddFontFromMemoryTTF(bytes_.data(), static_cast<int>(bytes_.size()), kLargeSize, &config, ranges);
    if (!small_ || !large_ || !atlas->Build())
        throw std::runtime_error("the font \"" + path_ + "\" has no face " + std::to_string(face_) +
                                 " or cannot be baked");
    return true;
}

}  // namespace engine::render
