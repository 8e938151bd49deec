#pragma once
// The one registry of host classes. Registering a class (through ClassBuilder) makes it
// visible to scripts at once, and the same entries answer the host's reflection: find a
// class by its script name, list its members, call a method or read a field by name.
//
//   classes.Class<Util>("Pevrin.Util")          // global table Pevrin, field Util
//       .Function("Log", &Util::Log)
//       .StaticField("appVersion", &Util::appVersion);
//
// How classes look to scripts:
//   - a class table per class, placed by its dotted name; static functions and instance
//     functions are fields of it; static fields and properties read and write through it;
//   - objects are userdata sharing one metatable per class: obj:Method(...), obj.field;
//   - member lookup walks to the base class (declared with Base<B>(), in either order): an
//     object reaches instance functions up the chain first, then fields and properties up
//     the chain, through one flattened table per class that refills when the chain changes;
//   - assigning a read-only member raises "<Class>.<member> is read-only";
//   - overloads are chosen by argument count, then by how well the argument types fit; a
//     function with one overload whose numbers and booleans Lua can check is, when the
//     interpreter compiles, a small Lua function that checks them and calls into the host
//     without checking them again;
//   - a host object is one Lua value for as long as scripts hold it (an identity table,
//     weak on its values, keyed by instance id for engine objects and by address otherwise);
//   - engine objects compare with __eq and print with __tostring (a component prints as
//     "<object name> (<type>)", a destroyed object as "null"); a value class declared with
//     ValueEquality() compares by value;
//   - an enumeration (EnumValue) is a class of static read-only numbers.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/lua/ClassInfo.h"
#include "platform/lua/LuaApi.h"
#include "platform/lua/LuaValue.h"

namespace engine::lua {

class LuaState;
template <class T>
class ClassBuilder;

class ClassRegistry {
public:
    ClassRegistry(LuaState& owner, lua_State* L);
    ~ClassRegistry();
    ClassRegistry(const ClassRegistry&) = delete;
    ClassRegistry& operator=(const ClassRegistry&) = delete;

    // Starts (or continues) the registration of T under its script name ("Pevrin.Util").
    template <class T>
    ClassBuilder<T> Class(const std::string& fullName);

    // The class registered under that script name (the scripts' GetType), or null.
    const ClassInfo* FindClass(std::string_view fullName) const;
    const ClassInfo* FindClass(std::type_index type) const;
    // Every class, in registration order.
    const std::vector<const ClassInfo*>& Classes() const { return order_; }

    // Reflection. The target is a host object, or a class (its class table, as scripts
    // hold it) for static members. Failures throw ReflectionError with a message naming
    // the member and the class; a script error inside comes back as its message.
    const ClassInfo* ClassOf(const LuaValue& target, bool* isClass = nullptr) const;
    LuaValue Invoke(const LuaValue& target, std::string_view method, const std::vector<LuaValue>& args);
    LuaValue GetField(const LuaValue& target, std::string_view name);
    LuaValue GetProperty(const LuaValue& target, std::string_view name);
    void SetMember(const LuaValue& target, std::string_view name, const LuaValue& value);
    // A host object, or a class, as a value for the calls above.
    template <class T>
    LuaValue Wrap(const std::shared_ptr<T>& object);
    LuaValue TypeValue(const ClassInfo* cls);

    // Building blocks of ClassBuilder.
    ClassInfo& Declare(const std::string& fullName, std::type_index type, Object* (*toObject)(void*));
    void SetBase(ClassInfo& cls, std::type_index base, void* (*toBase)(void*));
    Member& AddFunction(ClassInfo& cls, const std::string& name, bool isStatic, Overload overload);
    Member& AddValue(ClassInfo& cls, const std::string& name, MemberKind kind, bool isStatic,
                     std::function<void(lua_State*, int)> get, std::function<void(lua_State*, int, int)> set);

    // Used by the Lua side of the binding.
    lua_State* mainThread() const { return L_; }
    // The thread to work on now (the running coroutine inside a host call).
    lua_State* thread() const;
    LuaState& owner() const { return owner_; }
    detail::StateLink* link() const { return link_; }
    int identityTableRef() const { return identityRef_; }
    int classTablesRef() const { return classTablesRef_; }
    // Fills the class's flattened lookup tables (ClassInfo::lookupMethodsRef and
    // lookupGettersRef) from its members and its bases' members, using the stack of `L`.
    void FillLookup(lua_State* L, const ClassInfo& cls);

private:
    void LinkBase(ClassInfo& derived, const ClassInfo& base);
    // Pushes the Lua function scripts call for `m` (one overload, with Lua conditions on its
    // arguments): checks the arguments in Lua, then calls into the host.
    void PushCheckingWrapper(const Member& m);
    // Empties the lookup tables of `changed` and of every class derived from it.
    void EmptyLookups(const ClassInfo& changed);
    void PlaceClassTable(const ClassInfo& cls);
    Member& NewMember(ClassInfo& cls, const std::string& name, MemberKind kind, bool isStatic);
    const Member& FindValue(const ClassInfo* cls, bool isClass, std::string_view name, MemberKind kind) const;
    LuaValue ReadMember(const LuaValue& target, std::string_view name, MemberKind kind);

    LuaState& owner_;
    lua_State* L_;
    detail::StateLink* link_;
    std::vector<std::unique_ptr<ClassInfo>> classes_;
    std::vector<const ClassInfo*> order_;
    std::unordered_map<std::string, ClassInfo*> byName_;
    std::unordered_map<std::type_index, ClassInfo*> byType_;
    int identityRef_ = LUA_NOREF;     // object key -> userdata, weak values
    int classTablesRef_ = LUA_NOREF;  // class table -> ClassInfo (light userdata)
    int eqRef_ = LUA_NOREF, toStringRef_ = LUA_NOREF, gcRef_ = LUA_NOREF;
    int indexFactoryRef_ = LUA_NOREF;                        // (methods, getters, fill) -> an objects' __index
    int filledLookups_ = 0;                                  // classes whose lookup tables are filled
    std::unordered_map<std::string, int> wrapperFactories_;  // wrapper source -> compiled chunk
    bool checkInLua_ = false;  // the interpreter compiles: functions check arguments in Lua
};

}  // namespace engine::lua

#include "platform/lua/ClassBuilder.h"

namespace engine::lua {

template <class T>
ClassBuilder<T> ClassRegistry::Class(const std::string& fullName) {
    Object* (*toObject)(void*) = nullptr;
    if constexpr (std::is_base_of_v<Object, T>)
        toObject = [](void* p) -> Object* { return static_cast<Object*>(static_cast<T*>(p)); };
    return ClassBuilder<T>(*this, Declare(fullName, typeid(T), toObject));
}

template <class T>
LuaValue ClassRegistry::Wrap(const std::shared_ptr<T>& object) {
    lua_State* L = thread();
    detail::PushShared(L, object);
    LuaValue v = LuaValue::Read(L, -1);
    lua_pop(L, 1);
    return v;
}

}  // namespace engine::lua
