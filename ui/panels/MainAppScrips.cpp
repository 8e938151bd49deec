/*
 * Opens and closes the main screen's panels and pop-ups and writes the two currencies into their
 * labels. Buttons reach these methods through the operation names registered in the constructor,
 * and the objects, labels and store come from ReadFields. Closing a panel goes through HidePanel,
 * which also refreshes the labels.
 */
#include "ui/panels/MainAppScrips.h"

#include "platform/engine/ComponentFields.h"
#include "platform/engine/text/Format.h"

MainAppScrips::MainAppScrips() {
    // These strings are what scene data names, so a changed spelling here breaks its button, and
    // that shows only at the click.
    AddOperation("SetShiChangTrue", [this] { SetShiChangTrue(); });
    AddOperation("SetShiChangsVisbleFalse", [this] { SetShiChangsVisbleFalse(); });
    AddOperation("SetBeiBaoTrue", [this] { SetBeiBaoTrue(); });
    AddOperation("SetBeiBaoVisbleFalse", [this] { SetBeiBaoVisbleFalse(); });
    AddOperation("SetBangDanTrue", [this] { SetBangDanTrue(); });
    AddOperation("SetBangDanVisbleFalse", [this] { SetBangDanVisbleFalse(); });
    AddOperation("SetHuoDongTrue", [this] { SetHuoDongTrue(); });
    AddOperation("SetHuoDongVisbleFalse", [this] { SetHuoDongVisbleFalse(); });
    AddOperation("SetChengJiuTrue", [this] { SetChengJiuTrue(); });
    AddOperation("SetChengJiuVisbleFalse", [this] { SetChengJiuVisbleFalse(); });
    AddOperation("SetGongFaTrue", [this] { SetGongFaTrue(); });
    AddOperation("SetGongFaVisbleFalse", [this] { SetGongFaVisbleFalse(); });
    AddOperation("SetZhuangBeiTrue", [this] { SetZhuangBeiTrue(); });
    AddOperation("SetZhuangBeiVisbleFalse", [this] { SetZhuangBeiVisbleFalse(); });
    AddOperation("SetBattleNodeVisbleTrue", [this] { SetBattleNodeVisbleTrue(); });
    AddOperation("SetApBattleNodeVisbleFalse", [this] { SetApBattleNodeVisbleFalse(); });
    AddOperation("SetAppAddSpeedNodeVisbleTrue", [this] { SetAppAddSpeedNodeVisbleTrue(); });
    AddOperation("SetAppAddSpeedNodeVisbleFalse", [this] { SetAppAddSpeedNodeVisbleFalse(); });
    AddOperation("SetAppLevelUpNodeVisbleTrue", [this] { SetAppLevelUpNodeVisbleTrue(); });
    AddOperation("SetAppLevelUpNodeVisbleFalse", [this] { SetAppLevelUpNodeVisbleFalse(); });
    AddOperation("RefereCoin", [this] { RefereCoin(); });
}

void MainAppScrips::OnEnable() {
    if (!FirstEnable()) return;
    RefereCoin();
    // Uses SetActive directly instead of Show, so an absent node passes silently here and is
    // warned about only when an operation needs it.
    for (auto* node : {&m_AppLevelNode, &m_AppAddSpeedNode, &m_BattleNode, &m_ZhuangBeiNode, &m_GongFaNode,
                       &m_BeiBaoNode, &m_BangDanNode, &m_ChengJiuNode, &m_ShiChangNode, &m_HuoDongNode})
        if (engine::Alive(*node)) (*node)->SetActive(false);
}

void MainAppScrips::RefereCoin() {
    // The store comes from the scene field, not from GetInstance, so a running store alone is not
    // enough to fill the labels.
    if (!dfataCashMgr) return Missing("object for \"dfataCashMgr\"");
    // The 2 is a constant in the label, not a value from the store: 1400 reads "1400(+2/天)".
    if (m_TongLabel) m_TongLabel->SetText(engine::text::Format("{0}(+{1}/天)", dfataCashMgr->Tong_Qian, 2));
    if (m_TyanBaoLabel) m_TyanBaoLabel->SetText(engine::text::Format("{0}", dfataCashMgr->Yuan_Bao));
}

void MainAppScrips::HidePanel(const Node& node, const char* field) {
    // Show returns normally after warning about a missing node, so the labels are refreshed even
    // then.
    Show(node, false, field);
    RefereCoin();
}

void MainAppScrips::ReadFields(const engine::ComponentFields& f) {
    // Pairs each field name with the address of its member, so one loop can assign them all; a
    // node without an entry here would never be set from scene data.
    const std::pair<const char*, Node*> nodes[] = {
        {"m_AppAddSpeedNode", &m_AppAddSpeedNode}, {"m_AppLevelNode", &m_AppLevelNode},
        {"m_BattleNode", &m_BattleNode},           {"m_ZhuangBeiNode", &m_ZhuangBeiNode},
        {"m_GongFaNode", &m_GongFaNode},           {"m_HuoDongNode", &m_HuoDongNode},
        {"m_ChengJiuNode", &m_ChengJiuNode},       {"m_BangDanNode", &m_BangDanNode},
        {"m_BeiBaoNode", &m_BeiBaoNode},           {"m_ShiChangNode", &m_ShiChangNode}};
    for (auto [name, node] : nodes)
        if (auto o = f.Object(name)) *node = o;
    if (auto t = f.ComponentOf<engine::ui::Text>("m_TyanBaoLabel")) m_TyanBaoLabel = t;
    if (auto t = f.ComponentOf<engine::ui::Text>("m_TongLabel")) m_TongLabel = t;
    if (auto d = f.ComponentOf<DataCashMgr>("dfataCashMgr")) dfataCashMgr = d;
}
