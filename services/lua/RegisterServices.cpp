/*
 * Registers the service classes with Lua in three groups, run in turn by RegisterServicesClasses.
 * Most members are bound directly; helpers cover the calls whose Lua arguments need more work.
 * FilterFromLua checks the stack itself before it calls the word filter, and FormFields turns a
 * login table into an ordered list of posted fields for ServerMgr. Errors in script arguments are
 * raised before the service is called.
 */
#include "services/lua/RegisterServices.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"
#include "platform/lua/LuaErrors.h"
#include "platform/lua/LuaValue.h"
#include "services/ciphers/MD5ToolsMgr.h"
#include "services/filter/WordFilter.h"
#include "services/filter/WordList.h"
#include "services/lua/ScriptCallback.h"
#include "services/net/AppVerionsMgr.h"
#include "services/net/DateTime.h"
#include "services/net/NetTimersMgr.h"
#include "services/net/ServerMgr.h"

namespace corvane::services {

namespace {

using engine::lua::LuaFunction;
using engine::lua::LuaTable;
using engine::lua::LuaValue;

constexpr const char* kFilterArgumentsError = "invalid arguments to method: WordFilter.filter";

// WordFilter.filter(content [, filter_deep [, check_only [, bTrim [, replace_str]]]])
// -> found, result_str. Any other call raises kFilterArgumentsError.
int FilterFromLua(lua_State* L) {
    const int n = lua_gettop(L);
    // lua_type tests the actual type, where lua_isstring would also accept a number. Each later
    // test runs only while fits still holds, so the first mismatch settles the result.
    bool fits = n >= 1 && n <= 5 && lua_type(L, 1) == LUA_TSTRING;
    if (fits && n >= 2) {
        // The type test comes first because lua_tonumber would also convert a numeric string: "2"
        // is refused, 2 is accepted.
        fits = lua_type(L, 2) == LUA_TNUMBER && engine::lua::detail::IsWholeNumber(lua_tonumber(L, 2));
    }
    if (fits && n >= 3) fits = lua_type(L, 3) == LUA_TBOOLEAN;
    if (fits && n >= 4) fits = lua_type(L, 4) == LUA_TBOOLEAN;
    if (fits && n >= 5) fits = lua_type(L, 5) == LUA_TSTRING;
    // luaL_error does not return and may leave by a long jump that skips destructors, so all
    // checks finish before the first std::string is made.
    if (!fits) return luaL_error(L, "%s", kFilterArgumentsError);

    const std::string content = engine::lua::Converter<std::string>::Get(L, 1);
    // The defaults used here for missing arguments repeat those declared by WordFilter::filter (1,
    // false, true, "*"), and the two sets must be changed together.
    const int filterDeep = n >= 2 ? engine::lua::Converter<int>::Get(L, 2) : 1;
    const bool checkOnly = n >= 3 && lua_toboolean(L, 3);
    const bool trim = n >= 4 ? lua_toboolean(L, 4) != 0 : true;
    const std::string replace = n >= 5 ? engine::lua::Converter<std::string>::Get(L, 5) : std::string("*");
    std::string result;
    const bool found = WordFilter::filter(content, result, filterDeep, checkOnly, trim, replace);
    lua_pushboolean(L, found);
    // Pushing with a length keeps zero bytes inside the text. The text is returned even when
    // nothing was found.
    lua_pushlstring(L, result.data(), result.size());
    return 2;
}

// A form field's value as the text that is posted.
std::string FieldText(const LuaValue& value, const std::string& field) {
    // Strings are tried first and posted as they are, so "007" keeps its zeros, while the number 7
    // is posted as "7".
    if (auto* s = value.AsString()) return *s;
    if (auto n = value.AsNumber()) {
        char text[32];
        // Fourteen significant digits write whole numbers without a decimal point: 3 gives "3" and
        // 0.1 gives "0.1", but 1e15 gives "1e+15". The longest result, with sign, point and
        // exponent, fits well within 32 bytes.
        std::snprintf(text, sizeof text, "%.14g", *n);
        return text;
    }
    // This tests whether a boolean is present, not its value, so false is posted as "false" and
    // does not fall through to the error.
    if (auto b = value.AsBool()) return *b ? "true" : "false";
    throw engine::lua::ArgumentError("ServerMgr.RequestServers: form field '" + field + "' is a " + value.TypeName() +
                                     "; fields take strings, numbers or booleans");
}

// The scripts' login form: an array of {name, value} pairs (posted in order) and/or
// name = value fields (posted after them, by name).
engine::web::NameValueList FormFields(const LuaTable& form) {
    // Lua visits table keys in no fixed order, so the two maps do the sorting: pairs by index,
    // named fields by name. Numeric keys stay doubles, which lets arrays with gaps keep their
    // order.
    std::map<double, std::pair<std::string, std::string>> ordered;
    std::map<std::string, std::string> named;
    for (const auto& [key, value] : form.Pairs()) {
        if (auto* name = key.AsString()) {
            // A string key always means a named field, so a table under one is refused by
            // FieldText and never read as a pair.
            named[*name] = FieldText(value, *name);
        } else if (auto index = key.AsNumber(); index && value.AsTable()) {
            const LuaValue fieldName = value.AsTable()->Get(1);
            // The key is known to be a number here, so FieldText only formats it for the message
            // and its empty field name is not used.
            if (!fieldName.AsString())
                throw engine::lua::ArgumentError("ServerMgr.RequestServers: form entry " + FieldText(key, "") +
                                                 " must be {name, value} with a string name");
            // A pair whose second item is not a string, number or boolean raises FieldText's error
            // under the pair's own name.
            ordered[*index] = {*fieldName.AsString(), FieldText(value.AsTable()->Get(2), *fieldName.AsString())};
        } else {
            throw engine::lua::ArgumentError(
                "ServerMgr.RequestServers: the form takes name = value fields or "
                "{name, value} pairs, not a " +
                value.TypeName() + " under a " + key.TypeName() + " key");
        }
    }
    engine::web::NameValueList fields;
    // {[2]={"b",1}, [1]={"a","x"}, c=true} yields a=x, b=1, c=true. A name used both in a pair and
    // as a named field is posted twice, as nothing merges the two maps.
    for (auto& [index, field] : ordered) fields.push_back(field);
    for (auto& [name, value] : named) fields.emplace_back(name, value);
    return fields;
}

// The widths are minimums filled with zeros, so month 3 prints as "03" and texts with four-digit
// years sort in time order.
std::string DateTimeText(const DateTime& t) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

}  // namespace

void RegisterCipherAndTimeClasses(engine::lua::ClassRegistry& classes) {
    // Encrypt and Decrypt take an optional second argument that is accepted and not used.
    classes.Class<MD5ToolsMgr>("MD5ToolsMgr")
        .Constructor<>()
        .Function("Encrypt", &MD5ToolsMgr::Encrypt)
        .Function("MD5", &MD5ToolsMgr::MD5)
        .Function("Decrypt", &MD5ToolsMgr::Decrypt)
        .StaticField("sKey", &MD5ToolsMgr::sKey);

    using TextCallback = CallbackValue<const std::string&>;
    // strFuns is a property rather than a field because reading and assigning each need a
    // conversion between the C++ callback and a Lua value.
    classes.Class<NetTimersMgr>("NetTimersMgr")
        .Base<engine::Component>()
        .Method("Start", &NetTimersMgr::Start)
        .Method("StartGetTimers",
                [](NetTimersMgr& m, const LuaFunction& f) { m.StartGetTimers(FromScript<const std::string&>(f)); })
        .Method("getServerTime", &NetTimersMgr::getServerTime)
        .Method("GMT2Local", &NetTimersMgr::GMT2Local)
        .Property(
            "strFuns", [](const NetTimersMgr& m) { return TextCallback{m.strFuns}; },
            [](NetTimersMgr& m, const LuaFunction& f) { m.strFuns = FromScript<const std::string&>(f); })
        .Field("autoIndexCounts", &NetTimersMgr::autoIndexCounts)
        .StaticField("instance", &NetTimersMgr::instance);
}

void RegisterFilterAndServerClasses(engine::lua::ClassRegistry& classes) {
    // s_filters reads as an array of the entries (a copy) and is replaced by assigning one.
    classes.Class<WordFilter>("WordFilter")
        .RawFunction("filter", &FilterFromLua)
        .StaticProperty(
            "s_filters",
            []() -> std::optional<std::vector<std::string>> {
                // Reading the property can trigger the first load from files, as a filter call
                // does.
                auto list = WordFilter::s_filters();
                // A missing list is reported apart from an empty one: the script gets no value
                // here, but an empty array for a list without entries.
                if (!list) return std::nullopt;
                return list->entries();
            },
            [](const std::optional<std::vector<std::string>>& entries) {
                // The array is copied into a new WordList, so later edits to the script's table
                // change nothing until it is assigned again. Assigning nil stores a null list,
                // which turns filtering off instead of bringing back the default.
                WordFilter::set_s_filters(entries ? std::make_shared<const WordList>(*entries) : nullptr);
            });

    classes.Class<AppVerionsMgr>("AppVerionsMgr")
        .Base<engine::Component>()
        .Method("RequestAppVersion",
                [](AppVerionsMgr& m, const LuaFunction& f) { m.RequestAppVersion(FromScript<const std::string&>(f)); })
        .StaticField("instance", &AppVerionsMgr::instance);

    using ResultCallback = CallbackValue<int, const std::string&>;
    // The callback type takes an int and a string, and it must match in RequestServers and in both
    // halves of requestCall.
    classes.Class<ServerMgr>("ServerMgr")
        .Base<engine::Component>()
        .Method("RequestServers",
                [](ServerMgr& m, const LuaTable& form, const std::string& serverCodes, const LuaFunction& f) {
                    // FormFields runs while the arguments are being prepared, so a malformed form
                    // raises its error before RequestServers is entered.
                    m.RequestServers(FormFields(form), serverCodes, FromScript<int, const std::string&>(f));
                })
        .Field("serverHosturl", &ServerMgr::serverHosturl)
        .Property(
            "requestCall", [](const ServerMgr& m) { return ResultCallback{m.requestCall}; },
            [](ServerMgr& m, const LuaFunction& f) { m.requestCall = FromScript<int, const std::string&>(f); })
        .StaticField("instance", &ServerMgr::instance);
}

void RegisterServicesValueTypes(engine::lua::ClassRegistry& classes) {
    // No constructor is bound and the fields are read-only, so through this binding scripts can
    // read and print a DateTime but not make or alter one.
    classes.Class<DateTime>("DateTime")
        .Field("year", &DateTime::year, engine::lua::Access::ReadOnly)
        .Field("month", &DateTime::month, engine::lua::Access::ReadOnly)
        .Field("day", &DateTime::day, engine::lua::Access::ReadOnly)
        .Field("hour", &DateTime::hour, engine::lua::Access::ReadOnly)
        .Field("minute", &DateTime::minute, engine::lua::Access::ReadOnly)
        .Field("second", &DateTime::second, engine::lua::Access::ReadOnly)
        .ToString(&DateTimeText);
}

// The three groups share no class, so each class is registered once per call.
void RegisterServicesClasses(engine::lua::ClassRegistry& classes) {
    RegisterCipherAndTimeClasses(classes);
    RegisterFilterAndServerClasses(classes);
    RegisterServicesValueTypes(classes);
}

}  // namespace corvane::services
