#pragma once
// The activities panel: when first enabled the store's five activities fill
// "List/ScrollView/Viewport/Content/Ima1".."Ima5", each with a button that runs the activity.
// Running one counts it (with no check against its maximum or level), fills the list again and
// shows the reward pop-up; activity 0 grants 100 x (1..6) 元宝 and activity 1 500 x (1..19)
// 铜钱, the others nothing (the pop-up keeps its previous text).
#include <memory>

#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Text.h"
#include "ui/panels/DataCashMgr.h"
#include "ui/panels/ScreenPanel.h"

class HuoDongScripts : public ScreenPanel {
public:
    static constexpr int kCards = 5;
    std::shared_ptr<engine::SceneObject> battleObers;
    std::shared_ptr<engine::ui::Text> huodongText;
    DataList<HudongData> cardInfosDataList;

    HuoDongScripts();
    void InitList();
    void Actionhanmdler(const std::shared_ptr<HudongData>& activity);
    void SetFalseActionhanmdler() { Show(battleObers, false, "battleObers"); }

    void OnEnable() override;
    // battleObers, huodongText (object paths)
    void ReadFields(const engine::ComponentFields& fields) override;
};
