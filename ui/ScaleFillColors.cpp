/*
 * Moves an alpha value up and down by frame time and writes it to the image, with isAddClolr
 * holding the direction.
 */
#include "ui/ScaleFillColors.h"

#include "platform/engine/Engine.h"

void ScaleFillColors::OnEnable() {
    if (setUp_) return;
    setUp_ = true;
    mColors = GetComponent<engine::ui::Image>();
    mColorGa = 171;
    delatFky = 77.1f;
    isAddClolr = false;
}

void ScaleFillColors::Update() {
    const float step = delatFky * static_cast<float>(engine::Engine::Current().time().deltaTime());
    if (isAddClolr) {
        mColorGa += step;
        // The direction turns only after a limit is passed, so the value may overshoot by up to
        // one step. One way is 161 units, about 2.1 seconds at 77.1 per second.
        if (mColorGa > 171) isAddClolr = false;
    } else {
        mColorGa -= step;
        if (mColorGa < 10) isAddClolr = true;
    }
    if (mColors) mColors->SetColor({1, 0, 0, mColorGa / 255});
}
