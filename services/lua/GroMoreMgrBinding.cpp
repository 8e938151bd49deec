/*
 * Exposes the GroMoreMgr facade to Lua. Its methods are bound directly, while the two controller
 * fields go through getter and setter pairs made by one template. Those pairs show a controller as
 * a plain component and check its real type when a script assigns one.
 */
#include <memory>
#include <string>
#include <utility>

#include "platform/engine/Component.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"
#include "platform/lua/LuaErrors.h"
#include "services/ads/Example.h"
#include "services/ads/Example_FullAds.h"
#include "services/ads/GroMoreMgr.h"
#include "services/lua/ServicesBindings.h"

namespace corvane::services {

namespace {

// The facade's controllers are not classes of their own for the scripts: they read as
// components, and only a controller of the right kind (or nil) may be assigned.
template <class Controller>
auto ControllerProperty(std::shared_ptr<Controller> GroMoreMgr::*field, const char* name) {
    // The upcast needs no run-time check because a Controller is a Component; an empty field gives
    // a null pointer.
    auto get = [field](const GroMoreMgr& m) { return std::static_pointer_cast<engine::Component>(m.*field); };
    auto set = [field, name](GroMoreMgr& m, const std::shared_ptr<engine::Component>& c) {
        // The cast gives null both for nil and for a component of the wrong kind, so the test also
        // looks at c. Nil clears the field; a wrong kind raises the error before the field is
        // touched, leaving the old controller in place.
        auto controller = std::dynamic_pointer_cast<Controller>(c);
        if (c && !controller)
            throw engine::lua::ArgumentError(std::string("GroMoreMgr.") + name + " takes the facade's own " +
                                             "controller component (or nil), not a " + c->TypeName());
        m.*field = std::move(controller);
    };
    // Both lambdas capture by value because they are called long after this function returns. Only
    // the pointer in name is copied, so the text must live as long as the binding; the callers
    // pass string literals.
    return std::make_pair(get, set);
}

}  // namespace

void BindGroMoreMgr(engine::lua::ClassRegistry& classes) {
    // The second argument only names the property in the error text, so it must be kept equal to
    // the name given to Property below.
    auto [getReward, setReward] = ControllerProperty(&GroMoreMgr::rewardVideoAdExample, "rewardVideoAdExample");
    auto [getFull, setFull] = ControllerProperty(&GroMoreMgr::example_FullAds, "example_FullAds");
    classes.Class<GroMoreMgr>("GroMoreMgr")
        .Base<engine::Component>()
        .Method("SetRemoveLongAds", &GroMoreMgr::SetRemoveLongAds)
        .Method("SetRemoveAds", &GroMoreMgr::SetRemoveAds)
        .Method("ReadyOkForFullAds", &GroMoreMgr::ReadyOkForFullAds)
        .Method("ShowRewardAd", &GroMoreMgr::ShowRewardAd)
        .Method("ShowFullAd", &GroMoreMgr::ShowFullAd)
        .Method("PreLoadRewardLoadAds", &GroMoreMgr::PreLoadRewardLoadAds)
        .Method("PreLoadFullLoadAds", &GroMoreMgr::PreLoadFullLoadAds)
        .StaticField("instance", &GroMoreMgr::instance)
        .Property("rewardVideoAdExample", getReward, setReward)
        .Property("example_FullAds", getFull, setFull);
}

}  // namespace corvane::services
