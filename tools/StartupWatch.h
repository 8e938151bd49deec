#pragma once
// Watches a `corvane run` for what a user at a terminal must hear about: a start-up waiting on
// the consent panel with nobody to answer it (said once, with the flag that answers it), and
// scripts that did not start ("Main.lua" missing or failing, Game.OnInitOK missing or raising),
// which ends the run so the command can exit 1 naming why.
#include <string>

#include "platform/engine/Component.h"

namespace corvane::tools {

class StartupWatch : public engine::Component {
public:
    // `consentAnswered`: --consent was given, so a waiting panel is answered and needs no hint.
    explicit StartupWatch(bool consentAnswered) : consentAnswered_(consentAnswered) {}
    void Update() override;

    // Why the scripts did not start; empty while all is well.
    const std::string& failure() const { return failure_; }

private:
    bool consentAnswered_;
    bool hinted_ = false;
    std::string failure_;
};

}  // namespace corvane::tools
