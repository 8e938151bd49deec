#pragma once
// One registered member of a host class: a function (static or instance) with its overloads,
// or a field/property with a getter and, when writable, a setter.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lua/LuaApi.h"

namespace engine::lua {

class ClassRegistry;
namespace detail {
struct StateLink;
}
struct ClassInfo;

enum class MemberKind { Function, Field, Property };

// How well the Lua value at an index fits a parameter: 0 no, 1 loosely, 2 by conversion, 3 exactly.
using ArgScore = int (*)(lua_State* L, int index);
// The parameter's type as scripts read it in error messages ("int", "string", "Pevrin.Util").
using ArgDescribe = std::string (*)(const ClassRegistry& classes);

struct Parameter {
    ArgScore score;
    ArgDescribe describe;
};

struct Overload {
    int minArgs = 0;  // Lua arguments, the object itself included for instance functions
    int maxArgs = 0;
    std::vector<Parameter> params;
    // Every parameter's conversion throws ArgumentError exactly where its score is 0: a lone
    // overload is called without scoring, and scored only to explain a failure.
    bool getChecksFit = false;
    // Reads the arguments from index 1 on, pushes the results, returns how many.
    std::function<int(lua_State*)> call;
    // Per parameter, the Lua condition on `@` that holds exactly where it fits (empty when
    // only its conversion can tell), and the same call as a Lua C function (a closure over
    // the Member) that reads the arguments those conditions held for without checking them
    // again; null when no parameter has a condition. `callable` is the function both call.
    std::vector<std::string_view> luaFits;
    lua_CFunction callFitting = nullptr;
    std::shared_ptr<void> callable;
    std::string Signature(const ClassRegistry& classes) const;
};

struct Member {
    std::string name;
    MemberKind kind = MemberKind::Function;
    bool isStatic = true;
    const ClassInfo* owner = nullptr;

    std::vector<Overload> overloads;  // functions
    // Fields and properties: pushes the value of the object at `self` (0 for static ones).
    std::function<void(lua_State*, int self)> get;
    // Sets it from the value at `value`; empty when the member is read-only.
    std::function<void(lua_State*, int self, int value)> set;

    // Functions: the Lua closure scripts call. Instance fields and properties: the closure
    // that reads the member of the object passed to it.
    int closureRef = LUA_NOREF;
    // Functions: the one overload, when it is alone and its conversions check the arguments
    // themselves (called without scoring); null otherwise.
    const Overload* lone = nullptr;
    // The lone overload's callable, for its callFitting; null once overloads were added.
    void* fittingCallable = nullptr;
    detail::StateLink* link = nullptr;  // of the state the member is registered in

    bool readOnly() const { return !set; }
    // "Pevrin.Util.Log"
    std::string FullName() const;
};

}  // namespace engine::lua
