#pragma once
// The script-facing interface as data, read from the class registry the host binds (so it
// never drifts from what scripts really get):
//   DescribeApi      {"classes":[{"name","kind","base","members":[{"name","kind","static","access"}]}]}
//   LuaLsAnnotations  a definition file for the Lua language server (---@meta)
//   MarkdownReference the reference section of docs/lua-api.md
// Classes come in registration order, members by name; names are as scripts write them.
#include <nlohmann/json.hpp>
#include <string>

namespace engine::lua {
class LuaState;
}

namespace corvane {

nlohmann::ordered_json DescribeApi(engine::lua::LuaState& lua);
std::string LuaLsAnnotations(engine::lua::LuaState& lua);
std::string MarkdownReference(engine::lua::LuaState& lua);

}  // namespace corvane
