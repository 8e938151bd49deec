// Two engines in one process: each keeps its own services, loaded bundles and asynchronous
// backend, and the engine running a frame is the current one while it runs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineServices.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/assets/AssetBundleCreateRequest.h"
#include "platform/engine/assets/AsyncBackend.h"
#include "platform/engine/assets/BundleFormat.h"
#include "platform/engine/assets/ManualAsyncBackend.h"
#include "platform/engine/assets/TextAsset.h"
#include "tests/support/TempDir.h"

namespace {

using engine::CurrentEngineScope;
using engine::Engine;
using engine::EngineServices;

// Each call makes a separate clock, so two engines built from these options do not share time.
engine::EngineOptions Manual() {
    engine::EngineOptions o;
    o.clock = std::make_shared<engine::ManualClock>();
    return o;
}

// The default of 0 tells a newly made entry from one a test has written to.
struct Counter {
    int value = 0;
};

// Notes which engine is current when it is updated.
class WhoIsCurrent : public engine::Component {
public:
    std::vector<Engine*> seen;
    void Update() override { seen.push_back(&Engine::Current()); }
};

TEST(EngineServices, AnEntryIsMadeOnceAndReplacedOrDroppedBySet) {
    EngineServices services;
    // Find only looks and gives null for a missing entry, while Get makes one. The 3 written
    // through the first Get is read back by the second, so both reach the same object.
    EXPECT_EQ(services.Find<Counter>(), nullptr);
    services.Get<Counter>().value = 3;
    EXPECT_EQ(services.Get<Counter>().value, 3);
    auto mine = std::make_shared<Counter>();
    mine->value = 7;
    // Set puts the caller's own object in place of the entry holding 3, so Find hands back the
    // very same pointer.
    services.Set(mine);
    EXPECT_EQ(services.Find<Counter>(), mine);
    // Null drops the entry. The type has to be spelled out here because nullptr gives the template
    // nothing to deduce it from.
    services.Set<Counter>(nullptr);
    EXPECT_EQ(services.Get<Counter>().value, 0);  // a new default one
}

TEST(EngineServices, EntriesGoInTheReverseOrderOfTheirMaking) {
    // Declared outside the inner block because the entries' destructors write to it when the
    // services go.
    std::vector<std::string> gone;
    struct First {
        // Null until the test sets it, which keeps the destructor silent for an instance that has
        // no log.
        std::vector<std::string>* log = nullptr;
        ~First() {
            if (log) log->push_back("first");
        }
    };
    struct Second {
        std::vector<std::string>* log = nullptr;
        ~Second() {
            if (log) log->push_back("second");
        }
    };
    {
        EngineServices services;
        services.Get<First>().log = &gone;
        services.Get<Second>().log = &gone;
    }
    EXPECT_THAT(gone, ::testing::ElementsAre("second", "first"));
}

TEST(EngineServices, EachEngineHasItsOwnAndTheyGoWithIt) {
    // A weak pointer watches a's entry without keeping it alive, so its expiry shows that the
    // engine's services let go of it.
    std::weak_ptr<Counter> ofA;
    {
        Engine a(Manual());
        Engine b(Manual());  // current: the one made last
        EXPECT_EQ(&EngineServices::OfCurrent(), &b.services());
        EngineServices::OfCurrent().Get<Counter>().value = 2;
        {
            // The scope makes a current up to the closing brace. There a's counter is a fresh 0
            // although b's was set to 2, and after the brace b's 2 is seen again.
            CurrentEngineScope scope(a);
            EXPECT_EQ(&EngineServices::OfCurrent(), &a.services());
            EXPECT_EQ(EngineServices::OfCurrent().Get<Counter>().value, 0);
            // The shared pointer returned here is a temporary that ends with the statement, so it
            // does not prolong the entry's life.
            ofA = EngineServices::OfCurrent().GetShared<Counter>();
        }
        EXPECT_EQ(EngineServices::OfCurrent().Get<Counter>().value, 2);
        EXPECT_FALSE(ofA.expired());
    }
    EXPECT_TRUE(ofA.expired());
    // Without an engine the process keeps one set of its own.
    EXPECT_EQ(Engine::TryCurrent(), nullptr);
    // Two calls are compared with each other: the fallback set must be the same object each time,
    // not a new one per call.
    EXPECT_EQ(&EngineServices::OfCurrent(), &EngineServices::OfCurrent());
}

TEST(EngineServices, TheEngineRunningAFrameIsCurrentWhileItRuns) {
    Engine a(Manual());
    // An object belongs to the engine that is current when it is created, so this line has to come
    // before b is made.
    auto inA = engine::SceneObject::Create("a")->AddComponent<WhoIsCurrent>();
    Engine b(Manual());
    auto inB = engine::SceneObject::Create("b")->AddComponent<WhoIsCurrent>();
    a.Step();
    b.Step();
    a.Step();
    EXPECT_THAT(inA->seen, ::testing::ElementsAre(&a, &a));
    EXPECT_THAT(inB->seen, ::testing::ElementsAre(&b));
    EXPECT_EQ(&Engine::Current(), &b);  // put back after each frame
}

TEST(EngineServices, TwoEnginesLoadBundlesOfTheSameNameAndEachRunsItsOwnAsyncWork) {
    testing_support::TempDir dir;
    // Both files hold a bundle named "shared" with an asset of the same name, and only the text
    // differs, so the text tells which file a bundle came from. The span borrows the bytes of the
    // text, which lives until the call returns.
    auto write = [&](const std::string& file, const std::string& text) {
        engine::BundleWriter w("shared");
        w.Add("hello.txt", std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
        w.WriteTo(dir / file);
        return dir / file;
    };
    const std::string one = write("one.bundle", "from one"), two = write("two.bundle", "from two");
    Engine a(Manual());
    Engine b(Manual());
    auto manual = std::make_shared<engine::ManualAsyncBackend>();
    b.SetAsyncBackend(manual);
    EXPECT_EQ(b.asyncBackend(), manual);
    EXPECT_NE(a.asyncBackend(), nullptr);
    EXPECT_NE(a.asyncBackend(), manual);

    // b was made last and is current, so this bundle goes on b's list.
    auto inB = engine::AssetBundle::LoadFromFile(two);
    ASSERT_TRUE(inB);
    std::shared_ptr<engine::AssetBundle> inA;
    {
        CurrentEngineScope scope(a);
        EXPECT_TRUE(engine::AssetBundle::GetAllLoadedAssetBundles().empty());
        auto request = engine::AssetBundle::LoadFromFileAsync(one);  // a's own worker
        // Finished work reaches the request through a's frames, so a is stepped until it is done.
        // The limit of 100 turns a load that never ends into a failed assertion instead of a hang.
        for (int i = 0; i < 100 && !request->isDone(); ++i) a.Step();
        ASSERT_TRUE(request->isDone());
        inA = request->assetBundle();
        ASSERT_TRUE(inA);
        EXPECT_EQ(engine::AssetBundle::FindLoaded("shared"), inA);
    }
    EXPECT_EQ(engine::AssetBundle::FindLoaded("shared"), inB);
    EXPECT_EQ(inB->LoadAsset<engine::TextAsset>("hello.txt")->text(), "from two");
    EXPECT_EQ(inA->LoadAsset<engine::TextAsset>("hello.txt")->text(), "from one");
    // Unloading a's bundle while b is current takes it off a's list, not b's.
    inA->Unload(true);
    EXPECT_EQ(engine::AssetBundle::FindLoaded("shared"), inB);
    CurrentEngineScope scope(a);
    EXPECT_TRUE(engine::AssetBundle::GetAllLoadedAssetBundles().empty());
}

}  // namespace
