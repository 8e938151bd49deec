/*
 * Gives scripts the word filter as a raw Lua function plus a replaceable word list. FilterFromLua
 * checks the Lua stack by hand, fills in defaults, calls WordFilter::filter and returns two
 * values. The s_filters property converts between the shared WordList and a plain array of
 * strings.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"
#include "services/filter/WordFilter.h"
#include "services/filter/WordList.h"
#include "services/lua/ServicesBindings.h"

namespace corvane::services {

namespace {

constexpr const char* kFilterArgumentsError = "invalid arguments to method: WordFilter.filter";

// WordFilter.filter(content [, filter_deep [, check_only [, bTrim [, replace_str]]]])
// -> found, result_str. Any other call raises kFilterArgumentsError.
int FilterFromLua(lua_State* L) {
    const int n = lua_gettop(L);
    bool fits = n >= 1 && n <= 5 && lua_type(L, 1) == LUA_TSTRING;
    // Types are compared strictly, without Lua's coercions: the string "2" is refused as a depth,
    // and so is nil used to skip an argument, as in filter("x", nil, true).
    if (fits && n >= 2) {
        fits = lua_type(L, 2) == LUA_TNUMBER && engine::lua::detail::IsWholeNumber(lua_tonumber(L, 2));
    }
    if (fits && n >= 3) fits = lua_type(L, 3) == LUA_TBOOLEAN;
    if (fits && n >= 4) fits = lua_type(L, 4) == LUA_TBOOLEAN;
    if (fits && n >= 5) fits = lua_type(L, 5) == LUA_TSTRING;
    // Raised before a std::string exists in this function, because luaL_error may leave by longjmp
    // and skip destructors.
    if (!fits) return luaL_error(L, "%s", kFilterArgumentsError);

    const std::string content = engine::lua::Converter<std::string>::Get(L, 1);
    const int filterDeep = n >= 2 ? engine::lua::Converter<int>::Get(L, 2) : 1;
    const bool checkOnly = n >= 3 && lua_toboolean(L, 3);
    const bool trim = n >= 4 ? lua_toboolean(L, 4) != 0 : true;
    const std::string replace = n >= 5 ? engine::lua::Converter<std::string>::Get(L, 5) : std::string("*");
    std::string result;
    const bool found = WordFilter::filter(content, result, filterDeep, checkOnly, trim, replace);
    lua_pushboolean(L, found);
    lua_pushlstring(L, result.data(), result.size());
    return 2;
}

}  // namespace

void BindWordFilter(engine::lua::ClassRegistry& classes) {
    // s_filters reads as an array of the entries (a copy) and is replaced by assigning one.
    classes.Class<WordFilter>("WordFilter")
        .RawFunction("filter", &FilterFromLua)
        .StaticProperty(
            "s_filters",
            []() -> std::optional<std::vector<std::string>> {
                auto list = WordFilter::s_filters();
                if (!list) return std::nullopt;
                return list->entries();
            },
            [](const std::optional<std::vector<std::string>>& entries) {
                // Assigning builds a new WordList, and an empty optional clears it with a null
                // pointer. Changing the array a script has read has no effect until it is assigned
                // back.
                WordFilter::set_s_filters(entries ? std::make_shared<const WordList>(*entries) : nullptr);
            });
}

}  // namespace corvane::services
