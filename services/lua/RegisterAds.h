#pragma once
// The ad facade and the publisher facade as the scripts see them: GroMoreMgr and TapMgr.
namespace engine::lua {
class ClassRegistry;
}

namespace corvane::services {

void RegisterAdsClasses(engine::lua::ClassRegistry& classes);

}  // namespace corvane::services
