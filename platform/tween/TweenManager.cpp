/*
 * Owns the list of running tweens and moves them once per frame. The factories wrap a getter and
 * setter for one property in a tween, set its target and pass it to Add, which stamps both clocks;
 * Update then advances each tween by the time since its stamp. Callbacks can add or kill tweens
 * while a list is being walked, so the walks work on a copy or a fixed count, and ended tweens are
 * dropped only at the end of Update.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Graphic.h"

namespace engine::tween {

namespace {

// Instance finds the runner object by this name, so another object with the same name would be
// taken for it.
constexpr const char* kRunnerName = "[Tweens]";

// The end angle on each axis that turns at most half a turn from the start.
float Shortest(float start, float end) {
    // From 350 to 10 the difference is -340, which becomes 20, so the result is 370: the tween
    // turns 20 degrees forwards through 360 instead of 340 back. The result may lie outside
    // 0..360.
    float d = std::fmod(end - start, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return start + d;
}

template <class T>
std::shared_ptr<PropertyTween<T>> Made(std::shared_ptr<PropertyTween<T>> t, const std::shared_ptr<Object>& target) {
    // The target is set before the tween is added, so the manager can check it from the first
    // Update on.
    t->SetTarget(target);
    TweenManager::Instance().Add(t);
    return t;
}

}  // namespace

TweenManager& TweenManager::Instance() {
    auto& scenes = Engine::Current().scenes();
    auto runner = scenes.Find(kRunnerName);
    if (!runner) {
        runner = SceneObject::Create(kRunnerName);
        runner->DontDestroyOnLoad();
    }
    // The object and its component are looked up separately, so a runner that exists without a
    // manager gets one added.
    auto m = runner->GetComponent<TweenManager>();
    if (!m) m = runner->AddComponent<TweenManager>();
    return *m;
}

void TweenManager::Add(const std::shared_ptr<Tween>& tween) {
    if (!tween || !tween->IsActive()) return;
    if (tween->inSequence())
        throw std::logic_error("TweenManager.Add: the tween is part of a sequence, which plays it");
    // Adding a tween twice changes nothing, and its clock stamps stay as they were.
    if (std::find(tweens_.begin(), tweens_.end(), tween) != tweens_.end()) return;
    const auto& time = Engine::Current().time();
    tween->lastGameTime = time.time();
    tween->lastRealTime = time.unscaledTime();
    tweens_.push_back(tween);
}

// Filters because tweens that ended or joined a sequence since the last Update are still in the
// list.
size_t TweenManager::ActiveCount() const {
    return static_cast<size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](auto& t) { return t->IsActive() && !t->inSequence(); }));
}

int TweenManager::Kill(const Object* target, bool complete) {
    int n = 0;
    // The copy keeps the walk valid and the tweens alive while their callbacks run. Tweens added
    // by those callbacks are not in it and so survive this call.
    const auto snapshot = tweens_;
    for (auto& t : snapshot) {
        // Activity is tested at each step, so a tween ended by an earlier callback is not counted.
        // The hasTarget test keeps tweens without a target from matching null.
        if (!t->IsActive() || t->inSequence() || !t->hasTarget() || t->target().get() != target) continue;
        t->Kill(complete);
        ++n;
    }
    return n;
}

int TweenManager::KillAll(bool complete) {
    int n = 0;
    // Copied for the same reason as in Kill: OnKill and OnComplete may add tweens.
    const auto snapshot = tweens_;
    for (auto& t : snapshot) {
        if (!t->IsActive() || t->inSequence()) continue;
        t->Kill(complete);
        ++n;
    }
    return n;
}

void TweenManager::Update() {
    const auto& time = Engine::Current().time();
    const size_t n = tweens_.size();  // tweens made by callbacks wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        // A copy of the pointer, not a reference: a callback that adds a tween may reallocate the
        // vector. Only the erase below removes entries, so the index stays valid.
        const std::shared_ptr<Tween> t = tweens_[i];
        if (!t->IsActive() || t->inSequence()) continue;
        if (!t->TargetAlive()) {
            t->Kill();
            continue;
        }
        const double dt = t->unscaled() ? time.unscaledTime() - t->lastRealTime : time.time() - t->lastGameTime;
        // Both clocks are stamped even while paused, so a tween paused for 2 s resumes with one
        // frame's time and does not leap 2 s ahead. It also lets SetUnscaled switch clocks without
        // a jump.
        t->lastGameTime = time.time();
        t->lastRealTime = time.unscaledTime();
        if (t->isPlaying() && dt > 0) t->Advance(dt);
    }
    tweens_.erase(
        std::remove_if(tweens_.begin(), tweens_.end(), [](auto& t) { return !t->IsActive() || t->inSequence(); }),
        tweens_.end());
}

std::shared_ptr<PropertyTween<Vec3>> TweenManager::Move(const std::shared_ptr<SceneObject>& target, Vec3 to,
                                                        double duration) {
    // The lambdas hold a raw pointer, so the tween does not keep its target alive; Update checks
    // the weak target before advancing. The target must not be null.
    SceneObject* o = target.get();
    return Made(
        std::make_shared<PropertyTween<Vec3>>([o] { return o->transform().position(); },
                                              [o](const Vec3& v) { o->transform().SetPosition(v); }, to, duration),
        target);
}

std::shared_ptr<PropertyTween<Vec3>> TweenManager::LocalMove(const std::shared_ptr<SceneObject>& target, Vec3 to,
                                                             double duration) {
    SceneObject* o = target.get();
    return Made(
        std::make_shared<PropertyTween<Vec3>>([o] { return o->transform().localPosition; },
                                              [o](const Vec3& v) { o->transform().localPosition = v; }, to, duration),
        target);
}

std::shared_ptr<PropertyTween<Vec3>> TweenManager::Scale(const std::shared_ptr<SceneObject>& target, Vec3 to,
                                                         double duration) {
    SceneObject* o = target.get();
    return Made(
        std::make_shared<PropertyTween<Vec3>>([o] { return o->transform().localScale; },
                                              [o](const Vec3& v) { o->transform().localScale = v; }, to, duration),
        target);
}

std::shared_ptr<PropertyTween<Vec3>> TweenManager::Rotate(const std::shared_ptr<SceneObject>& target, Vec3 to,
                                                          double duration, RotateMode mode) {
    SceneObject* o = target.get();
    auto t = std::make_shared<PropertyTween<Vec3>>([o] { return o->transform().localEulerAngles; },
                                                   [o](const Vec3& v) { o->transform().localEulerAngles = v; }, to,
                                                   duration);
    // Fast replaces the end angles by the nearest equivalents, so it never turns more than half a
    // turn per axis; FastBeyond360 keeps them as given, so 0 to 720 runs through both turns.
    switch (mode) {
        case RotateMode::Fast:
            t->SetEndRule([](const Vec3& s, const Vec3& e) {
                return Vec3{Shortest(s.x, e.x), Shortest(s.y, e.y), Shortest(s.z, e.z)};
            });
            break;
        case RotateMode::FastBeyond360:
            break;
        case RotateMode::WorldAxisAdd:
        case RotateMode::LocalAxisAdd:
            t->SetRelative();
            break;
    }
    return Made(t, target);
}

std::shared_ptr<PropertyTween<float>> TweenManager::Fade(const std::shared_ptr<ui::Graphic>& target, float to,
                                                         double duration) {
    // The setter reads the colour anew each time, so a colour changed elsewhere during the fade is
    // not overwritten by an old copy.
    ui::Graphic* g = target.get();
    return Made(
        std::make_shared<PropertyTween<float>>(
            [g] { return g->color().a; }, [g](const float& a) { g->SetColor(g->color().WithAlpha(a)); }, to, duration),
        target);
}

std::shared_ptr<PropertyTween<float>> TweenManager::Fade(const std::shared_ptr<ui::CanvasGroup>& target, float to,
                                                         double duration) {
    ui::CanvasGroup* g = target.get();
    return Made(std::make_shared<PropertyTween<float>>([g] { return g->alpha(); },
                                                       [g](const float& a) { g->SetAlpha(a); }, to, duration),
                target);
}

std::shared_ptr<PropertyTween<ui::Color>> TweenManager::Color(const std::shared_ptr<ui::Graphic>& target, ui::Color to,
                                                              double duration) {
    // This writes the alpha too; with a Fade on the same graphic, whichever is advanced later in
    // the frame decides the alpha.
    ui::Graphic* g = target.get();
    return Made(std::make_shared<PropertyTween<ui::Color>>([g] { return g->color(); },
                                                           [g](const ui::Color& c) { g->SetColor(c); }, to, duration),
                target);
}

std::shared_ptr<Sequence> TweenManager::NewSequence() {
    auto s = std::make_shared<Sequence>();
    // Added while still empty, with a full duration of 0, so fill it before the next frame:
    // without parts or a delay the first advance would complete it.
    Instance().Add(s);
    return s;
}

std::shared_ptr<ShakeTween> TweenManager::ShakePosition(const std::shared_ptr<SceneObject>& target,
                                                        const ShakeOptions& o) {
    // The ShakeTween constructor sets the target itself, so Made is not needed. It also reads the
    // start value through the target, which must not be null.
    auto t = std::make_shared<ShakeTween>(target, ShakeKind::Position, o);
    Instance().Add(t);
    return t;
}

std::shared_ptr<ShakeTween> TweenManager::ShakeRotation(const std::shared_ptr<SceneObject>& target,
                                                        const ShakeOptions& o) {
    // Strength is in Euler degrees here, as the offsets are added to localEulerAngles.
    auto t = std::make_shared<ShakeTween>(target, ShakeKind::Rotation, o);
    Instance().Add(t);
    return t;
}

}  // namespace engine::tween
