#pragma once
// Runtime permissions behind an interface.
//
// A request is answered the way a phone's permission dialog is: later, never inside the
// call. The answer arrives at the next frame's integration step, through one of three
// callbacks, each given the permission's name.
#include <functional>
#include <memory>
#include <set>
#include <string>

namespace engine {

// Names the scripts ask for.
namespace permission {
constexpr const char* kCamera = "android.permission.CAMERA";
constexpr const char* kMicrophone = "android.permission.RECORD_AUDIO";
constexpr const char* kFineLocation = "android.permission.ACCESS_FINE_LOCATION";
constexpr const char* kCoarseLocation = "android.permission.ACCESS_COARSE_LOCATION";
constexpr const char* kExternalStorageRead = "android.permission.READ_EXTERNAL_STORAGE";
constexpr const char* kExternalStorageWrite = "android.permission.WRITE_EXTERNAL_STORAGE";
}  // namespace permission

struct PermissionCallbacks {
    std::function<void(const std::string&)> granted;
    std::function<void(const std::string&)> denied;
    std::function<void(const std::string&)> deniedAndDontAskAgain;
};

class Permissions {
public:
    virtual ~Permissions() = default;

    virtual bool HasUserAuthorizedPermission(const std::string& name) const = 0;
    // Asks the user; one callback (any may be empty) runs at the next frame. Needs a current Engine.
    virtual void RequestUserPermission(const std::string& name, PermissionCallbacks callbacks = {}) = 0;
};

// The desktop stand-in: a set of granted names and a policy that answers requests in the
// user's place. A granted request adds the name to the set when the answer arrives. After a
// "don't ask again" answer, later requests for that name get the same answer without asking,
// until Grant or Reset.
class DesktopPermissions final : public Permissions {
public:
    enum class Policy { Grant, Deny, DenyAndDontAskAgain };

    DesktopPermissions();

    bool HasUserAuthorizedPermission(const std::string& name) const override;
    void RequestUserPermission(const std::string& name, PermissionCallbacks callbacks = {}) override;

    void Grant(const std::string& name);
    void Revoke(const std::string& name);
    // Forgets every grant and every "don't ask again".
    void Reset();
    // How requests for names not granted are answered; Grant by default.
    void SetPolicy(Policy policy);
    Policy policy() const;
    // Requests made so far (the ones answered without asking included).
    int requestCount() const;

private:
    struct State {
        std::set<std::string> granted;
        std::set<std::string> dontAskAgain;
        Policy policy = Policy::Grant;
        int requests = 0;
    };
    // Shared with the answers in flight, so an answer outliving this object stays safe.
    std::shared_ptr<State> state_;
};

}  // namespace engine
