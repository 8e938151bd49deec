/*
 * Answers permission requests from sets of names and a policy, with no real dialog. Each request
 * picks its answer at once and posts it to the main thread queue, where the sets are updated and
 * the matching callback runs. The posted closure holds the shared state, not this object.
 */
#include "platform/engine/Permissions.h"

#include "platform/engine/Engine.h"

namespace engine {

DesktopPermissions::DesktopPermissions() : state_(std::make_shared<State>()) {}

bool DesktopPermissions::HasUserAuthorizedPermission(const std::string& name) const {
    return state_->granted.count(name) != 0;
}

void DesktopPermissions::RequestUserPermission(const std::string& name, PermissionCallbacks callbacks) {
    ++state_->requests;
    // An existing grant wins over "don't ask again", and both win over the policy. Later policy
    // changes or a Revoke do not alter an answer already posted.
    Policy answer = state_->policy;
    if (state_->granted.count(name))
        answer = Policy::Grant;
    else if (state_->dontAskAgain.count(name))
        answer = Policy::DenyAndDontAskAgain;

    // The answer is decided now (the user's choice at the dialog) and delivered next frame.
    Engine::Current().mainThread().Post([state = state_, name, answer, callbacks = std::move(callbacks)] {
        switch (answer) {
            case Policy::Grant:
                // Recorded before the callback, so a callback that queries the permission already
                // sees it granted.
                state->granted.insert(name);
                if (callbacks.granted) callbacks.granted(name);
                break;
            case Policy::Deny:
                if (callbacks.denied) callbacks.denied(name);
                break;
            case Policy::DenyAndDontAskAgain:
                state->dontAskAgain.insert(name);
                if (callbacks.deniedAndDontAskAgain) callbacks.deniedAndDontAskAgain(name);
                break;
        }
    });
}

// Clearing "don't ask again" means that after a later Revoke, requests follow the policy again.
void DesktopPermissions::Grant(const std::string& name) {
    state_->granted.insert(name);
    state_->dontAskAgain.erase(name);
}

void DesktopPermissions::Revoke(const std::string& name) { state_->granted.erase(name); }

// The policy and the request count are kept.
void DesktopPermissions::Reset() {
    state_->granted.clear();
    state_->dontAskAgain.clear();
}

void DesktopPermissions::SetPolicy(Policy policy) { state_->policy = policy; }
DesktopPermissions::Policy DesktopPermissions::policy() const { return state_->policy; }
int DesktopPermissions::requestCount() const { return state_->requests; }

}  // namespace engine
