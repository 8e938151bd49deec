/*
 * Registers TapMgr with the script class registry as a Component subclass; its methods are bound
 * by member pointer, so script arguments go to the C++ methods without an adapter here, and
 * scripts reach the object through the static instance field.
 */
#include "platform/engine/Component.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"
#include "services/lua/ServicesBindings.h"
#include "services/publisher/TapMgr.h"

namespace corvane::services {

void BindTapMgr(engine::lua::ClassRegistry& classes) {
    classes.Class<TapMgr>("TapMgr")
        .Base<engine::Component>()
        .Method("InitSDK", &TapMgr::InitSDK)
        .Method("StartCheckCompliance", &TapMgr::StartCheckCompliance)
        .Method("TapCheck", &TapMgr::TapCheck)
        .Method("MainStartCheckCompliance", &TapMgr::MainStartCheckCompliance)
        .Method("SetUserCustomEvent", &TapMgr::SetUserCustomEvent)
        .Method("SetUserCustomPayment", &TapMgr::SetUserCustomPayment)
        .StaticField("instance", &TapMgr::instance)
        .Field("hasCheckedCompliance", &TapMgr::hasCheckedCompliance);
}

}  // namespace corvane::services
