/*
 * Fills a ranking list with generated rows: each pass writes the counters into a copy of the row
 * template and then lowers them by random amounts, so the list comes out in falling order.
 * Enabling the panel builds no rows; that takes a call to InitLogicsAll, directly or through the
 * operation registered under its name.
 */
#include "ui/panels/BangDan.h"

#include "platform/engine/ComponentFields.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/text/Format.h"

BangDan::BangDan() {
    AddOperation("InitLogicsAll", [this] { InitLogicsAll(); });
    AddOperation("ShowAlterMsg", [this] { ShowAlterMsg(); });
    AddOperation("HideAlterMsg", [this] { HideAlterMsg(); });
}

void BangDan::OnEnable() {
    if (FirstEnable()) HideAlterMsg();
}

void BangDan::InitLogicsAll() {
    using engine::text::Format;
    auto& random = engine::Engine::Current().random();
    int a = 99999, b = 12300000, c = 100000;
    float y = -92;
    for (int i = 0; i <= 50; ++i) {
        // A counter that has run out is not changed again, so the remaining passes add nothing.
        if (b <= 0 || a <= 0 || c <= 0) continue;
        auto row = Spawn(mItemNode, mparentItemNode, {0, y, 0}, "mItemNode");
        SetText(row.get(), "Text1", Format("{0}", i + 1));
        // The index is tested before the array is read, because i runs past the twelve names.
        SetText(row.get(), "Text2", Format("{0}", i < 12 ? npclNames[static_cast<size_t>(i)] : "********"));
        SetText(row.get(), "Text3", Format("{0}", c));
        const int d = random.Range(30, 100);
        SetText(row.get(), "Text4", Format("Lv.{0}", a));
        const int e = random.Range(30, 100);
        SetText(row.get(), "Text5", Format("{0}", b));
        c -= 20 * d;
        y -= 55;
        // With draws of 30 to 99 this takes off 1500 to 4950 per row, so 99999 lasts for at least
        // 21 rows; the other two counters last longer even at their fastest fall.
        a -= 50 * e;
        const int f = random.Range(30, 100);
        b -= 5000 * f;
    }
}

void BangDan::ReadFields(const engine::ComponentFields& f) {
    if (auto o = f.Object("mItemNode")) mItemNode = o;
    if (auto o = f.Object("mparentItemNode")) mparentItemNode = o;
    if (auto o = f.Object("mAltersNode")) mAltersNode = o;
}
