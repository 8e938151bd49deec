#pragma once
// Answers the privacy consent panel in a headless run, as a user would: once the panel is
// shown and waiting, it presses accept (or decline). Without it a headless run waits on the
// panel, as the phone would.
#include "platform/engine/Component.h"

class Privacys;

namespace corvane::tools {

// The consent panel when it is shown and waiting for an answer; null otherwise.
Privacys* WaitingConsentPanel();

class HeadlessConsent : public engine::Component {
public:
    enum class Answer { Accept, Decline };
    explicit HeadlessConsent(Answer answer) : answer_(answer) {}
    void Update() override;

private:
    Answer answer_;
    bool answered_ = false;
};

}  // namespace corvane::tools
