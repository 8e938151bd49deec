#include "app/lua/RegisterApp.h"

#include "platform/engine/Engine.h"
#include "platform/engine/lua/RegisterEngineTypes.h"
#include "platform/engine/text/Format.h"
#include "platform/lua/ClassRegistry.h"

namespace corvane {

void RegisterHostBindings(engine::lua::ClassRegistry& classes) {
    auto& eng = engine::Engine::Current();
    const double start = eng.time().realtimeSinceStartup();
    RegisterAppGlobals(classes);
    engine::lua::RegisterEngineTypes(classes);
    RegisterBridgeClasses(classes);
    RegisterLevelPrintClass(classes);
    eng.log().Message(
        engine::text::Format("Register lua type cost time: {0}", eng.time().realtimeSinceStartup() - start));
}

} // namespace corvane
