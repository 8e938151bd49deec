/*
 * Lets scripts read, write and delete stored settings through static functions that forward to the
 * current engine's store. Integers, floats and strings each have their own getter and setter, and
 * each getter takes an optional default to return through the store.
 */
#include <optional>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/lua/EngineBindings.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

// The key-value settings store, read and written by the scripts. Every write is durable when
// the call returns.
void BindSettingsStore(ClassRegistry& classes) {
    // Looks the store up on each call and captures nothing, so copying it into the adapters below
    // is cheap and none of them keeps a reference to one engine's store.
    auto s = []() -> SettingsStore& { return Engine::Current().settings(); };
    // A default left out by the script becomes 0, or an empty string for GetString, before the
    // store is asked.
    classes.Class<SettingsStore>("SettingsStore")
        .Function("GetInt", [s](const std::string& k, std::optional<int> d) { return s().GetInt(k, d.value_or(0)); })
        .Function("SetInt", [s](const std::string& k, int v) { s().SetInt(k, v); })
        .Function("GetFloat",
                  [s](const std::string& k, std::optional<float> d) { return s().GetFloat(k, d.value_or(0)); })
        .Function("SetFloat", [s](const std::string& k, float v) { s().SetFloat(k, v); })
        .Function("GetString",
                  [s](const std::string& k, std::optional<std::string> d) { return s().GetString(k, d.value_or("")); })
        .Function("SetString", [s](const std::string& k, const std::string& v) { s().SetString(k, v); })
        .Function("HasKey", [s](const std::string& k) { return s().HasKey(k); })
        .Function("DeleteKey", [s](const std::string& k) { s().DeleteKey(k); })
        .Function("DeleteAll", [s] { s().DeleteAll(); })
        .Function("Save", [s] { s().Save(); });
}

}  // namespace engine::lua
