/*
 * Holds the one template that gives script lists their members, so IntList and OptionList offer
 * the same operations and differ only in element type. A member added here reaches each list kind
 * bound through it.
 */
#pragma once
// Binds one ScriptList<T> kind under a script name (see ScriptList.h).
#include <string>
#include <vector>

#include "platform/engine/lua/ScriptList.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

template <class T>
void BindListKind(ClassRegistry& classes, const std::string& name) {
    using L = ScriptList<T>;
    // The builder's type depends on T, so Constructor needs the template keyword; without it the
    // compiler would read the < as less-than.
    classes.Class<L>(name)
        .template Constructor<>()
        .Function("New", [](const std::vector<T>& items) { return std::make_shared<L>(items); })
        .Property("Count", &L::Count)
        .Method("Add", &L::Add)
        .Method("Insert", &L::Insert)
        .Method("Get", &L::Get)
        .Method("Set", &L::Set)
        .Method("RemoveAt", &L::RemoveAt)
        .Method("Clear", &L::Clear)
        .Method("Find", &L::Find)
        .Method("FindIndex", &L::FindIndex)
        .Method("RemoveAll", &L::RemoveAll)
        .Method("Sort", &L::Sort)
        .Method("ForEach", &L::ForEach)
        .Method("ToArray", &L::ToArray);
}

}  // namespace engine::lua
