#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Event.h"

namespace {

// Says when it is gone, so a test can tell a capture that was destroyed under a running listener.
struct Probe {
    explicit Probe(bool* g) : gone(g) {}
    Probe(const Probe&) = delete;
    ~Probe() { *gone = true; }
    bool* gone;
};

// A button's handler that rebuilds its list (clearing every listener, its own included) and then
// goes on using what it captured: the capture must still be there.
TEST(Event, AListenerThatClearsTheListRunsToItsEndWithItsCaptures) {
    engine::Event<> clicked;
    std::vector<std::string> seen;
    bool gone = false;
    auto probe = std::make_shared<Probe>(&gone);
    clicked.AddListener([&clicked, &seen, &gone, probe] {
        clicked.RemoveAllListeners();
        clicked.AddListener([&seen] { seen.push_back("new"); });
        seen.push_back(gone ? "capture destroyed while running" : "first");
    });
    clicked.AddListener([&seen] { seen.push_back("removed before its turn"); });
    probe.reset();

    clicked.Invoke();
    EXPECT_EQ(seen, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(gone) << "the cleared listener's captures outlived the raise";
    clicked.Invoke();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "new"}));
}

TEST(Event, ARemovedListenerIsNotCalledLaterInTheSameRaiseAndItsCapturesAreFreed) {
    engine::Event<int> changed;
    std::vector<int> seen;
    auto held = std::make_shared<int>(7);
    std::weak_ptr<int> watch = held;
    engine::Event<int>::Token second = 0;
    changed.AddListener([&](int v) {
        seen.push_back(v);
        changed.RemoveListener(second);
    });
    second = changed.AddListener([&seen, held](int v) { seen.push_back(v + *held); });
    held.reset();

    changed.Invoke(1);
    EXPECT_EQ(seen, (std::vector<int>{1}));
    EXPECT_TRUE(watch.expired()) << "a removed listener keeps what it captured";
    EXPECT_EQ(changed.ListenerCount(), 1u);
}

}  // namespace
