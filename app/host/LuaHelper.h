#pragma once
// Static helpers for the scripts: host types by name, the host managers, and calling a
// script function with a byte buffer or a JSON text.
#include <memory>
#include <string>

#include "platform/lua/LuaFunction.h"

namespace engine::lua {
struct ClassInfo;
}
class AppMainManager;
class SoundManager;
namespace Pevrin {
class ResourceManager;
}

class LuaHelper {
public:
    // The host class registered under that full name ("Pevrin.Util"), or null.
    static const engine::lua::ClassInfo* GetType(const std::string& classname);
    static std::shared_ptr<Pevrin::ResourceManager> GetResManager();
    static std::shared_ptr<SoundManager> GetSoundManager();
    static std::shared_ptr<AppMainManager> GetGameManager();
    static void OnCallLuaFunc(const std::string& data, const engine::lua::LuaFunction& func);
    static void OnJsonCallFunc(const std::string& data, const engine::lua::LuaFunction& func);
};
