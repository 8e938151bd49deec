/*
 * Advances the counting spinners by one step per frame. Count works on the caller's own counter,
 * so RoationTrans and RoationTrans3 share it without sharing state.
 */
#include "app/update/RoationTrans.h"

#include "app/update/RoationTrans2.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/text/Format.h"
#include "platform/engine/ui/Text.h"

void RoationTrans::Count(engine::Component& c, float speed, int& counter, engine::ui::Text* label, const char* format,
                         engine::SceneObject* target) {
    // Once the counter is 100 nothing more happens, so the target is revealed once.
    if (counter >= 100) return;
    RoationTrans2::Turn(c, speed);
    ++counter;
    if (label) label->SetText(engine::text::Format(format, counter));
    if (counter == 100 && target) target->SetActive(true);
}

void RoationTrans::OnEnable() {
    if (firstEnableDone_) return;
    firstEnableDone_ = true;
    if (login_targetObj) login_targetObj->SetActive(false);
}

void RoationTrans::Update() {
    Count(*this, rationSpeed, addSpeedTimers, roation_Label.get(), "正在加载中.{0}%", login_targetObj.get());
}
