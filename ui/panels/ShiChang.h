#pragma once
// The market panel: a notice it shows and hides.
#include <memory>

#include "platform/engine/SceneObject.h"
#include "ui/panels/ScreenPanel.h"

class ShiChang : public ScreenPanel {
public:
    std::shared_ptr<engine::SceneObject> ggAlyeMsg;

    ShiChang() {
        AddOperation("GoMarketButtin", [this] { GoMarketButtin(); });
        AddOperation("HidesMarketButtin", [this] { HidesMarketButtin(); });
    }
    void GoMarketButtin() { Show(ggAlyeMsg, true, "ggAlyeMsg"); }
    void HidesMarketButtin() { Show(ggAlyeMsg, false, "ggAlyeMsg"); }

    // ggAlyeMsg (object path)
    void ReadFields(const engine::ComponentFields& fields) override;
};
