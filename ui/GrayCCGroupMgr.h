#pragma once
// Greys out a whole group of graphics, or restores it: every graphic under the object,
// inactive ones included, gets the shared grey material (or none, which restores each
// graphic's default and clears any material other code had set).
//
// The grey material is made once, from the shader "Custom/UI-Gray" that the content provides;
// while that shader is missing GetGrayMat logs "null" and gives none, so greying then removes
// custom materials instead.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/ui/Material.h"

class GrayCCGroupMgr : public engine::Component {
public:
    static constexpr const char* kGrayShader = "Custom/UI-Gray";
    static inline std::shared_ptr<engine::ui::Material> grayMat;

    // Greys out (true) or restores (false) this component's own object.
    void Gray(bool gray) { SetGray(&sceneObject(), gray); }
    static void SetGray(engine::SceneObject* group, bool gray);
    static std::shared_ptr<engine::ui::Material> GetGrayMat();

    // Gray (bool): applied when the component wakes
    void ReadFields(const engine::ComponentFields& fields) override;
    void Awake() override;

private:
    bool grayAtStart_ = false;
};
