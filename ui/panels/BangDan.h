#pragma once
// The ranking panel. InitLogicsAll adds rows made from the row template under the row parent,
// 55 units apart from y = -92, while three falling counters (level, score, power) stay above
// 0, at most 51; rows past the twelfth name "********". Each call adds rows; earlier ones stay.
// When first enabled it only hides mAltersNode.
#include <array>
#include <memory>

#include "platform/engine/SceneObject.h"
#include "ui/panels/ScreenPanel.h"

class BangDan : public ScreenPanel {
public:
    std::shared_ptr<engine::SceneObject> mItemNode, mparentItemNode, mAltersNode;
    std::array<const char*, 12> npclNames = {"玉清道尊", "赤霄剑仙", "灵幻真君", "紫炎圣主",   "太玄仙尊", "寒霜剑姬",
                                             "清风散人", "赤霞剑仙", "万毒仙翁", "太极张三丰", "昆仑道长", "地侠仙子"};

    BangDan();
    void InitLogicsAll();
    void ShowAlterMsg() { Show(mAltersNode, true, "mAltersNode"); }
    void HideAlterMsg() { Show(mAltersNode, false, "mAltersNode"); }

    void OnEnable() override;
    // mItemNode, mparentItemNode, mAltersNode (object paths)
    void ReadFields(const engine::ComponentFields& fields) override;
};
