/*
 * Runs the registration steps one after another on a single registry and logs how long they took
 * together. The clock and the log both belong to the current engine, so one must exist before this
 * is called.
 */
#include "app/lua/RegisterApp.h"
#include "platform/engine/Engine.h"
#include "platform/engine/lua/RegisterAssetTypes.h"
#include "platform/engine/lua/RegisterEngineTypes.h"
#include "platform/engine/text/Format.h"
#include "platform/lua/ClassRegistry.h"
#include "services/lua/RegisterAds.h"
#include "services/lua/RegisterServices.h"

namespace corvane {

void RegisterHostBindings(engine::lua::ClassRegistry& classes) {
    auto& eng = engine::Engine::Current();
    // Read before the first step; the same clock is read again for the message, and the difference
    // covers all the steps between.
    const double start = eng.time().realtimeSinceStartup();
    RegisterAppGlobals(classes);
    services::RegisterCipherAndTimeClasses(classes);
    services::RegisterAdsClasses(classes);
    services::RegisterFilterAndServerClasses(classes);
    services::RegisterServicesValueTypes(classes);
    engine::lua::RegisterEngineTypes(classes);
    engine::lua::RegisterAssetTypes(classes);
    RegisterBridgeClasses(classes);
    RegisterLevelPrintClass(classes);
    eng.log().Message(
        engine::text::Format("Register lua type cost time: {0}", eng.time().realtimeSinceStartup() - start));
}

}  // namespace corvane
