/*
 * Gives the binding tests plain C++ types to expose to Lua, each shaped to exercise one part of
 * the binding. Some hold static or per-object state that a script can change and C++ can then
 * inspect; others are stateless functions whose results show which overload ran or how an argument
 * was converted. The two components form a base and a derived class, so inherited members and the
 * real type of an object can be told apart.
 */
#pragma once
// Small host classes the binding tests register.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/lua/ClassRegistry.h"

namespace binding_test {

struct Constants {
    static inline const std::string AppName = "Corvane";
    // Not const, unlike the name above, so a script can assign it. Being static, a new value lasts
    // for the rest of the process.
    static inline std::string FrameworkRoot = "Framework";
    static inline int Version = 3;
};

enum class Mood { Calm = 1, Angry = 7 };

class Counter {
public:
    Counter() = default;
    explicit Counter(int start) : value(start) {}
    int value = 0;
    std::string label = "counter";
    int Add(int n) { return value += n; }
    int Get() const { return value; }
    void Set(int v) { value = v; }
};

// Overloads by count and by type, and the failures a host member can have.
struct Tools {
    static std::string Pick(int a, int b) { return "int:" + std::to_string(a + b); }
    // Cuts the six decimals of to_string: 3.5 becomes "3.500000" and then "3.5".
    static std::string Pick(float a, float b) { return "float:" + std::to_string(a + b).substr(0, 3); }
    static std::string Pick(const std::string& s) { return "string:" + s; }
    static std::string Pick() { return "none"; }
    static int Fail(int) { throw std::runtime_error("disk on fire"); }
    static std::vector<uint8_t> Reverse(std::vector<uint8_t> b) { return {b.rbegin(), b.rend()}; }
    static std::string Optional(int a, std::optional<int> b) {
        return b ? std::to_string(a + *b) : "only " + std::to_string(a);
    }
    static int MoodValue(Mood m) { return static_cast<int>(m) * 10; }
    static std::string Mixed(int n, bool flag, double x) {
        return std::to_string(n) + (flag ? " yes " : " no ") + std::to_string(x).substr(0, 3);
    }
    static int Sum(const std::vector<int>& v) {
        int s = 0;
        for (int x : v) s += x;
        return s;
    }
    // Calls with two different arguments, so the sum tells whether both calls reached the
    // callback.
    static int CallTwice(const std::function<int(int)>& f) { return f(1) + f(2); }
};

// A component and its base, to check base lookup and identity.
class Widget : public engine::Component {
public:
    int clicks = 0;
    int Click() { return ++clicks; }
    std::string TypeName() const override { return "Widget"; }
};

class FancyWidget : public Widget {
public:
    std::string style = "fancy";
    std::string TypeName() const override { return "FancyWidget"; }
};

}  // namespace binding_test
