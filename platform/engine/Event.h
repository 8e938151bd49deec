#pragma once
// A multicast event: listeners run in the order they were added. Adding or removing
// listeners while the event is being raised is safe; removed ones are not called again, and a
// listener that removes itself (or all listeners) runs to its end with its captures intact.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using Token = uint64_t;

    Token AddListener(Listener fn) {
        Token t = ++next_;
        entries_->push_back({t, std::make_shared<Slot>(Slot{std::move(fn), false})});
        return t;
    }
    void RemoveListener(Token t) {
        auto& v = *entries_;
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it->token == t) {
                it->slot->removed = true;
                v.erase(it);
                return;
            }
    }
    void RemoveAllListeners() {
        for (auto& e : *entries_) e.slot->removed = true;
        entries_->clear();
    }
    size_t ListenerCount() const { return entries_->size(); }

    void Invoke(Args... args) const {
        // The snapshot keeps every slot (and the listener running) alive while listeners change
        // the list; a slot removed meanwhile is skipped.
        auto snapshot = *entries_;
        for (auto& e : snapshot)
            if (!e.slot->removed && e.slot->fn) e.slot->fn(args...);
    }

private:
    struct Slot {
        Listener fn;
        bool removed;
    };
    struct Entry {
        Token token;
        std::shared_ptr<Slot> slot;
    };
    std::shared_ptr<std::vector<Entry>> entries_ = std::make_shared<std::vector<Entry>>();
    Token next_ = 0;
};

}  // namespace engine
