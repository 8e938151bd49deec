// The self-driving rewarded loader, stepped by its owner once per frame.
#include "platform/ads/AdSdk.h"
#include "services/ads/Example.h"
#include "services/ads/RewardVideoAdCustomFun.h"
#include "tests/services/ads/AdsFixture.h"

using ads_test::AdsTest;
using State = RewardVideoAdCustomFun::LOADING_STATE;

namespace {

// Each test gets its own simulation and loader. The settings are applied before the SDK starts,
// and the SDK starts before the loader is made.
class CustomFunTest : public AdsTest {
protected:
    CustomFunTest() {
        ApplyAdsSettings(AdsSettings{});
        sim = engine::ads::AdSimulation::Current();
        engine::ads::AdSdk::Init(Example::BuildAdConfig());
        fun = std::make_shared<RewardVideoAdCustomFun>();
        // This flag is static, so a value left by an earlier test would still be set here.
        RewardVideoAdCustomFun::rewardVideoAdLoadSuccess = false;
    }
    // One frame: the owner steps the loader, then the engine runs the frame.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            // Frame() runs first, so Update() acts on what that frame left behind.
            Frame();
            fun->Update();
        }
    }
    std::shared_ptr<RewardVideoAdCustomFun> fun;
};

}  // namespace

TEST_F(CustomFunTest, LoadsAtOnceAfterInitAndIsReadyOnceCached) {
    EXPECT_EQ(fun->m_CurrentState, State::COMMON_STATE);
    fun->Init();
    Step();
    EXPECT_EQ(fun->m_CurrentState, State::LOADINGING_STATE);
    ASSERT_EQ(sim->loads().size(), 1u);
    EXPECT_EQ(sim->loads()[0].slot.placementId, Rewarded());
    // Five steps after Init() the state is DOWN_STATE but the ad is not ready; the sixth step
    // makes it ready.
    Step(4);
    EXPECT_EQ(fun->m_CurrentState, State::DOWN_STATE);
    EXPECT_FALSE(RewardVideoAdCustomFun::isReady());
    Step();
    EXPECT_EQ(fun->m_CurrentState, State::LOADING_OK_STATE);
    EXPECT_TRUE(RewardVideoAdCustomFun::isReady());
}

TEST_F(CustomFunTest, ARewardCallsTheRewardFunctionOnceAndLoadsAgain) {
    int rewards = 0;
    fun->setRewardFuns([&] { ++rewards; });
    fun->Init();
    // Six steps are the 1 + 4 + 1 that the first test takes to become ready.
    Step(6);
    ASSERT_TRUE(RewardVideoAdCustomFun::isReady());
    fun->ShowRewardAd();
    EXPECT_FALSE(RewardVideoAdCustomFun::isReady());
    fun->ShowRewardAd();  // not ready: logged, nothing shown
    EXPECT_EQ(sim->showCount(), 1);
    Step(10);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(sim->loads().size(), 2u);  // loaded again after the reward
    // The function is dropped once the reward is handled, so a later ad cannot call it again.
    EXPECT_FALSE(fun->customRewardAction);
}

TEST_F(CustomFunTest, AFailedLoadRetriesTenSecondsLater) {
    // Queued before Init(), so the first load is the one that takes the failing plan.
    sim->QueueLoad(Rewarded(), Failing());
    fun->Init();
    Step(3);
    EXPECT_EQ(fun->m_CurrentState, State::START_LOADING);
    // The wait starts at 10 seconds, and one frame of 1/60 s has already been taken off.
    EXPECT_FLOAT_EQ(fun->eror_time, 10.0f - 1.0f / 60);
    // 591 frames of waiting are 9.85 s, still too early; ten more make 601, just past the 600 that
    // ten seconds need.
    Step(590);
    EXPECT_EQ(sim->loads().size(), 1u);
    Step(10);
    EXPECT_EQ(sim->loads().size(), 2u);
}

TEST_F(CustomFunTest, SetCurrentStateMapsCloseAndErrorAndIsIgnoredWhileRewarding) {
    // The error value is not kept as a state: it turns into START_LOADING with a full ten-second
    // wait.
    fun->SetCurrentState(State::LOADING_ERROR_STTAE);
    EXPECT_EQ(fun->m_CurrentState, State::START_LOADING);
    EXPECT_FLOAT_EQ(fun->eror_time, 10.0f);
    fun->SetCurrentState(State::SHOW_ING);
    EXPECT_EQ(fun->m_CurrentState, State::SHOW_ING);
    fun->SetCurrentState(State::SHOW_CLOSE);
    EXPECT_EQ(fun->m_CurrentState, State::REWARD_ING);
    fun->SetCurrentState(State::COMMON_STATE);
    EXPECT_EQ(fun->m_CurrentState, State::REWARD_ING);
}
