#pragma once
// A loading spinner: turns its scene object about the view axis, rationSpeed degrees per
// second, every frame.
#include "platform/engine/Component.h"

class RoationTrans2 : public engine::Component {
public:
    float rationSpeed = 30;

    std::string TypeName() const override { return "RoationTrans2"; }
    void Update() override;

    // Turns `c`'s object by -speed x frame time degrees about the view axis.
    static void Turn(engine::Component& c, float speed);
};
