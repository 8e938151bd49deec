#pragma once
// A camera: how the world maps to the screen. Headless runs draw no world, but scripts still
// place cameras, read their settings and convert points, so the mapping is exact: an
// orthographic view of 2 * orthographicSize world units high, centred on the camera's
// position, over the whole screen. Camera::main is the first camera added that is active and enabled.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Color.h"

namespace engine {

class Camera : public Component {
public:
    float orthographicSize = 5;
    bool orthographic = true;
    float fieldOfView = 60;
    float nearClipPlane = 0.3f, farClipPlane = 1000;
    float depth = 0;
    ui::Color backgroundColor{0.19f, 0.3f, 0.47f, 1};

    // Raised once a frame while the camera is enabled, after LateUpdate, before drawing.
    Event<std::shared_ptr<Camera>> onPreRender;

    static std::shared_ptr<Camera> main();
    // Screen pixels (origin bottom-left) and world units, in the orthographic mapping above;
    // the screen point's z is the distance in front of the camera.
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;
};

}  // namespace engine
