#pragma once
// The achievements panel: when first enabled the store's eleven achievements fill
// "List/ScrollView/Viewport/Content/Ima1".."Ima11".
#include "ui/panels/DataCashMgr.h"
#include "ui/panels/ScreenPanel.h"

class ChengJiu : public ScreenPanel {
public:
    static constexpr int kCards = 11;
    DataList<ChengJiuData> cardInfosDataList;

    void OnEnable() override;
};
