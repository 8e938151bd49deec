/*
 * Writes achievement progress and rewards into cards that already exist in the scene. It does so
 * on the first enable only, so later changes to the data do not reach the cards.
 */
#include "ui/panels/ChengJiu.h"

#include "platform/engine/text/Format.h"

void ChengJiu::OnEnable() {
    using engine::text::Format;
    if (!FirstEnable()) return;
    if (auto* store = DataCashMgr::GetInstance()) cardInfosDataList = store->GetChengJiuDataDataList();
    // Cards are numbered from 1 and the list from 0. The shorter of the two sets the end, so an
    // empty list fills nothing.
    for (int n = 1; n <= kCards && n <= static_cast<int>(cardInfosDataList.size()); ++n) {
        const auto& a = *cardInfosDataList[static_cast<size_t>(n - 1)];
        auto card = Child(&sceneObject(), Format("List/ScrollView/Viewport/Content/Ima{0}", n));
        if (!card) continue;
        SetText(card.get(), "Text1", a.Name);
        SetText(card.get(), "Text2", Format("已经完成 : （{0}/{1}）", a.Onces, a.OncesMax));
        SetText(card.get(), "Text3", Format("完成成就可获得奖励 : 元宝x{0}", a.RewardNum));
    }
}
