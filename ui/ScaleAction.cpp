/*
 * Starts one endless tween on the first enable and keeps its handle, which is also the guard
 * against starting a second one. scale and moveTime are handed over at that moment, so they have
 * to be set before it.
 */
#include "ui/ScaleAction.h"

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentFields.h"
#include "platform/tween/TweenManager.h"

void ScaleAction::OnEnable() {
    if (pulse_) return;
    auto t = engine::tween::TweenManager::Scale(sceneObjectRef(), scale, moveTime);
    t->SetEase(engine::tween::Ease::Linear).SetLoops(-1, engine::tween::LoopType::Yoyo);
    pulse_ = t;
}

void ScaleAction::Reset() { transform().localScale = {1, 1, 1}; }

void ScaleAction::ReadFields(const engine::ComponentFields& f) {
    // Only a list of exactly three numbers is taken; any other shape leaves the current scale in
    // place.
    if (f.Has("scale")) {
        const auto& s = f.Raw().at("scale");
        if (s.is_array() && s.size() == 3 && s[0].is_number() && s[1].is_number() && s[2].is_number())
            scale = {s[0].get<float>(), s[1].get<float>(), s[2].get<float>()};
    }
    moveTime = f.Get<float>("moveTime", moveTime);
    delyTime = f.Get<float>("delyTime", delyTime);
}
