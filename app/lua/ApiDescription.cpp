#include "app/lua/ApiDescription.h"

#include <set>
#include <sstream>
#include <typeindex>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/lua/ClassInfo.h"
#include "platform/lua/ClassRegistry.h"
#include "platform/lua/LuaState.h"
#include "platform/lua/LuaValue.h"
#include "platform/lua/Member.h"

namespace corvane {

namespace {

using engine::lua::ClassInfo;
using engine::lua::Member;
using engine::lua::MemberKind;

std::string ClassKind(const ClassInfo& c) {
    if (c.isEnum) return "enum";
    if (c.isEngineObject() && c.DerivesFrom(typeid(engine::Component))) return "component";
    for (const Member* m : c.AllMembers())
        if (!m->isStatic) return "class";
    return "static";
}

std::string MemberKindName(const ClassInfo& c, const Member& m) {
    if (m.kind == MemberKind::Function) return "function";
    if (c.isEnum && m.isStatic && m.readOnly()) return "constant";
    return m.kind == MemberKind::Field ? "field" : "property";
}

// The class's own members first, then its bases' (the registry's lookup order), by name.
std::vector<const Member*> OwnMembers(const ClassInfo& c) {
    std::vector<const Member*> out;
    for (auto& [name, m] : c.members) out.push_back(m.get());
    return out;
}

// A parameter's description ("int", "string?", "Vector3[]") as a language-server type.
std::string LuaLsType(const std::string& d) {
    if (d.size() > 1 && d.back() == '?') return LuaLsType(d.substr(0, d.size() - 1)) + "?";
    if (d.size() > 2 && d.ends_with("[]")) return LuaLsType(d.substr(0, d.size() - 2)) + "[]";
    if (d == "int" || d == "int64" || d == "int16" || d == "int8" || d.starts_with("uint") || d.starts_with("enum "))
        return "integer";
    if (d == "float" || d == "number") return "number";
    if (d == "bytes") return "string";
    if (d == "class") return "table";
    return d;  // string, boolean, function, table, and class names
}

// The parameter types of an overload as scripts pass them (instance functions: without the
// object).
std::vector<std::string> ParamTypes(const engine::lua::ClassRegistry& r, const Member& m,
                                    const engine::lua::Overload& o) {
    std::vector<std::string> types;
    for (size_t i = m.isStatic ? 0 : 1; i < o.params.size(); ++i) types.push_back(LuaLsType(o.params[i].describe(r)));
    return types;
}

std::string Params(size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += (i ? ", p" : "p") + std::to_string(i + 1);
    return s;
}

// Namespace tables a dotted name needs ("Pevrin" for "Pevrin.Util").
void Namespaces(const std::string& name, std::set<std::string>& out) {
    for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
        out.insert(name.substr(0, dot));
}

}  // namespace

nlohmann::ordered_json DescribeApi(engine::lua::LuaState& lua) {
    nlohmann::ordered_json classes = nlohmann::ordered_json::array();
    for (const ClassInfo* c : lua.classes().Classes()) {
        nlohmann::ordered_json members = nlohmann::ordered_json::array();
        for (const Member* m : OwnMembers(*c))
            members.push_back(
                nlohmann::ordered_json{{"name", m->name},
                                       {"kind", MemberKindName(*c, *m)},
                                       {"static", m->isStatic},
                                       {"access", m->kind != MemberKind::Function && !m->readOnly() ? "rw" : "ro"}});
        classes.push_back(nlohmann::ordered_json{{"name", c->fullName},
                                                 {"kind", ClassKind(*c)},
                                                 {"base", c->base ? c->base->fullName : ""},
                                                 {"members", members}});
    }
    return nlohmann::ordered_json{{"classes", classes}};
}

std::string LuaLsAnnotations(engine::lua::LuaState& lua) {
    auto& r = lua.classes();
    std::ostringstream out;
    out << "---@meta\n-- The Corvane host's classes for the Lua language server; written by `corvane api --luals`.\n"
           "-- Do not edit: generate it again after the host changes.\n\n";
    std::set<std::string> namespaces;
    for (const ClassInfo* c : r.Classes()) Namespaces(c->fullName, namespaces);
    for (auto& ns : namespaces) out << ns << " = " << ns << " or {}\n";
    if (!namespaces.empty()) out << "\n";
    for (const ClassInfo* c : r.Classes()) {
        if (c->isEnum) {
            out << "---@enum " << c->fullName << "\n" << c->fullName << " = {\n";
            for (const Member* m : OwnMembers(*c)) {
                const auto v = r.GetProperty(r.TypeValue(c), m->name).AsNumber();
                out << "    " << m->name << " = " << (v ? static_cast<long long>(*v) : 0) << ",\n";
            }
            out << "}\n\n";
            continue;
        }
        out << "---@class " << c->fullName;
        if (c->base) out << " : " << c->base->fullName;
        out << "\n";
        for (const Member* m : OwnMembers(*c))
            if (m->kind != MemberKind::Function)
                out << "---@field " << m->name << " any" << (m->readOnly() ? " read-only" : "") << "\n";
        out << c->fullName << " = {}\n";
        for (const Member* m : OwnMembers(*c)) {
            if (m->kind != MemberKind::Function || m->overloads.empty()) continue;
            const auto& first = m->overloads.front();
            const bool variadic = first.params.empty() && first.maxArgs > 0;
            const auto types = ParamTypes(r, *m, first);
            for (size_t i = 0; i < types.size(); ++i) out << "---@param p" << i + 1 << " " << types[i] << "\n";
            for (size_t k = 1; k < m->overloads.size(); ++k) {
                const auto t = ParamTypes(r, *m, m->overloads[k]);
                out << "---@overload fun(" << (m->isStatic ? "" : "self: " + c->fullName + (t.empty() ? "" : ", "));
                for (size_t i = 0; i < t.size(); ++i) out << (i ? ", p" : "p") << i + 1 << ": " << t[i];
                out << ")\n";
            }
            out << "function " << c->fullName << (m->isStatic ? "." : ":") << m->name << "("
                << (variadic ? "..." : Params(types.size())) << ") end\n";
        }
        out << "\n";
    }
    return out.str();
}

std::string MarkdownReference(engine::lua::LuaState& lua) {
    auto& r = lua.classes();
    std::ostringstream out;
    out << "Every class and kind the scripts see, in the order the host registers them, with each\n"
           "member's kind, access and argument forms. `corvane api --json` gives the same as data.\n";
    for (const ClassInfo* c : r.Classes()) {
        out << "\n### `" << c->fullName << "` (" << ClassKind(*c);
        if (c->base) out << ", base `" << c->base->fullName << "`";
        out << ")\n\n";
        for (const Member* m : OwnMembers(*c)) {
            out << "- `" << m->name << "` " << MemberKindName(*c, *m) << (m->isStatic ? ", static" : "");
            if (m->kind == MemberKind::Function) {
                for (size_t k = 0; k < m->overloads.size(); ++k) {
                    const auto t = ParamTypes(r, *m, m->overloads[k]);
                    const auto& o = m->overloads[k];
                    out << (k ? " or " : ": ") << "(";
                    if (o.params.empty() && o.maxArgs > 0) out << "...";
                    for (size_t i = 0; i < t.size(); ++i) out << (i ? ", " : "") << t[i];
                    out << ")";
                }
            } else {
                out << (m->readOnly() ? ", read-only" : ", read-write");
            }
            out << "\n";
        }
    }
    return out.str();
}

}  // namespace corvane
