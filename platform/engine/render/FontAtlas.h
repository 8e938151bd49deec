#pragma once
// The glyphs text is drawn with: one face of Debian's Noto Sans CJK collection (the Simplified
// Chinese face, which covers the full Chinese range as well as Latin, kana and hangul), baked
// into the GUI library's font atlas at two sizes; text is drawn from the nearer one, scaled
// (the software renderer samples the nearest texel, so a small text from a big bake loses
// strokes).
//
// Baking every CJK glyph costs about half a second, so the atlas holds only the characters
// that were asked for: Want() notes the characters of a text, Update() rebakes the atlas when
// new ones came (a few milliseconds), before the frame is laid out. Characters the face lacks
// and characters outside the Basic Multilingual Plane are drawn as the face's missing glyph.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct ImFont;

namespace engine::render {

class FontAtlas {
public:
    static constexpr const char* kDefaultFontPath = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    static constexpr int kDefaultFace = 2;
    static constexpr float kSmallSize = 14;  // the GUI's default size, drawn texel for pixel
    static constexpr float kLargeSize = 30;

    // Reads the font file into memory. Throws std::runtime_error naming the file when it is
    // missing or unreadable (install fonts-noto-cjk).
    explicit FontAtlas(std::string path = kDefaultFontPath, int face = kDefaultFace);

    void Want(std::string_view utf8);
    // Rebakes the current GUI context's atlas when needed; returns whether it did. Call
    // outside a GUI frame, then re-create the atlas texture.
    bool Update();
    // The bake to draw text of this pixel size with; null before the first Update().
    ImFont* font(float size) const { return size <= 20 ? small_ : large_; }
    size_t glyphCount() const { return baked_.size(); }

private:
    std::string path_;
    int face_;
    std::vector<char> bytes_;
    std::set<uint16_t> baked_, wanted_;
    std::vector<uint16_t> ranges_;  // the atlas reads the bake's ranges while it builds
    bool dirty_ = true;
    ImFont* small_ = nullptr;
    ImFont* large_ = nullptr;
};

}  // namespace engine::render
