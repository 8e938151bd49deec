#pragma once
// The builder that registers one host class's members (see ClassRegistry.h):
//
//   classes.Class<LuaBehaviour>("Pevrin.LuaBehaviour")
//       .Base<engine::Component>()
//       .Method("AddClick", &LuaBehaviour::AddClick)                 // obj:AddClick(go, fn)
//       .Method("Count", [](const LuaBehaviour& b) { return b.count(); });
//   classes.Class<AppClientDefineConst>("AppClientDefineConst")
//       .Constructor<>()                                             // AppClientDefineConst.New()
//       .StaticField("AppName", &AppClientDefineConst::AppName, Access::ReadOnly)
//       .StaticField("_FrameworkRoot", &AppClientDefineConst::_FrameworkRoot);
//   classes.Class<Util>("Pevrin.Util")
//       .Function("Random", static_cast<int (*)(int, int)>(&Util::Random))     // overloads:
//       .Function("Random", static_cast<float (*)(float, float)>(&Util::Random)) // same name
//       .StaticProperty("DataPath", &Util::DataPath);                // getter only: read-only
//
// Function = static (every parameter is a script argument); Method = instance (a member
// function pointer, or a callable whose first parameter is the object). Fields are data
// members or static variables (const ones are read-only); properties are getter/setter pairs.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/lua/Callable.h"
#include "platform/lua/ClassInfo.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

class ClassRegistry;

enum class Access { ReadWrite, ReadOnly };

namespace detail {
template <class List>
struct LastArg;
template <class A>
struct LastArg<TypeList<A>> {
    using type = A;
};
template <class A, class B, class... R>
struct LastArg<TypeList<A, B, R...>> : LastArg<TypeList<B, R...>> {};

// The value at `index` as T for an assignment; throws naming the expected type.
template <class T>
T AssignedValue(lua_State* L, int index) {
    if (!Converter<T>::Score(L, index))
        throw ArgumentError("expects " + Converter<T>::Describe(*LinkOf(L)->classes) + ", got " +
                            DescribeValue(L, index));
    return Converter<T>::Get(L, index);
}
}  // namespace detail

template <class T>
class ClassBuilder {
public:
    ClassBuilder(ClassRegistry& registry, ClassInfo& cls) : registry_(registry), cls_(cls) {}

    const ClassInfo& info() const { return cls_; }

    template <class B>
    ClassBuilder& Base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Base<B>: B must be a base class of T");
        registry_.SetBase(cls_, typeid(B), [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); });
        return *this;
    }

    // `New(args...)` for scripts; one call per constructor overload.
    template <class... A>
    ClassBuilder& Constructor() {
        return Function("New", [](A... args) { return std::make_shared<T>(std::forward<A>(args)...); });
    }

    template <class F>
    ClassBuilder& Function(const std::string& name, F fn) {
        registry_.AddFunction(cls_, name, true, detail::StaticOverload(std::move(fn)));
        return *this;
    }

    template <class F>
    ClassBuilder& Method(const std::string& name, F fn) {
        registry_.AddFunction(cls_, name, false, detail::MethodOverload<T>(std::move(fn)));
        return *this;
    }

    // A raw Lua C function (variable arguments); C++ exceptions from it are still converted.
    ClassBuilder& RawFunction(const std::string& name, lua_CFunction fn) {
        Overload o;
        o.minArgs = 0;
        o.maxArgs = 1 << 20;
        o.call = [fn](lua_State* L) { return fn(L); };
        registry_.AddFunction(cls_, name, true, std::move(o));
        return *this;
    }

    template <class C, class V>
    ClassBuilder& Field(const std::string& name, V C::*field, Access access = Access::ReadWrite) {
        static_assert(std::is_base_of_v<C, T>, "Field: the member must belong to T or a base of it");
        using Value = std::remove_cv_t<V>;
        auto get = [field](lua_State* L, int self) { Converter<Value>::Push(L, Converter<T>::Get(L, self).*field); };
        std::function<void(lua_State*, int, int)> set;
        if constexpr (!std::is_const_v<V>) {
            if (access == Access::ReadWrite)
                set = [field](lua_State* L, int self, int value) {
                    T& obj = Converter<T>::Get(L, self);
                    obj.*field = detail::AssignedValue<Value>(L, value);
                };
        }
        registry_.AddValue(cls_, name, MemberKind::Field, false, std::move(get), std::move(set));
        return *this;
    }

    template <class V>
    ClassBuilder& StaticField(const std::string& name, V* variable, Access access = Access::ReadWrite) {
        using Value = std::remove_cv_t<V>;
        auto get = [variable](lua_State* L, int) { Converter<Value>::Push(L, *variable); };
        std::function<void(lua_State*, int, int)> set;
        if constexpr (!std::is_const_v<V>) {
            if (access == Access::ReadWrite)
                set = [variable](lua_State* L, int, int value) { *variable = detail::AssignedValue<Value>(L, value); };
        }
        registry_.AddValue(cls_, name, MemberKind::Field, true, std::move(get), std::move(set));
        return *this;
    }

    // A getter (member function or callable taking the object); read-only.
    template <class G>
    ClassBuilder& Property(const std::string& name, G getter) {
        registry_.AddValue(cls_, name, MemberKind::Property, false, InstanceGetter(std::move(getter)), {});
        return *this;
    }
    template <class G, class S>
    ClassBuilder& Property(const std::string& name, G getter, S setter) {
        return Accessors(name, MemberKind::Property, std::move(getter), std::move(setter));
    }
    // A read-write field whose value crosses through a getter/setter pair (a field held as
    // another type than scripts see); reflection reads it as a field.
    template <class G, class S>
    ClassBuilder& FieldWith(const std::string& name, G getter, S setter) {
        return Accessors(name, MemberKind::Field, std::move(getter), std::move(setter));
    }

    template <class G>
    ClassBuilder& StaticProperty(const std::string& name, G getter) {
        registry_.AddValue(cls_, name, MemberKind::Property, true, StaticGetter(std::move(getter)), {});
        return *this;
    }
    template <class G, class S>
    ClassBuilder& StaticProperty(const std::string& name, G getter, S setter) {
        using V = detail::Bare<typename detail::LastArg<typename detail::Signature<S>::Args>::type>;
        auto set = [setter](lua_State* L, int, int value) { std::invoke(setter, detail::AssignedValue<V>(L, value)); };
        registry_.AddValue(cls_, name, MemberKind::Property, true, StaticGetter(std::move(getter)), std::move(set));
        return *this;
    }

    // Two objects of this value class compare equal (==) when their values do (operator==).
    ClassBuilder& ValueEquality() {
        cls_.equals = [](const void* a, const void* b) {
            return *static_cast<const T*>(a) == *static_cast<const T*>(b);
        };
        return *this;
    }

    // An enumeration's named value (static, read-only); marks the class as an enumeration.
    template <class E>
    ClassBuilder& EnumValue(const std::string& name, E value) {
        cls_.isEnum = true;
        return StaticProperty(name, [value] { return value; });
    }

    // The text form scripts see (tostring); fn(const T&) -> std::string.
    template <class F>
    ClassBuilder& ToString(F fn) {
        cls_.toString = [fn](void* p) -> std::string { return fn(*static_cast<const T*>(p)); };
        return *this;
    }

private:
    template <class G, class S>
    ClassBuilder& Accessors(const std::string& name, MemberKind kind, G getter, S setter) {
        using V = detail::Bare<typename detail::LastArg<typename detail::Signature<S>::Args>::type>;
        auto set = [setter](lua_State* L, int self, int value) {
            T& obj = Converter<T>::Get(L, self);
            std::invoke(setter, obj, detail::AssignedValue<V>(L, value));
        };
        registry_.AddValue(cls_, name, kind, false, InstanceGetter(std::move(getter)), std::move(set));
        return *this;
    }
    template <class G>
    static std::function<void(lua_State*, int)> InstanceGetter(G getter) {
        using R = decltype(std::invoke(getter, std::declval<T&>()));
        return [getter](lua_State* L, int self) {
            T& obj = Converter<T>::Get(L, self);
            Converter<detail::Bare<R>>::Push(L, std::invoke(getter, obj));
        };
    }
    template <class G>
    static std::function<void(lua_State*, int)> StaticGetter(G getter) {
        using R = decltype(std::invoke(getter));
        return [getter](lua_State* L, int) { Converter<detail::Bare<R>>::Push(L, std::invoke(getter)); };
    }

    ClassRegistry& registry_;
    ClassInfo& cls_;
};

}  // namespace engine::lua
