/*
 * Maps points between world units and screen pixels for an orthographic view, and keeps a
 * process-wide list of cameras in the order they woke. Awake adds a camera and OnDestroy removes
 * it; main() walks that list for the first one that is active and enabled. The list holds weak
 * references, so it keeps no camera alive.
 */
#include "platform/engine/Camera.h"

#include <algorithm>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

namespace {

std::vector<std::weak_ptr<Camera>>& Cameras() {
    static std::vector<std::weak_ptr<Camera>> cameras;
    return cameras;
}

// World units per screen pixel.
float UnitsPerPixel(const Camera& c) { return 2 * c.orthographicSize / ui::RectTransform::ScreenSize().y; }

}  // namespace

std::shared_ptr<Camera> Camera::main() {
    for (auto& w : Cameras())
        if (auto c = w.lock(); c && c->IsActiveAndEnabled()) return c;
    return nullptr;
}

// With orthographicSize 5 and a screen 1000 pixels high a pixel is 2 * 5 / 1000 = 0.01 units, so a
// point 1 unit right of the eye lands 100 pixels right of centre.
Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Vec3 eye = transform().position();
    const Vec2 screen = ui::RectTransform::ScreenSize();
    const float k = UnitsPerPixel(*this);
    return {(world.x - eye.x) / k + screen.x / 2, (world.y - eye.y) / k + screen.y / 2, world.z - eye.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& p) const {
    const Vec3 eye = transform().position();
    const Vec2 screen = ui::RectTransform::ScreenSize();
    const float k = UnitsPerPixel(*this);
    return {eye.x + (p.x - screen.x / 2) * k, eye.y + (p.y - screen.y / 2) * k, eye.z + p.z};
}

void Camera::Awake() {
    auto self = std::static_pointer_cast<Camera>(shared_from_this());
    auto& all = Cameras();
    std::erase_if(all, [](const std::weak_ptr<Camera>& w) { return w.expired(); });
    all.push_back(self);
}

void Camera::OnDestroy() {
    std::erase_if(Cameras(), [this](const std::weak_ptr<Camera>& w) {
        auto c = w.lock();
        return !c || c.get() == this;
    });
}

void Camera::LateUpdate() { onPreRender.Invoke(std::static_pointer_cast<Camera>(shared_from_this())); }

}  // namespace engine
