#pragma once
// The host's script file reader: always reads files from the search paths (never from packed
// script bundles). It becomes the current reader when made.
#include <memory>

#include "platform/lua/ScriptLoader.h"

namespace Pevrin {
class ResourceManager;
}

class LuaLoader : public engine::lua::ScriptLoader {
public:
    LuaLoader();
    ~LuaLoader() override;

    static LuaLoader* Current() { return current_; }
    // Packed script bundles are off: scripts are files.
    bool beZip = false;

    std::optional<std::string> ReadFile(const std::string& fileName) override { return ReadFromSearchPaths(fileName); }

    // The script-side resource manager, taken from the bootstrap on first use.
    std::shared_ptr<Pevrin::ResourceManager> resMgr();

private:
    static inline LuaLoader* current_ = nullptr;
    std::shared_ptr<Pevrin::ResourceManager> m_resMgr;
};
