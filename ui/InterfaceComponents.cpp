/*
 * Binds the type names used in scene data to C++ component classes, in the registry that
 * ComponentRegistry::Instance returns. It has to run before a scene that relies on these bindings
 * is loaded.
 */
#include "ui/InterfaceComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "ui/GrayCCGroupMgr.h"
#include "ui/LocalizeTextMgr.h"
#include "ui/PageView.h"
#include "ui/PageViewAutoSize.h"
#include "ui/PicCaptureCamera.h"
#include "ui/RadarMapClient.h"
#include "ui/ScaleAction.h"
#include "ui/ScaleFillColors.h"
#include "ui/panels/BangDan.h"
#include "ui/panels/BattleCard.h"
#include "ui/panels/BeiBao.h"
#include "ui/panels/ChengJiu.h"
#include "ui/panels/DataCashMgr.h"
#include "ui/panels/HuoDongScripts.h"
#include "ui/panels/LoginScrpits1.h"
#include "ui/panels/LoginScrpits2.h"
#include "ui/panels/MainAppScrips.h"
#include "ui/panels/ScreenButton.h"
#include "ui/panels/ShiChang.h"

namespace corvane::ui {

// Each string equals its class name, odd spellings such as "LoginScrpits1" included. Scene data
// refers to the string, so renaming a class must leave the string alone, and changing a string
// needs the same change in the scenes. A new component needs its header included above and a line
// here.
void RegisterInterfaceComponents() {
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<PageView>("PageView");
    r.Register<PageViewAutoSize>("PageViewAutoSize");
    r.Register<RadarMapClient>("RadarMapClient");
    r.Register<GrayCCGroupMgr>("GrayCCGroupMgr");
    r.Register<ScaleAction>("ScaleAction");
    r.Register<ScaleFillColors>("ScaleFillColors");
    r.Register<LocalizeTextMgr>("LocalizeTextMgr");
    r.Register<PicCaptureCamera>("PicCaptureCamera");
    r.Register<DataCashMgr>("DataCashMgr");
    r.Register<MainAppScrips>("MainAppScrips");
    r.Register<BangDan>("BangDan");
    r.Register<BattleCard>("BattleCard");
    r.Register<BeiBao>("BeiBao");
    r.Register<ChengJiu>("ChengJiu");
    r.Register<HuoDongScripts>("HuoDongScripts");
    r.Register<ShiChang>("ShiChang");
    r.Register<LoginScrpits1>("LoginScrpits1");
    r.Register<LoginScrpits2>("LoginScrpits2");
    r.Register<ScreenButton>("ScreenButton");
}

}  // namespace corvane::ui
