#pragma once
// Names of script profiling samples. No sample is recorded: GetID hands out positions,
// BeginSample only looks its name up.
#include <string>
#include <vector>

class LuaProfiler {
public:
    static inline std::vector<std::string> list;

    static void Clear() { list.clear(); }
    // Appends the name and returns its position (the same name twice gets two positions).
    static int GetID(const std::string& name) {
        list.push_back(name);
        return static_cast<int>(list.size()) - 1;
    }
    static void BeginSample(int id) {
        if (id >= 0 && static_cast<size_t>(id) < list.size()) (void)list[static_cast<size_t>(id)];
    }
    static void EndSample() {}
};
