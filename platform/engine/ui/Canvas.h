#pragma once
// The root of a UI tree. A root canvas covers the screen; canvases with a higher sort order
// are drawn, and hit by pointer rays, above lower ones. Once a frame, after LateUpdate, a
// canvas rebuilds the meshes of the dirty graphics under it.
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace engine::ui {

class Graphic;

class Canvas : public Component {
public:
    int sortOrder = 0;
    // Raised once a frame for a root canvas, just before it rebuilds its dirty graphics: the
    // last moment to change what it draws this frame.
    Event<> willRender;

    // No canvas above it in the hierarchy.
    bool isRootCanvas() const;
    // The active and enabled graphics under this canvas, in drawing order (hierarchy order).
    std::vector<std::shared_ptr<Graphic>> Graphics() const;
    // Rebuilds every dirty graphic under this canvas; returns how many were rebuilt.
    int RebuildGraphics();

    // The enabled root canvases, lowest sort order first (ties: in the order enabled).
    static std::vector<std::shared_ptr<Canvas>> RootCanvases();

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    // sortOrder
    void ReadFields(const ComponentFields& fields) override;
};

}  // namespace engine::ui
