#pragma once
// RoationTrans with the label "正在进入修仙界.N%", revealing mian_targetObj after 100 frames;
// it hides nothing when first enabled.
#include <memory>
#include <string>

#include "platform/engine/Component.h"

namespace engine {
class SceneObject;
namespace ui {
class Text;
}
}  // namespace engine

class RoationTrans3 : public engine::Component {
public:
    float rationSpeed = 30;
    int addSpeedTimers = 0;
    std::shared_ptr<engine::ui::Text> roation_Label;
    std::shared_ptr<engine::SceneObject> mian_targetObj;

    std::string TypeName() const override { return "RoationTrans3"; }
    void Update() override;
};
