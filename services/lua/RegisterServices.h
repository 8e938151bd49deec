#pragma once
// The platform services as the scripts see them: the text cipher and digest, network time,
// the word filter, the version notice and the server list, plus the date values network time
// hands back. The host binds them in two groups around the ad and publisher facades
// (RegisterAds.h), so the scripts' global classes keep their documented order.
namespace engine::lua {
class ClassRegistry;
}

namespace corvane::services {

// MD5ToolsMgr, NetTimersMgr.
void RegisterCipherAndTimeClasses(engine::lua::ClassRegistry& classes);
// WordFilter, AppVerionsMgr, ServerMgr.
void RegisterFilterAndServerClasses(engine::lua::ClassRegistry& classes);
// DateTime (what NetTimersMgr.GMT2Local returns).
void RegisterServicesValueTypes(engine::lua::ClassRegistry& classes);

// All of the above, in that order (for hosts that bind nothing in between).
void RegisterServicesClasses(engine::lua::ClassRegistry& classes);

}  // namespace corvane::services
