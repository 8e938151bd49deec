#pragma once
// Script values as message and format arguments: numbers, booleans and texts keep their kind,
// other values give their Lua type name; nil stays empty (the formatter rejects it).
#include <vector>

#include "platform/engine/text/FormatArg.h"
#include "platform/lua/LuaApi.h"
#include "platform/lua/LuaValue.h"

namespace engine::lua {

inline text::FormatArg ToFormatArg(const LuaValue& v) {
    switch (v.type()) {
        case LuaValue::Type::Nil:
            return text::FormatArg();
        case LuaValue::Type::Boolean:
            return text::FormatArg(*v.AsBool());
        case LuaValue::Type::Number:
            return text::FormatArg(*v.AsNumber());
        case LuaValue::Type::String:
            return text::FormatArg(*v.AsString());
        default:
            return text::FormatArg(v.TypeName());
    }
}

// The arguments from stack index `from` to the top.
inline std::vector<text::FormatArg> FormatArgsFrom(lua_State* L, int from) {
    std::vector<text::FormatArg> args;
    for (int i = from; i <= lua_gettop(L); ++i) args.push_back(ToFormatArg(LuaValue::Read(L, i)));
    return args;
}

}  // namespace engine::lua
