#pragma once
// A development screenshot key: each frame, after the other per-frame steps, an L key that went
// down this frame saves a screenshot as the application data path followed directly by
// fileNames, indxs and ".png" (no separator is added), then counts indxs up.
#include <string>

#include "platform/engine/Component.h"

class PicCaptureCamera : public engine::Component {
public:
    int indxs = 0;
    std::string fileNames;

    void OnEnable() override;
    void LateUpdate() override;

private:
    bool setUp_ = false;
};
