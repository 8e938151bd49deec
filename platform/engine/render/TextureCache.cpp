/*
 * Uploads engine textures to SDL when first drawn and keeps the results by the texture's address,
 * with the colour and grey variants made independently. Get checks a weak reference at each lookup
 * because an address can be reused, and Sweep destroys the copies whose source has died. Find is a
 * separate path from a name to a Texture2D in the loaded bundles, whose result callers pass on to
 * Get. The cache must go before its SDL renderer, since destroying a renderer also frees its
 * textures.
 */
#include "platform/engine/render/TextureCache.h"

#include <SDL.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/render/Greyscale.h"

namespace engine::render {

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}

TextureCache::~TextureCache() {
    for (auto& [key, e] : entries_) {
        if (e.colour) SDL_DestroyTexture(e.colour);
        if (e.grey) SDL_DestroyTexture(e.grey);
    }
}

// The greying works on a local vector, so the engine texture keeps its colours. Rows are tightly
// packed at four bytes a pixel: a width of 64 gives a pitch of 256.
SDL_Texture* TextureCache::Make(const Texture2D& texture, bool grey) {
    const int w = texture.width(), h = texture.height();
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    std::vector<uint8_t> pixels = texture.pixels();
    if (grey) GreyscaleRgba(pixels);
    SDL_UpdateTexture(t, nullptr, pixels.data(), w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

SDL_Texture* TextureCache::Get(const std::shared_ptr<Texture2D>& texture, bool grey) {
    if (!texture || !texture->IsAlive() || texture->width() <= 0 || texture->height() <= 0) return nullptr;
    // A missing key inserts an empty entry; its expired source differs from the texture, so new
    // entries pass through the same reset as reused addresses.
    Entry& e = entries_[texture.get()];
    if (e.source.lock() != texture) {  // a new texture at the address of a dead one
        if (e.colour) SDL_DestroyTexture(e.colour);
        if (e.grey) SDL_DestroyTexture(e.grey);
        e = Entry{texture};
    }
    // The flag covers both variants, so one failed upload stops further attempts, and repeated
    // warnings, until the entry is replaced or swept.
    if (e.failed) return nullptr;
    SDL_Texture*& slot = grey ? e.grey : e.colour;
    if (!slot) slot = Make(*texture, grey);
    if (!slot) {
        e.failed = true;
        if (auto* eng = Engine::TryCurrent())
            eng->log().Warning("renderer: the texture \"" + texture->Name() + "\" (" +
                               std::to_string(texture->width()) + "x" + std::to_string(texture->height()) +
                               ") cannot be drawn: " + SDL_GetError());
    }
    return slot;
}

std::shared_ptr<Texture2D> TextureCache::Find(const std::string& name) {
    if (name.empty()) return nullptr;
    if (auto it = byName_.find(name); it != byName_.end()) {
        if (auto t = it->second.lock(); t && t->IsAlive()) return t;
        byName_.erase(it);
    }
    auto bundles = AssetBundle::GetAllLoadedAssetBundles();
    // A miss recorded with 3 bundles stands while 3 are loaded; at 2 or 4 the search runs again.
    if (auto m = misses_.find(name); m != misses_.end() && m->second == bundles.size()) return nullptr;
    // Only the last extension is cut: "ui/star.big.png" gives "star.big".
    auto stemOf = [](const std::string& path) {
        size_t slash = path.find_last_of('/');
        std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
        size_t dot = file.find_last_of('.');
        return dot == std::string::npos ? file : file.substr(0, dot);
    };
    for (auto& b : bundles) {
        std::string path;
        // An exact path beats a stem match within one bundle, but bundle order comes first.
        if (b->Contains(name) && b->KindOf(name) == AssetKind::Texture) {
            path = name;
        } else {
            for (const std::string& p : b->GetAllAssetNames())
                if (stemOf(p) == name && b->KindOf(p) == AssetKind::Texture) {
                    path = p;
                    break;
                }
        }
        if (path.empty()) continue;
        if (auto t = b->LoadAsset<Texture2D>(path)) {
            byName_[name] = t;
            misses_.erase(name);
            return t;
        }
    }
    misses_[name] = bundles.size();
    return nullptr;
}

void TextureCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        auto t = it->second.source.lock();
        if (t && t->IsAlive()) {
            ++it;
            continue;
        }
        if (it->second.colour) SDL_DestroyTexture(it->second.colour);
        if (it->second.grey) SDL_DestroyTexture(it->second.grey);
        it = entries_.erase(it);
    }
}

}  // namespace engine::render
