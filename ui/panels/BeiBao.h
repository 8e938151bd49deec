#pragma once
// The bag: when first enabled (once per component) one cell per gift pack, copied from the cell
// template under the cell parent in rows of four (x from -388 by 258, rows 270 apart from
// y = -136), each showing the pack's name and "数量:1".
#include <memory>

#include "platform/engine/SceneObject.h"
#include "ui/panels/ScreenPanel.h"

class BeiBao : public ScreenPanel {
public:
    std::shared_ptr<engine::SceneObject> mItemNode, mparentItemNode, mAlterNode;
    bool osInitRandk = false;

    BeiBao();
    void GoMarketButtin() { Show(mAlterNode, true, "mAlterNode"); }
    void HidesMarketButtin() { Show(mAlterNode, false, "mAlterNode"); }

    void OnEnable() override;
    // mItemNode, mparentItemNode, mAlterNode (object paths)
    void ReadFields(const engine::ComponentFields& fields) override;
};
