/*
 * Registers Animator with the Lua class registry, with Component as its base. Most methods are
 * bound directly to the C++ members; Play and GetCurrentAnimatorStateInfo go through lambdas
 * instead, which take their last argument as an optional and fill in a default before calling the
 * member.
 */
#include <optional>

#include "platform/engine/Animator.h"
#include "platform/engine/lua/EngineBindings.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

void BindAnimator(ClassRegistry& classes) {
    classes.Class<Animator>("Animator")
        .Base<Component>()
        .Field("speed", &Animator::speed)
        .Method("AddState", &Animator::AddState)
        .Method("HasState", &Animator::HasState)
        .Method("Play", [](Animator& a, const std::string& state,
                           std::optional<float> normalizedTime) { a.Play(state, normalizedTime.value_or(0)); })
        .Method("GetCurrentAnimatorStateInfo",
                [](const Animator& a, std::optional<int> layer) {
                    // No layer given means layer 0, just as Play without a time passes 0.
                    return a.GetCurrentAnimatorStateInfo(layer.value_or(0));
                })
        .Method("SetFloat", &Animator::SetFloat)
        .Method("GetFloat", &Animator::GetFloat)
        .Method("SetInteger", &Animator::SetInteger)
        .Method("GetInteger", &Animator::GetInteger)
        .Method("SetBool", &Animator::SetBool)
        .Method("GetBool", &Animator::GetBool)
        .Method("SetTrigger", &Animator::SetTrigger)
        .Method("ResetTrigger", &Animator::ResetTrigger);
}

}  // namespace engine::lua
