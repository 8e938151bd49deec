/*
 * Keeps the panels' data in memory and builds each list the first time it is asked for. Panels
 * reach it through the shared instance pointer, which is set on enable and cleared on destruction.
 * The lists hold shared pointers, so a panel that copied a list still sees the changes
 * UpdateDataByID makes to a stage.
 */
#include "ui/panels/DataCashMgr.h"

#include <array>

#include "platform/engine/Engine.h"

namespace {

constexpr std::array<const char*, 10> kStageNames = {"魔窟探险", "灵潮汹涌", "天谴降临", "禁地突围", "妖王巢穴",
                                                     "混沌战场", "法宝认主", "仙途迷障", "剑阵绝杀", "巅峰对决"};

}  // namespace

void DataCashMgr::OnEnable() {
    // Only a component's first enable claims the slot, so enabling an older manager again does not
    // take it back from a newer one.
    if (!enabledOnce_) instance = this;
    enabledOnce_ = true;
}

void DataCashMgr::OnDestroy() {
    // The slot is cleared only while it still points here: a newer manager stays registered, and
    // no pointer to a destroyed one is left behind.
    if (instance == this) instance = nullptr;
}

DataList<CardInfosData>& DataCashMgr::GetcardInfosDataList() {
    // Empty means not built yet, so a list cleared through the returned reference is filled again
    // with starting values. The third stage (i = 2) gets level 60, 0 of 30 wins, reward 3000 and
    // _ID 2.
    if (cardInfosDataList.empty())
        for (int i = 0; i < static_cast<int>(kStageNames.size()); ++i)
            cardInfosDataList.push_back(std::make_shared<CardInfosData>(
                CardInfosData{kStageNames[static_cast<size_t>(i)], 20 * (i + 1), 10 * (i + 1), 0, 1000 * (i + 1), i}));
    return cardInfosDataList;
}

DataList<HudongData>& DataCashMgr::GetHudongDataDataList() {
    if (hudongDataDataList.empty()) {
        const HudongData table[] = {
            {"看视频获得元宝", 1, 0, 20, "观看一段视频即可随机获得元宝。", 0},
            {"看视频获得铜钱", 1, 0, 20, "观看一段视频即可随机获得铜钱。", 1},
            {"全明星试炼大赛", 5, 0, 3, "参加随机试炼大赛即可活动秘密功法。", 2},
            {"秘籍探索大赛", 10, 0, 3, "参加秘籍探索大赛，完成任务即可获得神秘装备。", 3},
            {"淘宝大赛", 30, 0, 3, "参加淘宝大赛，第一名即可获得元宝x200。", 4},
        };
        // Each row is copied into an object of its own, so the list does not depend on the local
        // table.
        for (auto& d : table) hudongDataDataList.push_back(std::make_shared<HudongData>(d));
    }
    return hudongDataDataList;
}

DataList<ChengJiuData>& DataCashMgr::GetChengJiuDataDataList() {
    if (chengjiuDataDataList.empty()) {
        // The numbers are progress, goal and reward: 0, 100, 200 shows as 0/100 with a reward of
        // 200. Row order decides which card an achievement fills.
        const ChengJiuData table[] = {
            {"观看100个视频", 0, 100, 200},   {"观看200个视频", 0, 200, 300},   {"观看400个视频", 0, 400, 500},
            {"历练战胜100场", 0, 100, 200},   {"历练战胜300场", 0, 300, 400},   {"历练战胜1300场", 0, 1300, 1000},
            {"拥有100套功法", 0, 100, 1000},  {"拥有100套装备", 0, 100, 300},   {"拥有20件法宝", 0, 20, 1000},
            {"等级达到Lv.10级", 0, 10, 2000}, {"等级达到Lv.30级", 0, 30, 4000},
        };
        for (auto& d : table) chengjiuDataDataList.push_back(std::make_shared<ChengJiuData>(d));
    }
    return chengjiuDataDataList;
}

DataList<LiBaoDatas>& DataCashMgr::GetLiBaoDataList() {
    if (liBaoDataDataList.empty()) {
        const LiBaoDatas table[] = {
            {"2级奖励礼包", 2}, {"5级奖励礼包", 5}, {"8级奖励礼包", 8}, {"20级奖励礼包", 20}, {"50级奖励礼包", 50},
        };
        for (auto& d : table) liBaoDataDataList.push_back(std::make_shared<LiBaoDatas>(d));
    }
    return liBaoDataDataList;
}

std::shared_ptr<CardInfosData> DataCashMgr::UpdateDataByID(int ID) {
    // Going through the getter builds the list if no panel has asked for it yet, so an update also
    // works as the first call.
    auto& stages = GetcardInfosDataList();
    for (size_t i = 0; i < stages.size() && i < 10; ++i)
        if (stages[i]->_ID == ID) {
            // The count is raised on the shared object itself, and the caller gets that same
            // object back, not a copy.
            ++stages[i]->NowBattleNumber;
            engine::Engine::Current().log().Message("修改成功#");
            return stages[i];
        }
    // An unknown id changes nothing and gives null, which the caller has to handle.
    return nullptr;
}
