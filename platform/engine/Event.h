#pragma once
// A multicast event: listeners run in the order they were added. Adding or removing
// listeners while the event is being raised is safe; removed ones are not called again.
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
        entries_->push_back({t, std::make_shared<Listener>(std::move(fn))});
        return t;
    }
    void RemoveListener(Token t) {
        auto& v = *entries_;
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it->token == t) {
                *it->fn = nullptr;
                v.erase(it);
                return;
            }
    }
    void RemoveAllListeners() {
        for (auto& e : *entries_) *e.fn = nullptr;
        entries_->clear();
    }
    size_t ListenerCount() const { return entries_->size(); }

    void Invoke(Args... args) const {
        auto snapshot = *entries_;  // listeners may change the list while we run
        for (auto& e : snapshot)
            if (*e.fn) (*e.fn)(args...);
    }

private:
    struct Entry {
        Token token;
        std::shared_ptr<Listener> fn;
    };
    std::shared_ptr<std::vector<Entry>> entries_ = std::make_shared<std::vector<Entry>>();
    Token next_ = 0;
};

}  // namespace engine
