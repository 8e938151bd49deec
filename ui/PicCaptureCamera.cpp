/*
 * Saves numbered screenshots on a key press; the first enable sets the counter and the name
 * prefix, replacing earlier values, and later enables keep the count.
 */
#include "ui/PicCaptureCamera.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"

void PicCaptureCamera::OnEnable() {
    if (setUp_) return;
    setUp_ = true;
    indxs = 1;
    fileNames = "Pic_";
}

void PicCaptureCamera::LateUpdate() {
    auto& eng = engine::Engine::Current();
    if (!eng.input().GetKeyDown(engine::KeyCode::L)) return;
    eng.CaptureScreenshot(eng.application().dataPath() + fileNames + std::to_string(indxs) + ".png");
    ++indxs;
}
