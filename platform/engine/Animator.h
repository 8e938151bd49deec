#pragma once
// A small animator: named states, each with a length in seconds and whether it loops, one of
// them playing. Scripts start states by name, set parameters and read where the playing state
// is. Time advances with the game's frame time times `speed`; a state that does not loop
// stays at its end.
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {

struct AnimatorStateInfo {
    std::string name;
    float length = 0;
    float normalizedTime = 0;  // 1 per completed pass; grows past 1 for a looping state
    bool loop = false;
    bool IsName(const std::string& n) const { return n == name; }
};

class Animator : public Component {
public:
    float speed = 1;

    // Adds (or replaces) a state; the first one added plays until another is started.
    void AddState(const std::string& name, float length, bool loop);
    bool HasState(const std::string& name) const;
    // Starts a state from `normalizedTime` (0 = its beginning); an unknown name is an error
    // naming the state.
    void Play(const std::string& name, float normalizedTime = 0);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    std::vector<std::string> StateNames() const;

    void SetFloat(const std::string& name, float v) { floats_[name] = v; }
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int v) { ints_[name] = v; }
    int GetInteger(const std::string& name) const;
    void SetBool(const std::string& name, bool v) { bools_[name] = v; }
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name) { bools_[name] = true; }
    void ResetTrigger(const std::string& name) { bools_[name] = false; }

    // states: [{"name": "Idle", "length": 1, "loop": true}, ...]
    void ReadFields(const ComponentFields& fields) override;
    void Update() override;

private:
    struct State {
        float length = 0;
        bool loop = false;
    };
    std::map<std::string, State> states_;
    std::string current_;
    float time_ = 0;  // seconds into the current state
    std::map<std::string, float> floats_;
    std::map<std::string, int> ints_;
    std::map<std::string, bool> bools_;
};

}  // namespace engine
