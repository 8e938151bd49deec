/*
 * Answers type, member and pointer questions about a class by walking its chain of bases from the
 * derived end, so the nearest class wins when a name occurs twice. A base that is declared but not
 * registered has no ClassInfo, so DerivesFrom and CastUp test its type separately at the end of
 * the chain.
 */
#include "platform/lua/ClassInfo.h"

#include <set>

#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

bool ClassInfo::DerivesFrom(std::type_index t) const {
    for (const ClassInfo* c = this; c; c = c->base) {
        if (c->type == t) return true;
        if (!c->base && c->baseType && *c->baseType == t) return true;
    }
    return false;
}

const Member* ClassInfo::FindMember(std::string_view name) const {
    for (const ClassInfo* c = this; c; c = c->base) {
        auto it = c->members.find(name);
        if (it != c->members.end()) return it->second.get();
    }
    return nullptr;
}

std::vector<const Member*> ClassInfo::AllMembers() const {
    std::vector<const Member*> out;
    std::set<std::string_view> seen;
    for (const ClassInfo* c = this; c; c = c->base)
        for (auto& [name, m] : c->members)
            if (seen.insert(name).second) out.push_back(m.get());
    return out;
}

void* CastUp(const ClassInfo* cls, void* p, std::type_index to) {
    for (const ClassInfo* c = cls; c && p; c = c->base) {
        if (c->type == to) return p;
        if (!c->toBase) return nullptr;
        // toBase converts by one level only, and the address may change, so no level can be left
        // out.
        void* up = c->toBase(p);
        // The declared base may not be registered (yet): it can still be the target.
        if (!c->base) return c->baseType && *c->baseType == to ? up : nullptr;
        p = up;
    }
    return nullptr;
}

std::string Member::FullName() const { return owner ? owner->fullName + "." + name : name; }

std::string Overload::Signature(const ClassRegistry& classes) const {
    // RawFunction leaves params empty with a positive maxArgs; empty params with maxArgs 0 give
    // "()".
    if (params.empty() && maxArgs > 0) return "(...)";
    std::string s = "(";
    for (size_t i = 0; i < params.size(); ++i) {
        if (i) s += ", ";
        s += params[i].describe(classes);
    }
    return s + ")";
}

}  // namespace engine::lua
