/*
 * Lays out one cell per gift pack on the first enable, and shows or hides a pop-up through two
 * named operations.
 */
#include "ui/panels/BeiBao.h"

#include "platform/engine/ComponentFields.h"
#include "platform/engine/text/Format.h"
#include "ui/panels/DataCashMgr.h"

BeiBao::BeiBao() {
    AddOperation("GoMarketButtin", [this] { GoMarketButtin(); });
    AddOperation("HidesMarketButtin", [this] { HidesMarketButtin(); });
}

void BeiBao::OnEnable() {
    if (osInitRandk) return;
    // The flag is set before the store is looked up, so the store has to be there at the first
    // enable; a later enable does not try again.
    osInitRandk = true;
    auto* store = DataCashMgr::GetInstance();
    if (!store) return Missing("DataCashMgr");
    float x = -388, y = -136;
    int inRow = 0;
    for (auto& pack : store->GetLiBaoDataList()) {
        auto cell = Spawn(mItemNode, mparentItemNode, {x, y, 0}, "mItemNode");
        SetText(cell.get(), "Text1", engine::text::Format("{0}", pack->Name));
        SetText(cell.get(), "Text2", engine::text::Format("数量:{0}", 1));
        x += 258;
        // Columns sit at x = -388, -130, 128 and 386. The fifth pack starts the second row at x =
        // -388, y = -406.
        if (++inRow == 4) {
            inRow = 0;
            x = -388;
            y -= 270;
        }
    }
}

void BeiBao::ReadFields(const engine::ComponentFields& f) {
    if (auto o = f.Object("mItemNode")) mItemNode = o;
    if (auto o = f.Object("mparentItemNode")) mparentItemNode = o;
    if (auto o = f.Object("mAlterNode")) mAlterNode = o;
}
