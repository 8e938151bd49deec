#pragma once
// The main screen's in-memory store: two currencies and four fixed tables, each list filled by
// its getter on the first call that finds it empty. Nothing is stored or sent anywhere; every
// value starts again from the tables with a new component. The lists hold shared items, so a
// panel that took a list sees changes made through the store.
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "ui/panels/CardInfosData.h"
#include "ui/panels/ChengJiuData.h"
#include "ui/panels/HudongData.h"
#include "ui/panels/LiBaoDatas.h"

template <class T>
using DataList = std::vector<std::shared_ptr<T>>;

class DataCashMgr : public engine::Component {
public:
    // Set when the component is first enabled (and cleared when it is destroyed).
    static inline DataCashMgr* instance = nullptr;
    static DataCashMgr* GetInstance() { return instance; }

    int Yuan_Bao = 100;    // "元宝"
    int Tong_Qian = 1400;  // "铜钱"
    DataList<CardInfosData> cardInfosDataList;
    DataList<HudongData> hudongDataDataList;
    DataList<ChengJiuData> chengjiuDataDataList;
    DataList<LiBaoDatas> liBaoDataDataList;

    DataList<CardInfosData>& GetcardInfosDataList();
    DataList<HudongData>& GetHudongDataDataList();
    DataList<ChengJiuData>& GetChengJiuDataDataList();
    DataList<LiBaoDatas>& GetLiBaoDataList();
    // Adds one fight to the stage with that id among the first ten and logs "修改成功#"; null
    // when no stage has it.
    std::shared_ptr<CardInfosData> UpdateDataByID(int ID);

    void OnEnable() override;
    void OnDestroy() override;

private:
    bool enabledOnce_ = false;
};
