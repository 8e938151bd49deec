/*
 * Rebuilds the table from the pool's instance registry on each refresh, pairing an instance's name
 * with its main bundle's name.
 */
#include "res/debug/DebugUI_ObjectAssetBundle.h"

#include "res/records/BundlePool.h"

namespace com::tolva::plugin::res {

DebugUI_ObjectAssetBundle::DebugUI_ObjectAssetBundle(ResDebuger& owner) : DebugUI_ListBase(owner) {
    list.AddTitle("Object ", 200);
    list.AddTitle("ObjectBundleData", 200);
}

void DebugUI_ObjectAssetBundle::Refresh() {
    list.ClearRowData();
    for (const auto& [instance, record] : BundlePool::m_vSceneObjBundleDataDic()) {
        if (!instance || !instance->IsAlive() || !record) continue;
        const auto& main = record->MainBundle();
        // A record without a main bundle still gets its row, with an empty second cell to match
        // the column count.
        list.AddRow({instance->Name(), main ? main->BundleName() : std::string()});
    }
}

}  // namespace com::tolva::plugin::res
