/*
 * Fills the activity cards from the store's list and grants the reward when a card's button is
 * clicked. InitList writes the texts and binds each button to Actionhanmdler, which raises the
 * count and calls InitList again. The list is copied from the store, but its items are shared, so
 * a count raised here is also seen through the store.
 */
#include "ui/panels/HuoDongScripts.h"

#include "platform/engine/ComponentFields.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/text/Format.h"
#include "platform/engine/ui/Button.h"

HuoDongScripts::HuoDongScripts() {
    AddOperation("SetFalseActionhanmdler", [this] { SetFalseActionhanmdler(); });
}

void HuoDongScripts::OnEnable() {
    if (!FirstEnable()) return;
    // The store has to be enabled before this panel: without it the list stays empty, and a later
    // enable does not try again.
    if (auto* store = DataCashMgr::GetInstance()) cardInfosDataList = store->GetHudongDataDataList();
    InitList();
}

void HuoDongScripts::InitList() {
    using engine::text::Format;
    // Cards count from 1 and the list from 0, so Ima3 shows item 2. Cards beyond the end of the
    // list are left untouched.
    for (int n = 1; n <= kCards && n <= static_cast<int>(cardInfosDataList.size()); ++n) {
        const auto& activity = cardInfosDataList[static_cast<size_t>(n - 1)];
        auto card = Child(&sceneObject(), Format("List/ScrollView/Viewport/Content/Ima{0}", n));
        if (!card) continue;
        SetText(card.get(), "Text1", activity->Name);
        SetText(card.get(), "Text2", Format("今日剩余次数:{0}/{1}", activity->Onces, activity->OncesMax));
        SetText(card.get(), "Text4", Format("等级要求:Lv.{0}", activity->Level));
        SetText(card.get(), "Text3", Format("奖励:{0}", activity->msg));
        auto buttonObject = Child(card.get(), "Button");
        auto button = buttonObject ? buttonObject->GetComponent<engine::ui::Button>() : nullptr;
        if (!button) continue;
        // InitList runs again after every click; without this clearing, a second click would count
        // and pay twice.
        button->onClick.RemoveAllListeners();
        // The listener holds the panel weakly, so a button does not keep it alive, but shares the
        // activity.
        std::weak_ptr<engine::Object> weak = shared_from_this();
        button->onClick.AddListener([weak, activity] {
            if (auto self = std::static_pointer_cast<HuoDongScripts>(weak.lock()); self && self->IsAlive())
                self->Actionhanmdler(activity);
        });
    }
}

void HuoDongScripts::Actionhanmdler(const std::shared_ptr<HudongData>& activity) {
    using engine::text::Format;
    ++activity->Onces;
    InitList();
    Show(battleObers, true, "battleObers");
    auto* store = DataCashMgr::GetInstance();
    auto& random = engine::Engine::Current().random();
    if (activity->_ID == 0) {
        const int gain = 100 * random.Range(1, 7);
        if (store) store->Yuan_Bao += gain;
        if (huodongText) huodongText->SetText(Format("恭喜你，成功获得元宝x{0}。", gain));
    } else if (activity->_ID == 1) {
        const int gain = 500 * random.Range(1, 20);
        if (store) store->Tong_Qian += gain;
        if (huodongText) huodongText->SetText(Format("恭喜你，成功获得铜钱x{0}。", gain));
    }
}

void HuoDongScripts::ReadFields(const engine::ComponentFields& f) {
    if (auto o = f.Object("battleObers")) battleObers = o;
    if (auto t = f.ComponentOf<engine::ui::Text>("huodongText")) huodongText = t;
}
