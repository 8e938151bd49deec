/*
 * Shows battle stages as cards and runs a fight from a card's button. InitCards serves both the
 * first fill and the refresh after a fight. The panel's list shares its stage objects with the
 * store, so a win counted there is visible here without reloading. A press runs BattlCardNode,
 * which updates the store, refills the cards and then opens the result pop-up.
 */
#include "ui/panels/BattleCard.h"

#include "platform/engine/ComponentFields.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/text/Format.h"
#include "platform/engine/ui/Button.h"

BattleCard::BattleCard() {
    AddOperation("Hidebatlle_ExitNode", [this] { Hidebatlle_ExitNode(); });
}

void BattleCard::OnEnable() {
    if (!FirstEnable()) return;
    Hidebatlle_ExitNode();
    // Without a store the list stays empty, and InitCards then has nothing to fill.
    if (auto* store = DataCashMgr::GetInstance()) cardInfosDataList = store->GetcardInfosDataList();
    InitCards();
}

void BattleCard::InitCards() {
    using engine::text::Format;
    auto& log = engine::Engine::Current().log();
    for (int n = 1; n <= kCards && n <= static_cast<int>(cardInfosDataList.size()); ++n) {
        const auto& stage = cardInfosDataList[static_cast<size_t>(n - 1)];
        auto card = Child(&sceneObject(), Format("List/ScrollView/Viewport/Content/Ima{0}", n));
        // A card absent from the scene is skipped and the rest are still filled; one without a
        // button keeps its texts but cannot start a fight.
        if (!card) continue;
        SetText(card.get(), "Text1", stage->Name);
        SetText(card.get(), "Text2", Format("难度系数 : {0}", stage->Level));
        SetText(card.get(), "Text3", Format("已完成: {0}/{1}", stage->NowBattleNumber, stage->MaxBatlleNumber));
        log.Message(stage->Name + " : " + std::to_string(stage->NowBattleNumber));
        SetText(card.get(), "Text4", Format("通关奖励 : {0}", stage->RewardNum));
        auto buttonObject = Child(card.get(), "Button");
        auto button = buttonObject ? buttonObject->GetComponent<engine::ui::Button>() : nullptr;
        if (!button) continue;
        // InitCards runs again after each fight, so without this the listeners would pile up and
        // one press would fight the stage several times.
        button->onClick.RemoveAllListeners();
        // The listener holds the panel weakly, so the button does not keep it in memory and a
        // press after the panel is gone does nothing. The stage is held strongly and stays valid
        // for as long as the listener does.
        std::weak_ptr<engine::Object> weak = shared_from_this();
        button->onClick.AddListener([weak, stage] {
            if (auto self = std::static_pointer_cast<BattleCard>(weak.lock()); self && self->IsAlive())
                self->BattlCardNode(stage);
        });
    }
}

// The store is updated first so that cards and pop-up both show the new count: a stage at 0/10
// reads 1/10 in both. With no store or an unknown id, the stage passed in is shown with its count
// unchanged.
void BattleCard::BattlCardNode(const std::shared_ptr<CardInfosData>& stage) {
    auto* store = DataCashMgr::GetInstance();
    auto fought = store ? store->UpdateDataByID(stage->_ID) : nullptr;
    InitCards();
    BattleExit(fought ? *fought : *stage);
}

void BattleCard::BattleExit(const CardInfosData& stage) {
    using engine::text::Format;
    Show(batlle_ExitNode, true, "batlle_ExitNode");
    auto* node = batlle_ExitNode.get();
    SetText(node, "Text1", Format("关卡 : {0}", stage.Name));
    // 79 of the 99 possible draws win, about four in five.
    SetText(node, "Te1", engine::Engine::Current().random().Range(1, 100) < 80 ? "战斗胜利" : "战斗失败");
    SetText(node, "Text2", Format("难度系数 : {0}", stage.Level));
    SetText(node, "Text3", Format("通关奖励 : {0}", "暂无"));
    SetText(node, "Text4", Format("已完成 : {0}/{1}", stage.NowBattleNumber, stage.MaxBatlleNumber));
}

void BattleCard::ReadFields(const engine::ComponentFields& f) {
    if (auto o = f.Object("batlle_ExitNode")) batlle_ExitNode = o;
}
