#pragma once
// The main screen: shows and hides the eight panels and the two pop-ups, and shows the two
// currencies. When first enabled it writes the coin labels and hides every panel and pop-up.
// The labels change only in RefereCoin, which hiding a panel (not a pop-up) also runs, so a
// currency gained in a panel shows once that panel is closed through the main screen.
#include <memory>

#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Text.h"
#include "ui/panels/DataCashMgr.h"
#include "ui/panels/ScreenPanel.h"

class MainAppScrips : public ScreenPanel {
public:
    using Node = std::shared_ptr<engine::SceneObject>;
    Node m_AppAddSpeedNode, m_AppLevelNode, m_BattleNode;
    std::shared_ptr<engine::ui::Text> m_TyanBaoLabel, m_TongLabel;
    std::shared_ptr<DataCashMgr> dfataCashMgr;
    Node m_ZhuangBeiNode, m_GongFaNode, m_HuoDongNode, m_ChengJiuNode, m_BangDanNode, m_BeiBaoNode, m_ShiChangNode;

    MainAppScrips();

    // "{Tong_Qian}(+2/天)" and "{Yuan_Bao}".
    void RefereCoin();

    void SetShiChangTrue() { Show(m_ShiChangNode, true, "m_ShiChangNode"); }
    void SetShiChangsVisbleFalse() { HidePanel(m_ShiChangNode, "m_ShiChangNode"); }
    void SetBeiBaoTrue() { Show(m_BeiBaoNode, true, "m_BeiBaoNode"); }
    void SetBeiBaoVisbleFalse() { HidePanel(m_BeiBaoNode, "m_BeiBaoNode"); }
    void SetBangDanTrue() { Show(m_BangDanNode, true, "m_BangDanNode"); }
    void SetBangDanVisbleFalse() { HidePanel(m_BangDanNode, "m_BangDanNode"); }
    void SetHuoDongTrue() { Show(m_HuoDongNode, true, "m_HuoDongNode"); }
    void SetHuoDongVisbleFalse() { HidePanel(m_HuoDongNode, "m_HuoDongNode"); }
    void SetChengJiuTrue() { Show(m_ChengJiuNode, true, "m_ChengJiuNode"); }
    void SetChengJiuVisbleFalse() { HidePanel(m_ChengJiuNode, "m_ChengJiuNode"); }
    void SetGongFaTrue() { Show(m_GongFaNode, true, "m_GongFaNode"); }
    void SetGongFaVisbleFalse() { HidePanel(m_GongFaNode, "m_GongFaNode"); }
    void SetZhuangBeiTrue() { Show(m_ZhuangBeiNode, true, "m_ZhuangBeiNode"); }
    void SetZhuangBeiVisbleFalse() { HidePanel(m_ZhuangBeiNode, "m_ZhuangBeiNode"); }
    void SetBattleNodeVisbleTrue() { Show(m_BattleNode, true, "m_BattleNode"); }
    void SetApBattleNodeVisbleFalse() { HidePanel(m_BattleNode, "m_BattleNode"); }
    void SetAppAddSpeedNodeVisbleTrue() { Show(m_AppAddSpeedNode, true, "m_AppAddSpeedNode"); }
    void SetAppAddSpeedNodeVisbleFalse() { Show(m_AppAddSpeedNode, false, "m_AppAddSpeedNode"); }
    void SetAppLevelUpNodeVisbleTrue() { Show(m_AppLevelNode, true, "m_AppLevelNode"); }
    void SetAppLevelUpNodeVisbleFalse() { Show(m_AppLevelNode, false, "m_AppLevelNode"); }

    void OnEnable() override;
    // every reference above, as object paths
    void ReadFields(const engine::ComponentFields& fields) override;

private:
    void HidePanel(const Node& node, const char* field);
};
