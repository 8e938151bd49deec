/*
 * Checks how permission requests are answered by DesktopPermissions, whose policy decides in place
 * of a user. A request returns at once and its callback runs in the next Frame. The fixture gives
 * the engine a shared permissions object and keeps a pointer to it, so a test can change the
 * policy, grant or revoke between requests. The answers list keeps the callbacks in the order they
 * ran.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Permissions.h"
#include "tests/platform/engine/device/DeviceFixture.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing_support::DeviceTest;
using Policy = DesktopPermissions::Policy;

namespace {

class PermissionsTest : public DeviceTest {
protected:
    PermissionsTest() { eng->SetPermissions(permissions); }

    // Requests `name`, writing each answer down as "<callback>:<name>".
    void Request(const std::string& name) {
        PermissionCallbacks cb;
        // All three callbacks are set, so a wrong or doubled answer shows up in the list instead
        // of getting lost.
        cb.granted = [this](const std::string& n) { answers.push_back("granted:" + n); };
        cb.denied = [this](const std::string& n) { answers.push_back("denied:" + n); };
        cb.deniedAndDontAskAgain = [this](const std::string& n) { answers.push_back("dontAsk:" + n); };
        eng->permissions().RequestUserPermission(name, cb);
    }

    std::shared_ptr<DesktopPermissions> permissions = std::make_shared<DesktopPermissions>();
    std::vector<std::string> answers;
};

}  // namespace

TEST_F(PermissionsTest, AGrantArrivesAtTheNextFrameNotInsideTheCall) {
    Request(permission::kCamera);
    EXPECT_THAT(answers, IsEmpty());
    // The grant itself waits for the frame too, not just its callback.
    EXPECT_FALSE(permissions->HasUserAuthorizedPermission(permission::kCamera));
    Frame();
    EXPECT_THAT(answers, ElementsAre(std::string("granted:") + permission::kCamera));
    EXPECT_TRUE(eng->permissions().HasUserAuthorizedPermission(permission::kCamera));
    Frame();
    EXPECT_EQ(answers.size(), 1u);  // answered once
}

TEST_F(PermissionsTest, ThePolicyAnswersForTheUserAndDontAskAgainSticks) {
    permissions->SetPolicy(Policy::Deny);
    Request("mic");
    permissions->SetPolicy(Policy::DenyAndDontAskAgain);
    Request("gps");
    // Both requests are answered in this one frame, each by the policy in force when it was made:
    // "mic" by Deny, "gps" by DenyAndDontAskAgain.
    Frame();
    EXPECT_THAT(answers, ElementsAre("denied:mic", "dontAsk:gps"));

    permissions->SetPolicy(Policy::Grant);
    Request("mic");
    Request("gps");  // the user said not to ask again
    Frame();
    EXPECT_THAT(answers, ElementsAre("denied:mic", "dontAsk:gps", "granted:mic", "dontAsk:gps"));
    EXPECT_FALSE(permissions->HasUserAuthorizedPermission("gps"));

    permissions->Grant("gps");  // granted in the system settings
    EXPECT_TRUE(permissions->HasUserAuthorizedPermission("gps"));
    // The second request for "gps" counts although its answer was already settled; Grant does not
    // count as a request.
    EXPECT_EQ(permissions->requestCount(), 4);
}

TEST_F(PermissionsTest, AGrantedPermissionIsGrantedAgainWhateverThePolicy) {
    permissions->Grant("storage");
    permissions->SetPolicy(Policy::DenyAndDontAskAgain);
    Request("storage");
    Frame();
    EXPECT_THAT(answers, ElementsAre("granted:storage"));

    permissions->Revoke("storage");
    EXPECT_FALSE(permissions->HasUserAuthorizedPermission("storage"));
    // With the grant taken back, the policy set earlier decides again.
    Request("storage");
    Frame();
    EXPECT_THAT(answers, ElementsAre("granted:storage", "dontAsk:storage"));
    // Clears the don't-ask-again mark left by the last answer, which would otherwise outlast the
    // change to Deny.
    permissions->Reset();
    permissions->SetPolicy(Policy::Deny);
    Request("storage");
    Frame();
    EXPECT_EQ(answers.back(), "denied:storage");
}

TEST_F(PermissionsTest, AnAnswerOutlivingThePermissionsObjectIsStillDelivered) {
    int granted = 0;
    PermissionCallbacks cb;
    cb.granted = [&](const std::string&) { ++granted; };
    permissions->RequestUserPermission("camera", cb);
    permissions->RequestUserPermission("camera");  // no callbacks at all
    // The engine lets go of the old object here and the fixture does so in the next line, both
    // before the frame runs. The queued answer must therefore not rely on either of them to keep
    // the object alive.
    eng->SetPermissions(std::make_shared<DesktopPermissions>());
    permissions.reset();
    Frame();
    EXPECT_EQ(granted, 1);
}
