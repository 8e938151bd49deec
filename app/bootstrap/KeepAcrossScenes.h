#pragma once
// Marks its scene object to survive scene changes when first enabled.
#include "platform/engine/Component.h"

class KeepAcrossScenes : public engine::Component {
public:
    void OnEnable() override;
};
