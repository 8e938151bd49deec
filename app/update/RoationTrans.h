#pragma once
// A loading spinner with a counting label: for 100 frames it turns and counts "正在加载中.N%"
// (N is the frame count, not a measured progress), then shows 100 and reveals
// login_targetObj, which it hid when first enabled.
#include <memory>
#include <string>

#include "platform/engine/Component.h"

namespace engine {
class SceneObject;
namespace ui {
class Text;
}
}  // namespace engine

class RoationTrans : public engine::Component {
public:
    float rationSpeed = 30;
    int addSpeedTimers = 0;
    std::shared_ptr<engine::ui::Text> roation_Label;
    std::shared_ptr<engine::SceneObject> login_targetObj;

    std::string TypeName() const override { return "RoationTrans"; }
    void OnEnable() override;
    void Update() override;

    // One frame of a counting spinner; shared with RoationTrans3.
    static void Count(engine::Component& c, float speed, int& counter, engine::ui::Text* label, const char* format,
                      engine::SceneObject* target);

private:
    bool firstEnableDone_ = false;
};
