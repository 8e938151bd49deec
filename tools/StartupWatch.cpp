/*
 * Checks at each Update for an unanswered consent panel and a script start failure, printing a
 * hint for the first and quitting on the second.
 */
#include "tools/StartupWatch.h"

#include <iostream>

#include "app/bootstrap/AppMainManager.h"
#include "platform/engine/Engine.h"
#include "tools/HeadlessConsent.h"

namespace corvane::tools {

void StartupWatch::Update() {
    if (!consentAnswered_ && !hinted_ && WaitingConsentPanel()) {
        hinted_ = true;
        std::cerr << "corvane run: waiting for the privacy consent; answer with --consent accept|decline" << std::endl;
    }
    // The empty check makes the first failure stick and Quit run once.
    if (failure_.empty() && AppMainManager::Instance && !AppMainManager::Instance->startFailure.empty()) {
        failure_ = AppMainManager::Instance->startFailure;
        engine::Engine::Current().Quit();
    }
}

}  // namespace corvane::tools
