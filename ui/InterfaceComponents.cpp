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

namespace corvane::ui {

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
}

}  // namespace corvane::ui
