#include "platform/engine/Animator.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/ComponentFields.h"
#include "platform/engine/Engine.h"

namespace engine {

namespace {

template <class M, class V = typename M::mapped_type>
V Lookup(const M& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? V{} : it->second;
}

}  // namespace

void Animator::AddState(const std::string& name, float length, bool loop) {
    states_[name] = State{std::max(0.0f, length), loop};
    if (current_.empty()) current_ = name;
}

bool Animator::HasState(const std::string& name) const { return states_.count(name) != 0; }

void Animator::Play(const std::string& name, float normalizedTime) {
    auto it = states_.find(name);
    if (it == states_.end())
        throw std::invalid_argument("Animator.Play: the animator on \"" + sceneObject().Name() +
                                    "\" has no state named \"" + name + "\"");
    current_ = name;
    time_ = std::max(0.0f, normalizedTime) * it->second.length;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
    AnimatorStateInfo info;
    auto it = states_.find(current_);
    if (it == states_.end()) return info;
    info.name = current_;
    info.length = it->second.length;
    info.loop = it->second.loop;
    info.normalizedTime = info.length > 0 ? time_ / info.length : 1;
    return info;
}

std::vector<std::string> Animator::StateNames() const {
    std::vector<std::string> names;
    for (auto& [name, state] : states_) names.push_back(name);
    return names;
}

float Animator::GetFloat(const std::string& name) const { return Lookup(floats_, name); }
int Animator::GetInteger(const std::string& name) const { return Lookup(ints_, name); }
bool Animator::GetBool(const std::string& name) const { return Lookup(bools_, name); }

void Animator::ReadFields(const ComponentFields& fields) {
    speed = fields.Get<float>("speed", 1);
    if (!fields.Has("states") || !fields.Raw()["states"].is_array()) return;
    for (const auto& s : fields.Raw()["states"]) {
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) continue;
        AddState(s["name"].get<std::string>(), s.value("length", 1.0f), s.value("loop", false));
    }
}

void Animator::Update() {
    auto it = states_.find(current_);
    if (it == states_.end()) return;
    time_ += static_cast<float>(Engine::Current().time().deltaTime()) * speed;
    if (!it->second.loop) time_ = std::min(time_, it->second.length);
    if (time_ < 0) time_ = 0;
}

}  // namespace engine
