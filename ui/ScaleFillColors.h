#pragma once
// A blinking red fill on the image of the same object: its alpha (mColorGa / 255) falls by
// delatFky per second until it is below 10, then rises until it is above 171, and again.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/ui/Image.h"

class ScaleFillColors : public engine::Component {
public:
    std::shared_ptr<engine::ui::Image> mColors;
    float mColorGa = 171;
    float delatFky = 77.1f;
    bool isAddClolr = false;

    void OnEnable() override;
    void Update() override;

private:
    bool setUp_ = false;
};
