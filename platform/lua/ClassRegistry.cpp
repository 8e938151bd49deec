/*
 * Builds the Lua tables and closures that expose host classes to scripts, and lets C++ reach the
 * same members by name. Declare creates a class's tables, SetBase and LinkBase join it to its base
 * in either order of registration, and AddFunction and AddValue add members whose closures carry
 * the Member's address. Object lookups use two flattened tables per class; a change to a class or
 * one of its bases empties them. Invoke, ReadMember and SetMember resolve their target with
 * ClassOf, find the member through FindMember and report failures as ReflectionError.
 */
#include "platform/lua/ClassRegistry.h"

#include <stdexcept>

#include "platform/lua/LuaState.h"
#include "platform/lua/MemberAccess.h"

namespace engine::lua {

namespace {

int NewRef(lua_State* L) { return luaL_ref(L, LUA_REGISTRYINDEX); }

// A closure over one light userdata upvalue.
void PushClosure(lua_State* L, lua_CFunction fn, const void* up) {
    // The closure holds a bare address, so the target must outlive it. ClassInfo and Member
    // objects sit behind unique_ptr, which keeps their addresses fixed while the containers grow.
    lua_pushlightuserdata(L, const_cast<void*>(up));
    lua_pushcclosure(L, fn, 1);
}

// Whether the interpreter compiles the scripts' code. Only compiled code runs a function's
// Lua-side argument check for next to nothing; interpreted, the extra Lua call in front of
// the host call costs more than the checks it saves.
bool Compiles(lua_State* L) {
    // jit.status gives the on/off state as its first result, the one asked for here. Without a jit
    // table, or when the call fails, the answer stays false, and settop drops whatever was pushed
    // on the way.
    const int top = lua_gettop(L);
    bool on = false;
    lua_getglobal(L, "jit");
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "status");
        on = lua_isfunction(L, -1) && lua_pcall(L, 0, 1, 0) == 0 && lua_toboolean(L, -1);
    }
    lua_settop(L, top);
    return on;
}

const char* KindName(MemberKind k) {
    switch (k) {
        case MemberKind::Function:
            return "method";
        case MemberKind::Field:
            return "field";
        case MemberKind::Property:
            return "property";
    }
    return "member";
}

}  // namespace

// The shared references made here must exist before the first Declare, which reads them while it
// builds an object metatable.
ClassRegistry::ClassRegistry(LuaState& owner, lua_State* L) : owner_(owner), L_(L), link_(detail::LinkOf(L)) {
    lua_newtable(L);  // the identity table: weak values, so objects scripts dropped can go
    lua_newtable(L);
    lua_pushliteral(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    identityRef_ = NewRef(L);
    lua_newtable(L);
    classTablesRef_ = NewRef(L);
    // One closure each for every object metatable: __eq needs the very same function.
    lua_pushcfunction(L, detail::ObjectEquals);
    eqRef_ = NewRef(L);
    lua_pushcfunction(L, detail::ObjectToString);
    toStringRef_ = NewRef(L);
    lua_pushcfunction(L, detail::ObjectCollect);
    gcRef_ = NewRef(L);
    // The objects' __index, one closure per class. A Lua function, so that compiled script
    // code looks members up itself and calls into the host only to read a field; `index`
    // tail-calls the reader, so errors and tracebacks show the script's line as the caller.
    static constexpr std::string_view kIndexFactory = R"(
local methods, getters, fill = ...
local function index(object, key)
    local method = methods[key]
    if method ~= nil then return method end
    local read = getters[key]
    if read ~= nil then return read(object) end
    if fill() then return index(object, key) end
    return nil
end
return index
)";
    // Loading compiles the chunk without running it. The chunk itself is stored, and Declare calls
    // it once per class to get an index function with upvalues of its own.
    if (luaL_loadbuffer(L, kIndexFactory.data(), kIndexFactory.size(), "=(host object index)") != 0)
        throw std::logic_error(std::string("the object index function does not compile: ") + lua_tostring(L, -1));
    indexFactoryRef_ = NewRef(L);
    // AddFunction goes by this stored answer, so switching the compiler on or off later does not
    // change the kind of closure it makes.
    checkInLua_ = Compiles(L);
}

ClassRegistry::~ClassRegistry() = default;

const ClassInfo* ClassRegistry::FindClass(std::string_view fullName) const {
    auto it = byName_.find(std::string(fullName));
    return it == byName_.end() ? nullptr : it->second;
}

const ClassInfo* ClassRegistry::FindClass(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// Repeating a name with the same C++ type returns the existing class, so its registration can be
// continued; the toObject of the repeated call is ignored. One name for two types, or one type
// under two names, throws before any Lua table is made.
ClassInfo& ClassRegistry::Declare(const std::string& fullName, std::type_index type, Object* (*toObject)(void*)) {
    if (auto it = byName_.find(fullName); it != byName_.end()) {
        if (it->second->type != type)
            throw std::invalid_argument("host class " + fullName + " is already registered for another C++ type");
        return *it->second;
    }
    if (auto it = byType_.find(type); it != byType_.end())
        throw std::invalid_argument("C++ type " + detail::ClassNameOf(*this, type) + " is already registered as " +
                                    it->second->fullName + "; it cannot also be " + fullName);
    // PlaceClassTable splits the name at its dots, and a leading or trailing dot would leave an
    // empty part to use as a key.
    if (fullName.empty() || fullName.front() == '.' || fullName.back() == '.')
        throw std::invalid_argument("host class name '" + fullName + "' is not a dotted name");

    auto owned = std::make_unique<ClassInfo>(fullName, type);
    ClassInfo& cls = *owned;
    cls.registry = this;
    cls.toObject = toObject;
    lua_State* L = L_;

    lua_newtable(L);  // the class table
    lua_newtable(L);  // its metatable: static fields and properties, base class members
    // Lua calls these two handlers just for keys that the class table itself does not hold; a key
    // present in it is read and written directly.
    PushClosure(L, detail::ClassIndex, &cls);
    lua_setfield(L, -2, "__index");
    PushClosure(L, detail::ClassNewIndex, &cls);
    lua_setfield(L, -2, "__newindex");
    lua_setmetatable(L, -2);
    cls.classTableRef = NewRef(L);

    lua_newtable(L);
    cls.propsRef = NewRef(L);
    lua_newtable(L);
    cls.staticPropsRef = NewRef(L);

    lua_newtable(L);
    cls.lookupMethodsRef = NewRef(L);
    lua_newtable(L);
    cls.lookupGettersRef = NewRef(L);

    lua_newtable(L);  // the metatable of this class's objects
    // The three arguments pushed next become methods, getters and fill in the factory, so their
    // order must match its first line. The call leaves the finished index function on the stack.
    lua_rawgeti(L, LUA_REGISTRYINDEX, indexFactoryRef_);
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls.lookupMethodsRef);
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls.lookupGettersRef);
    PushClosure(L, detail::FillLookup, &cls);
    lua_call(L, 3, 1);
    lua_setfield(L, -2, "__index");
    // The props table becomes upvalue 1 and the class upvalue 2. The table is shared and not
    // copied, so fields registered later are visible to the same closure.
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls.propsRef);
    lua_pushlightuserdata(L, &cls);
    lua_pushcclosure(L, detail::ObjectNewIndex, 2);
    lua_setfield(L, -2, "__newindex");
    lua_rawgeti(L, LUA_REGISTRYINDEX, eqRef_);
    lua_setfield(L, -2, "__eq");
    lua_rawgeti(L, LUA_REGISTRYINDEX, toStringRef_);
    lua_setfield(L, -2, "__tostring");
    lua_rawgeti(L, LUA_REGISTRYINDEX, gcRef_);
    lua_setfield(L, -2, "__gc");
    lua_pushlstring(L, fullName.data(), fullName.size());
    lua_setfield(L, -2, "__name");
    cls.metatableRef = NewRef(L);

    // The key is the class table itself and the value its ClassInfo address, so a table can be
    // traced to its class under whatever name a script holds it.
    lua_rawgeti(L, LUA_REGISTRYINDEX, classTablesRef_);
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls.classTableRef);
    lua_pushlightuserdata(L, &cls);
    lua_rawset(L, -3);
    lua_pop(L, 1);

    PlaceClassTable(cls);

    // Moving the unique_ptr does not move the ClassInfo, so `cls` and the addresses already given
    // to Lua stay valid.
    classes_.push_back(std::move(owned));
    order_.push_back(&cls);
    byName_[fullName] = &cls;
    byType_.emplace(type, &cls);
    // Classes registered earlier may have named this one as their base.
    for (auto& other : classes_)
        if (other.get() != &cls && !other->base && other->baseType == type) LinkBase(*other, cls);
    return cls;
}

// For "Pevrin.Util" the first dot is at 6: the loop finds or creates the global table "Pevrin" and
// sets start to 7, and the class table is then stored in it as "Util". A name without a dot skips
// the loop and goes straight into the globals.
void ClassRegistry::PlaceClassTable(const ClassInfo& cls) {
    lua_State* L = L_;
    const std::string& name = cls.fullName;
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    size_t start = 0;
    for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', start)) {
        const std::string part = name.substr(start, dot - start);
        lua_getfield(L, -1, part.c_str());
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            lua_newtable(L);
            // setfield consumes this copy, and the original stays on top as the table to search
            // for the next part.
            lua_pushvalue(L, -1);
            lua_setfield(L, -3, part.c_str());
        } else if (!lua_istable(L, -1)) {
            const std::string what = lua_typename(L, lua_type(L, -1));
            lua_pop(L, 2);
            throw std::invalid_argument("cannot place host class " + name + ": '" + name.substr(0, dot) +
                                        "' is already a " + what + ", not a table");
        }
        // Removes the parent from under its child, so one table is on the stack at any depth and
        // the final pop balances it.
        lua_remove(L, -2);
        start = dot + 1;
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls.classTableRef);
    lua_setfield(L, -2, name.substr(start).c_str());
    lua_pop(L, 1);
}

// The base may be registered before or after this call. If it is not there yet, its type and
// conversion wait in `cls` until Declare adds it and links the two. Naming the same base again is
// accepted; a different one throws.
void ClassRegistry::SetBase(ClassInfo& cls, std::type_index base, void* (*toBase)(void*)) {
    if (cls.baseType && *cls.baseType != base)
        throw std::invalid_argument("host class " + cls.fullName + " already has a different base class");
    cls.baseType = base;
    cls.toBase = toBase;
    if (auto it = byType_.find(base); it != byType_.end() && !cls.base) LinkBase(cls, *it->second);
}

void ClassRegistry::LinkBase(ClassInfo& derived, const ClassInfo& base) {
    // The props table of the base is chained by reference, so fields the base gains later are
    // found through the derived class as well.
    derived.base = &base;
    lua_State* L = L_;
    // Writes to an object's fields fall through to the base's (plain tables: fast, and no errors).
    lua_rawgeti(L, LUA_REGISTRYINDEX, derived.propsRef);
    lua_newtable(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, base.propsRef);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
    lua_pop(L, 1);
    // A lookup filled before the link holds nothing from the new base.
    EmptyLookups(derived);
}

void ClassRegistry::FillLookup(lua_State* L, const ClassInfo& cls) {
    // Up the chain of bases, nearest first; a name taken stays taken.
    for (const bool functions : {true, false}) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, functions ? cls.lookupMethodsRef : cls.lookupGettersRef);
        for (const ClassInfo* c = &cls; c; c = c->base) {
            for (const auto& [name, m] : c->members) {
                // A static member is skipped without taking its name, so an instance member of the
                // same name in a base is still reached through an object. FindMember differs here:
                // it stops at the static one.
                if (m->isStatic || (m->kind == MemberKind::Function) != functions) continue;
                lua_pushlstring(L, name.data(), name.size());
                // rawget consumes one copy of the key, and the other waits for rawset. If a class
                // and its base both have an instance function Show, the derived one is stored
                // first, and the base's then finds the name taken and is dropped.
                lua_pushvalue(L, -1);
                lua_rawget(L, -3);
                const bool taken = !lua_isnil(L, -1);
                lua_pop(L, 1);
                if (taken) {
                    lua_pop(L, 1);
                    continue;
                }
                lua_rawgeti(L, LUA_REGISTRYINDEX, m->closureRef);
                lua_rawset(L, -3);
            }
        }
        lua_pop(L, 1);
    }
    // The flag and the counter must change together, because EmptyLookups trusts a count of zero
    // to mean that no table needs clearing. Filling a class that is already filled would count it
    // twice.
    cls.lookupFilled = true;
    ++filledLookups_;
}

void ClassRegistry::EmptyLookups(const ClassInfo& changed) {
    if (filledLookups_ == 0) return;  // registration before any object was used: nothing to do
    lua_State* L = L_;
    for (const auto& cls : classes_) {
        if (!cls->lookupFilled) continue;
        // The walk up from a filled class either meets `changed`, so its tables may be stale, or
        // runs off the chain, and then they are kept.
        const ClassInfo* c = cls.get();
        while (c && c != &changed) c = c->base;
        if (!c) continue;
        for (const int ref : {cls->lookupMethodsRef, cls->lookupGettersRef}) {
            // The tables are cleared in place, since the class's index function holds these very
            // tables as upvalues and would not see replacements.
            lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
            lua_pushnil(L);
            while (lua_next(L, -2)) {  // clearing fields while traversing is allowed
                lua_pop(L, 1);
                // rawset uses up a copy of the key, because lua_next needs the original to find
                // the following entry.
                lua_pushvalue(L, -1);
                lua_pushnil(L);
                lua_rawset(L, -4);
            }
            lua_pop(L, 1);
        }
        cls->lookupFilled = false;
        --filledLookups_;
    }
}

Member& ClassRegistry::NewMember(ClassInfo& cls, const std::string& name, MemberKind kind, bool isStatic) {
    auto m = std::make_unique<Member>();
    m->name = name;
    m->kind = kind;
    m->isStatic = isStatic;
    m->owner = &cls;
    m->link = link_;
    Member& ref = *m;
    // emplace does not replace an existing entry, and `ref` would then dangle, so callers check
    // first that the name is free in this class.
    cls.members.emplace(name, std::move(m));
    // The new member may hide a base's member of the same name that is already copied into the
    // lookups of this class or of classes derived from it.
    EmptyLookups(cls);
    return ref;
}

// The first overload creates the Member and its closure. Later ones are appended to the same
// Member, so closures that scripts already hold reach them too. An instance and a static function
// cannot share a name within one class.
Member& ClassRegistry::AddFunction(ClassInfo& cls, const std::string& name, bool isStatic, Overload overload) {
    if (auto it = cls.members.find(name); it != cls.members.end()) {
        Member& m = *it->second;
        if (m.kind != MemberKind::Function || m.isStatic != isStatic)
            throw std::invalid_argument(m.FullName() + " is already registered as a different kind of member");
        // push_back may move the overloads in memory, and the function no longer has a single one,
        // so both shortcuts to the first are cleared.
        m.overloads.push_back(std::move(overload));
        m.lone = nullptr;
        m.fittingCallable = nullptr;
        return m;
    }
    Member& m = NewMember(cls, name, MemberKind::Function, isStatic);
    m.overloads.push_back(std::move(overload));
    if (m.overloads.front().getChecksFit) m.lone = &m.overloads.front();
    lua_State* L = L_;
    if (checkInLua_ && m.lone && m.lone->callFitting) {
        m.fittingCallable = m.lone->callable.get();
        PushCheckingWrapper(m);
    } else {
        PushClosure(L, detail::CallMember, &m);
    }
    // luaL_ref pops one copy for closureRef, which Invoke and FillLookup use; the other is
    // assigned to the class table under the member's name.
    lua_pushvalue(L, -1);
    m.closureRef = NewRef(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls.classTableRef);
    lua_pushvalue(L, -2);
    lua_setfield(L, -2, name.c_str());
    lua_pop(L, 2);
    return m;
}

Member& ClassRegistry::AddValue(ClassInfo& cls, const std::string& name, MemberKind kind, bool isStatic,
                                std::function<void(lua_State*, int)> get,
                                std::function<void(lua_State*, int, int)> set) {
    // Values have no overloads, so a second registration of a name in the same class throws. The
    // same name in a base is allowed and gets hidden.
    if (cls.members.count(name)) throw std::invalid_argument(cls.fullName + "." + name + " is already registered");
    Member& m = NewMember(cls, name, kind, isStatic);
    m.get = std::move(get);
    m.set = std::move(set);
    lua_State* L = L_;
    lua_rawgeti(L, LUA_REGISTRYINDEX, isStatic ? cls.staticPropsRef : cls.propsRef);
    // The table holds the Member's address and not a value, so reads and writes go through its get
    // and set.
    lua_pushlightuserdata(L, &m);
    lua_setfield(L, -2, name.c_str());
    lua_pop(L, 1);
    // Static values need no reader closure here, as FillLookup leaves static members out.
    if (!isStatic) {
        PushClosure(L, detail::ReadMember, &m);
        m.closureRef = NewRef(L);
    }
    return m;
}

namespace {

// The Lua source of the wrapper for a function whose one overload is `o`: when the count of
// arguments is in range and every argument with a Lua condition meets it, `fast` is called,
// which reads those arguments unchecked; anything else goes to `slow`, which chooses and
// checks as usual. Both are tail calls, so errors and tracebacks name the script's line.
std::string CheckingWrapperSource(const Overload& o) {
    // With minArgs 1, maxArgs 2 and the conditions "@ ~= nil" and "", locals becomes "a1, a2" and
    // conditions "a1 ~= nil". The wrapper then tests n >= 1 and n <= 2, and after that a1 ~= nil,
    // before it calls fast.
    std::string locals, conditions;
    for (size_t i = 0; i < o.luaFits.size(); ++i) {
        const std::string arg = std::string("a").append(std::to_string(i + 1));
        locals += (i ? ", " : "") + arg;
        // An argument without a condition still has its local, so the ones after it keep their
        // positions.
        if (o.luaFits[i].empty()) continue;
        std::string condition;
        for (const char c : o.luaFits[i]) {
            if (c == '@')
                condition += arg;
            else
                condition += c;
        }
        // The parts are joined without parentheses, so a condition that contains "or" must bring
        // its own. At least one condition has to be present, or the generated "if" has nothing to
        // test and does not compile.
        conditions += (conditions.empty() ? "" : " and ") + condition;
    }
    // select('#', ...) counts nil arguments too, so a call with (1, nil) has n = 2.
    std::string source = "local fast, slow = ...\nreturn function(...)\n    local n = select('#', ...)\n";
    source += "    if n >= " + std::to_string(o.minArgs) + " and n <= " + std::to_string(o.maxArgs) + " then\n";
    source += "        local " + locals + " = ...\n";
    source += "        if " + conditions + " then return fast(...) end\n";
    source += "    end\n    return slow(...)\nend\n";
    return source;
}

}  // namespace

void ClassRegistry::PushCheckingWrapper(const Member& m) {
    lua_State* L = L_;
    const std::string source = CheckingWrapperSource(*m.lone);
    // One compiled factory per shape of signature: a few dozen, however many functions.
    auto [it, added] = wrapperFactories_.try_emplace(source, LUA_NOREF);
    // Functions with equal argument limits and conditions produce the same text and so share one
    // factory; it is compiled for the first of them.
    if (added) {
        if (luaL_loadbuffer(L, source.data(), source.size(), "=(host function arguments)") != 0) {
            // The message is copied before the pop, as its memory belongs to Lua.
            const std::string why = lua_tostring(L, -1);
            lua_pop(L, 1);
            // Without the erase, the next function with this source would find the entry and take
            // LUA_NOREF for a compiled factory.
            wrapperFactories_.erase(it);
            throw std::logic_error("the argument check of " + m.FullName() + " does not compile: " + why);
        }
        it->second = NewRef(L);
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, it->second);
    // The order matches "local fast, slow = ..." in the generated source. The call leaves the
    // wrapper on the stack, just where PushClosure would leave a plain closure for AddFunction.
    PushClosure(L, m.lone->callFitting, &m);
    PushClosure(L, detail::CallMember, &m);
    lua_call(L, 2, 1);
}

// Reflection.

const ClassInfo* ClassRegistry::ClassOf(const LuaValue& target, bool* isClass) const {
    // An object gives its class, a class table gives the class with *isClass set, and any other
    // value gives null. Callers use the flag to refuse instance members when there is no object.
    if (isClass) *isClass = false;
    if (const HostObject* o = target.AsObject()) return o->cls;
    if (const LuaTable* t = target.AsTable(); t && t->valid()) {
        lua_State* L = t->thread();
        t->Push(L);
        const ClassInfo* cls = detail::ClassOfTable(L, -1);
        lua_pop(L, 1);
        if (cls && isClass) *isClass = true;
        return cls;
    }
    return nullptr;
}

namespace {
std::string NotAHostValue(const LuaValue& target, std::string_view name) {
    return "cannot reach '" + std::string(name) + "' on a " + target.TypeName() + " value: not a host object or class";
}
}  // namespace

// Calls the same closure that scripts get. The caller receives one value: nil if the function
// returns nothing, and the first if it returns several.
LuaValue ClassRegistry::Invoke(const LuaValue& target, std::string_view method, const std::vector<LuaValue>& args) {
    if (!owner_.isOpen()) throw ReflectionError("the Lua state is closed");
    bool isClass = false;
    const ClassInfo* cls = ClassOf(target, &isClass);
    if (!cls) throw ReflectionError(NotAHostValue(target, method));
    const Member* m = cls->FindMember(method);
    if (!m || m->kind != MemberKind::Function)
        throw ReflectionError("method '" + std::string(method) + "' not found on " + cls->fullName);
    if (!m->isStatic && isClass) throw ReflectionError(m->FullName() + " is an instance method; it needs an object");
    lua_State* L = owner_.thread();
    const int top = lua_gettop(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, m->closureRef);
    int n = 0;
    // An instance function gets the target as its first argument, as in obj:Method(...). A static
    // one may also be reached through an object, which is then not passed.
    if (!m->isStatic) {
        target.Push(L);
        ++n;
    }
    for (const LuaValue& a : args) {
        a.Push(L);
        ++n;
    }
    if (!owner_.ProtectedCall(L, n, 1, false)) {
        lua_settop(L, top);
        throw ReflectionError(owner_.lastError());
    }
    // The result has to be read before settop removes it from the stack.
    LuaValue result = LuaValue::Read(L, -1);
    lua_settop(L, top);
    return result;
}

const Member& ClassRegistry::FindValue(const ClassInfo* cls, bool isClass, std::string_view name,
                                       MemberKind kind) const {
    // The search ends at the nearest member of that name, whatever its kind. A property in a
    // derived class therefore hides a base's field, and asking for the field fails.
    const Member* m = cls->FindMember(name);
    if (!m || m->kind != kind)
        throw ReflectionError(std::string(KindName(kind)) + " '" + std::string(name) + "' not found on " +
                              cls->fullName);
    if (!m->isStatic && isClass) throw ReflectionError(m->FullName() + " is an instance member; it needs an object");
    return *m;
}

LuaValue ClassRegistry::ReadMember(const LuaValue& target, std::string_view name, MemberKind kind) {
    if (!owner_.isOpen()) throw ReflectionError("the Lua state is closed");
    bool isClass = false;
    const ClassInfo* cls = ClassOf(target, &isClass);
    if (!cls) throw ReflectionError(NotAHostValue(target, name));
    const Member& m = FindValue(cls, isClass, name, kind);
    lua_State* L = owner_.thread();
    const int top = lua_gettop(L);
    target.Push(L);
    try {
        // The index is absolute, so it stays right while the getter pushes values: with top at 3
        // the object is at 4. Static getters ignore the index and get 0.
        m.get(L, m.isStatic ? 0 : top + 1);
    } catch (const std::exception& e) {
        lua_settop(L, top);
        throw ReflectionError(m.FullName() + ": " + e.what());
    }
    // The getter has pushed its value above the target, so it is at -1.
    LuaValue result = LuaValue::Read(L, -1);
    lua_settop(L, top);
    return result;
}

LuaValue ClassRegistry::GetField(const LuaValue& target, std::string_view name) {
    return ReadMember(target, name, MemberKind::Field);
}

LuaValue ClassRegistry::GetProperty(const LuaValue& target, std::string_view name) {
    return ReadMember(target, name, MemberKind::Property);
}

void ClassRegistry::SetMember(const LuaValue& target, std::string_view name, const LuaValue& value) {
    if (!owner_.isOpen()) throw ReflectionError("the Lua state is closed");
    bool isClass = false;
    const ClassInfo* cls = ClassOf(target, &isClass);
    if (!cls) throw ReflectionError(NotAHostValue(target, name));
    const Member* m = cls->FindMember(name);
    // Fields and properties are both accepted, unlike in the readers, which ask for one kind.
    // These checks run before anything is pushed, so their throws need no stack cleanup.
    if (!m || m->kind == MemberKind::Function)
        throw ReflectionError("field or property '" + std::string(name) + "' not found on " + cls->fullName);
    if (!m->isStatic && isClass) throw ReflectionError(m->FullName() + " is an instance member; it needs an object");
    if (m->readOnly()) throw ReflectionError(m->FullName() + " is read-only");
    lua_State* L = owner_.thread();
    const int top = lua_gettop(L);
    target.Push(L);
    value.Push(L);
    try {
        // With top at 3 the object is at 4 and the new value at 5. The target is pushed for static
        // members too, which keeps the value at top + 2 in both cases.
        m->set(L, m->isStatic ? 0 : top + 1, top + 2);
    } catch (const std::exception& e) {
        lua_settop(L, top);
        throw ReflectionError(m->FullName() + ": " + e.what());
    }
    lua_settop(L, top);
}

LuaValue ClassRegistry::TypeValue(const ClassInfo* cls) {
    lua_State* L = thread();
    // The class table passes through the stack because LuaValue::Read takes its value from there;
    // the pop then restores the height.
    detail::PushClassTable(L, cls);
    LuaValue v = LuaValue::Read(L, -1);
    lua_pop(L, 1);
    return v;
}

lua_State* ClassRegistry::thread() const { return owner_.thread(); }

}  // namespace engine::lua
