#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/assets/AudioClip.h"
#include "platform/engine/lua/EngineBindings.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

namespace {

// Sample frames a script-made clip may have: ten minutes of 48 kHz stereo.
constexpr int kMaxCreatedFrames = 48000 * 600;

// AudioClip.Create(name, frames, channels, frequency, reader [, seeker]): a clip whose samples
// a script supplies. seeker(0) is called first (the read starts at the beginning), then
// reader(count) once, returning `frames * channels` samples in -1..1 (missing ones are silence,
// values outside are clamped).
std::shared_ptr<AudioClip> CreateClip(const std::string& name, int frames, int channels, int frequency,
                                      const std::function<std::vector<float>(int)>& reader,
                                      const std::optional<std::function<void(int)>>& seeker) {
    if (frames < 0 || frames > kMaxCreatedFrames || channels < 1 || channels > 8 || frequency < 1 || frequency > 192000)
        throw std::invalid_argument("AudioClip.Create: \"" + name + "\" needs 0.." + std::to_string(kMaxCreatedFrames) +
                                    " frames, 1..8 channels and a frequency of 1..192000");
    if (seeker && *seeker) (*seeker)(0);
    const size_t count = static_cast<size_t>(frames) * static_cast<size_t>(channels);
    std::vector<float> samples = reader ? reader(static_cast<int>(count)) : std::vector<float>{};
    samples.resize(count, 0.0f);
    for (float& s : samples) s = s < -1 ? -1 : s > 1 ? 1 : s;
    return std::make_shared<AudioClip>(name, channels, frequency, std::move(samples));
}

}  // namespace

void BindAudioClip(ClassRegistry& classes) {
    classes.Class<AudioClip>("AudioClip")
        .Base<Object>()
        .Function("Create", &CreateClip)
        .Property("length", [](const AudioClip& c) { return c.length(); })
        .Property("samples", [](const AudioClip& c) { return static_cast<double>(c.frames()); })
        .Property("channels", [](const AudioClip& c) { return c.channels(); })
        .Property("frequency", [](const AudioClip& c) { return c.frequency(); });
}

}  // namespace engine::lua
