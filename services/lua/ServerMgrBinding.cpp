/*
 * Lets scripts drive ServerMgr: a Lua login form becomes an ordered list of name and value
 * strings, which goes to RequestServers together with the script's callback. FormFields walks the
 * table and turns values into text through FieldText; both throw ArgumentError on input they
 * cannot use. The binding at the end wraps script functions with FromScript on the way in and
 * hands the stored callback back through CallbackValue on the way out.
 */
#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include "platform/engine/Component.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"
#include "platform/lua/LuaErrors.h"
#include "platform/lua/LuaValue.h"
#include "services/lua/ScriptCallback.h"
#include "services/lua/ServicesBindings.h"
#include "services/net/ServerMgr.h"

namespace corvane::services {

namespace {

using engine::lua::LuaFunction;
using engine::lua::LuaTable;
using engine::lua::LuaValue;

// A form field's value as the text that is posted.
std::string FieldText(const LuaValue& value, const std::string& field) {
    if (auto* s = value.AsString()) return *s;
    // Fourteen significant digits, so 7 posts as 7 and not 7.0, while 100000000000000 posts as
    // 1e+14; an id that long has to come in as a string.
    if (auto n = value.AsNumber()) {
        char text[32];
        std::snprintf(text, sizeof text, "%.14g", *n);
        return text;
    }
    if (auto b = value.AsBool()) return *b ? "true" : "false";
    throw engine::lua::ArgumentError("ServerMgr.RequestServers: form field '" + field + "' is a " + value.TypeName() +
                                     "; fields take strings, numbers or booleans");
}

// The scripts' login form: an array of {name, value} pairs (posted in order) and/or
// name = value fields (posted after them, by name).
engine::web::NameValueList FormFields(const LuaTable& form) {
    // Sorted by index, so the posting order does not depend on the order Pairs() yields, and gaps
    // in the array do not matter. {{"b", "2"}, {"a", "1"}, c = 3} posts b=2, a=1, c=3. A name used
    // in both groups is posted twice.
    std::map<double, std::pair<std::string, std::string>> ordered;
    std::map<std::string, std::string> named;
    for (const auto& [key, value] : form.Pairs()) {
        if (auto* name = key.AsString()) {
            named[*name] = FieldText(value, *name);
        } else if (auto index = key.AsNumber(); index && value.AsTable()) {
            const LuaValue fieldName = value.AsTable()->Get(1);
            if (!fieldName.AsString())
                throw engine::lua::ArgumentError("ServerMgr.RequestServers: form entry " + FieldText(key, "") +
                                                 " must be {name, value} with a string name");
            ordered[*index] = {*fieldName.AsString(), FieldText(value.AsTable()->Get(2), *fieldName.AsString())};
        } else {
            throw engine::lua::ArgumentError(
                "ServerMgr.RequestServers: the form takes name = value fields or "
                "{name, value} pairs, not a " +
                value.TypeName() + " under a " + key.TypeName() + " key");
        }
    }
    engine::web::NameValueList fields;
    for (auto& [index, field] : ordered) fields.push_back(field);
    for (auto& [name, value] : named) fields.emplace_back(name, value);
    return fields;
}

}  // namespace

void BindServerMgr(engine::lua::ClassRegistry& classes) {
    using ResultCallback = CallbackValue<int, const std::string&>;
    classes.Class<ServerMgr>("ServerMgr")
        .Base<engine::Component>()
        .Method("RequestServers",
                [](ServerMgr& m, const LuaTable& form, const std::string& serverCodes, const LuaFunction& f) {
                    // The form is converted before the call, so a bad entry throws before
                    // RequestServers is entered.
                    m.RequestServers(FormFields(form), serverCodes, FromScript<int, const std::string&>(f));
                })
        .Field("serverHosturl", &ServerMgr::serverHosturl)
        .Property(
            "requestCall", [](const ServerMgr& m) { return ResultCallback{m.requestCall}; },
            [](ServerMgr& m, const LuaFunction& f) { m.requestCall = FromScript<int, const std::string&>(f); })
        .StaticField("instance", &ServerMgr::instance);
}

}  // namespace corvane::services
