#include "platform/tween/TweenManager.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"

namespace engine::tween {

namespace {
constexpr const char* kRunnerName = "[Tweens]";
}

TweenManager& TweenManager::Instance() {
    auto& scenes = Engine::Current().scenes();
    auto runner = scenes.Find(kRunnerName);
    if (!runner) {
        runner = SceneObject::Create(kRunnerName);
        runner->DontDestroyOnLoad();
    }
    auto m = runner->GetComponent<TweenManager>();
    if (!m) m = runner->AddComponent<TweenManager>();
    return *m;
}

void TweenManager::Add(const std::shared_ptr<Tween>& tween) {
    if (tween) tweens_.push_back(tween);
}

void TweenManager::Update() {
    const double dt = Engine::Current().time().deltaTime();
    const size_t n = tweens_.size();  // tweens added by a completion wait for the next frame
    for (size_t i = 0; i < n; ++i) tweens_[i]->Tick(dt);
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](auto& t) { return !t->IsActive(); }),
                  tweens_.end());
}

std::shared_ptr<ShakeTween> TweenManager::ShakePosition(const std::shared_ptr<SceneObject>& target,
                                                        const ShakeOptions& o) {
    auto t = std::make_shared<ShakeTween>(target, ShakeKind::Position, o);
    Instance().Add(t);
    return t;
}

std::shared_ptr<ShakeTween> TweenManager::ShakeRotation(const std::shared_ptr<SceneObject>& target,
                                                        const ShakeOptions& o) {
    auto t = std::make_shared<ShakeTween>(target, ShakeKind::Rotation, o);
    Instance().Add(t);
    return t;
}

}  // namespace engine::tween
