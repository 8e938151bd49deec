#pragma once
// The platform services as the scripts see them: one Bind<Class> per bound class, each in its
// own file beside this header, called from the host's one registration list
// (app/lua/ScriptInterface.cpp).
namespace engine::lua {
class ClassRegistry;
}

namespace corvane::services {

void BindMD5ToolsMgr(engine::lua::ClassRegistry& classes);
void BindNetTimersMgr(engine::lua::ClassRegistry& classes);
void BindGroMoreMgr(engine::lua::ClassRegistry& classes);
void BindTapMgr(engine::lua::ClassRegistry& classes);
void BindWordFilter(engine::lua::ClassRegistry& classes);
void BindAppVerionsMgr(engine::lua::ClassRegistry& classes);
void BindServerMgr(engine::lua::ClassRegistry& classes);
// The date values network time hands back (NetTimersMgr.GMT2Local).
void BindDateTime(engine::lua::ClassRegistry& classes);

}  // namespace corvane::services
