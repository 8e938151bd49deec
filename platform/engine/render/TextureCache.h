#pragma once
// The renderer's copies of engine textures: one SDL texture per Texture2D (and a greyscale
// copy when a grey material asks for it), made on first use and dropped once the engine
// texture is gone. Sprite and texture names resolve to texture assets of the loaded bundles.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
class Texture2D;
}

namespace engine::render {

class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Null when the texture cannot be made (the reason is logged once per texture).
    SDL_Texture* Get(const std::shared_ptr<Texture2D>& texture, bool grey);
    // A texture asset of a loaded bundle: the path itself, or an asset whose file name without
    // extension is `name`. Null when no loaded bundle has one.
    std::shared_ptr<Texture2D> Find(const std::string& name);
    // Forgets the copies of textures that no longer exist; call once a frame.
    void Sweep();
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<Texture2D> source;
        SDL_Texture* colour = nullptr;
        SDL_Texture* grey = nullptr;
        bool failed = false;
    };
    SDL_Texture* Make(const Texture2D& texture, bool grey);

    SDL_Renderer* renderer_;
    std::unordered_map<const Texture2D*, Entry> entries_;
    std::map<std::string, std::weak_ptr<Texture2D>> byName_;
    size_t bundlesSeen_ = 0;  // the name misses are tried again when the loaded bundles change
    std::map<std::string, size_t> misses_;
};

}  // namespace engine::render
