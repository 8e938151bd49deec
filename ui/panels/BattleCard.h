#pragma once
// The battle stages panel: the first eight stages of the store's ten as cards at
// "List/ScrollView/Viewport/Content/Ima1".."Ima8", each with a button that fights the stage.
// A fight counts one more win for the stage (without limit), rebuilds the cards and shows the
// result pop-up; the drawn outcome ("战斗胜利" below 80 of 1..99, else "战斗失败") changes no data.
#include <memory>

#include "platform/engine/SceneObject.h"
#include "ui/panels/DataCashMgr.h"
#include "ui/panels/ScreenPanel.h"

class BattleCard : public ScreenPanel {
public:
    static constexpr int kCards = 8;
    std::shared_ptr<engine::SceneObject> batlle_ExitNode;
    DataList<CardInfosData> cardInfosDataList;

    BattleCard();
    void InitCards();
    // The stage fight of a card's button.
    void BattlCardNode(const std::shared_ptr<CardInfosData>& stage);
    void BattleExit(const CardInfosData& stage);
    void Hidebatlle_ExitNode() { Show(batlle_ExitNode, false, "batlle_ExitNode"); }

    void OnEnable() override;
    // batlle_ExitNode (object path)
    void ReadFields(const engine::ComponentFields& fields) override;
};
