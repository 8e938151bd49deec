#pragma once
// An engine on a manual clock with the hand-driven asynchronous backend, a temp folder, the
// engine log's errors collected, and makers for small real assets (PNG, WAV, bundles).
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/assets/BundleFormat.h"
#include "platform/engine/assets/ManualAsyncBackend.h"
#include "tests/platform/engine/core/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace testing_support {

inline std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// A PNG of w x h pixels, pixel (x, y) = (x * 10, y * 10, 200, 255).
inline std::vector<uint8_t> MakePng(int w, int h) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) rgba.insert(rgba.end(), {uint8_t(x * 10), uint8_t(y * 10), 200, 255});
    std::vector<uint8_t> out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            auto* o = static_cast<std::vector<uint8_t>*>(ctx);
            o->insert(o->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

// A 16-bit PCM WAV holding `samples` (interleaved) at `rate`.
inline std::vector<uint8_t> MakeWav(const std::vector<int16_t>& samples, int channels, int rate) {
    std::vector<uint8_t> out;
    auto put = [&](uint32_t v, int width) {
        for (int i = 0; i < width; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    const uint32_t dataSize = uint32_t(samples.size() * 2);
    tag("RIFF");
    put(36 + dataSize, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);
    put(channels, 2);
    put(rate, 4);
    put(rate * channels * 2, 4);
    put(channels * 2, 2);
    put(16, 2);
    tag("data");
    put(dataSize, 4);
    for (int16_t s : samples) put(uint16_t(s), 2);
    return out;
}

class AssetTest : public EngineTest {
protected:
    AssetTest() : scope(manual) {
        eng->log().messageReceived.AddListener([this](const std::string& text, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Error) errors.push_back(text);
        });
    }
    ~AssetTest() override {
        engine::AssetBundle::UnloadAllAssetBundles(true);
        engine::AssetBundle::ReleaseUnused();  // assets of bundles unloaded without their objects
    }

    // Writes a bundle named `name` holding the given (path, text) assets; returns its file.
    std::string WriteBundle(const std::string& name, const std::vector<std::pair<std::string, std::string>>& assets) {
        engine::BundleWriter w(name);
        for (auto& [path, text] : assets) w.Add(path, Bytes(text));
        const std::string file = dir / name;
        w.WriteTo(file);
        return file;
    }

    std::shared_ptr<engine::ManualAsyncBackend> manual = std::make_shared<engine::ManualAsyncBackend>();
    engine::ScopedAsyncBackend scope;
    TempDir dir;
    std::vector<std::string> errors;
};

}  // namespace testing_support
