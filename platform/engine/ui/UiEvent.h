#pragma once
// Interface events scripts hold: a list of listeners raised with no argument, a real or a
// text. An event is either its own (made with New) or the view of a component's event
// (Slider.onValueChanged), which keeps the component alive while the view exists.
//
//   auto e = std::make_shared<UiEventOf<float>>();
//   auto token = e->AddListener([](float v) { ... });
//   e->Invoke(0.5f);
//   e->RemoveListener(token);
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Event.h"

namespace engine::ui {

class UiEventBase {
public:
    virtual ~UiEventBase() = default;
    virtual size_t ListenerCount() const = 0;
    virtual void RemoveAllListeners() = 0;
};

template <class... A>
class UiEventOf : public UiEventBase {
public:
    using Token = typename Event<A...>::Token;

    UiEventOf() : own_(std::make_shared<Event<A...>>()), event_(own_.get()) {}
    UiEventOf(std::shared_ptr<void> owner, Event<A...>& event) : keep_(std::move(owner)), event_(&event) {}

    Token AddListener(std::function<void(A...)> fn) { return event_->AddListener(std::move(fn)); }
    void RemoveListener(Token t) { event_->RemoveListener(t); }
    void Invoke(A... args) const { event_->Invoke(args...); }
    size_t ListenerCount() const override { return event_->ListenerCount(); }
    void RemoveAllListeners() override { event_->RemoveAllListeners(); }
    Event<A...>& event() const { return *event_; }

private:
    std::shared_ptr<Event<A...>> own_;
    std::shared_ptr<void> keep_;
    Event<A...>* event_;
};

// The kinds scripts see under their own names.
class UiEvent : public UiEventOf<> {
public:
    using UiEventOf::UiEventOf;
};
class UiEventReal : public UiEventOf<float> {
public:
    using UiEventOf::UiEventOf;
};
class UiEventText : public UiEventOf<std::string> {
public:
    using UiEventOf::UiEventOf;
};
class SliderEvent : public UiEventOf<float> {
public:
    using UiEventOf::UiEventOf;
};
class ToggleEvent : public UiEventOf<bool> {
public:
    using UiEventOf::UiEventOf;
};
class SubmitEvent : public UiEventOf<std::string> {
public:
    using UiEventOf::UiEventOf;
};

}  // namespace engine::ui
