#pragma once
// Holds the loading screen's parts for the scripts; the host neither reads nor writes them.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentFields.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

class LoadingUIManager : public engine::Component {
public:
    std::shared_ptr<engine::SceneObject> loadingTransform;
    std::shared_ptr<engine::ui::Image> slider;
    std::shared_ptr<engine::ui::Text> text;

    void ReadFields(const engine::ComponentFields& f) override {
        loadingTransform = f.Object("loadingTransform");
        slider = f.ComponentOf<engine::ui::Image>("slider");
        text = f.ComponentOf<engine::ui::Text>("text");
    }
};
