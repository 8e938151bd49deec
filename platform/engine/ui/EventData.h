#pragma once
// The base of what interface event handlers are handed: it can be marked used, so later
// handlers leave it alone.

namespace engine::ui {

class EventData {
public:
    virtual ~EventData() = default;
    bool used() const { return used_; }
    void Use() { used_ = true; }
    void Reset() { used_ = false; }

private:
    bool used_ = false;
};

}  // namespace engine::ui
