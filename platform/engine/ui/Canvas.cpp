/*
 * Keeps a process-wide list of enabled canvases and rebuilds the dirty graphics below each root.
 * OnEnable and OnDisable maintain the list, and RootCanvases filters and sorts it afresh on each
 * call. LateUpdate raises willRender before rebuilding, so what its listeners change still reaches
 * this frame's meshes.
 */
#include "platform/engine/ui/Canvas.h"

#include <algorithm>

#include "platform/engine/ComponentFields.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Graphic.h"

namespace engine::ui {

namespace {

// Weak pointers keep the list from prolonging a canvas's life; expired entries are swept out at
// the next enable or disable.
std::vector<std::weak_ptr<Canvas>>& Enabled() {
    static std::vector<std::weak_ptr<Canvas>> canvases;
    return canvases;
}

// Walks parents before children, which gives the drawing order; an inactive object cuts off its
// whole branch.
void Collect(const SceneObject& o, std::vector<std::shared_ptr<Graphic>>& out) {
    if (!o.activeSelf() || !o.IsAlive()) return;
    for (auto& c : o.components())
        if (auto g = std::dynamic_pointer_cast<Graphic>(c); g && g->IsAlive() && g->enabled()) out.push_back(g);
    for (auto& child : o.children()) Collect(*child, out);
}

}  // namespace

bool Canvas::isRootCanvas() const {
    for (SceneObject* o = sceneObject().parent(); o; o = o->parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

std::vector<std::shared_ptr<Graphic>> Canvas::Graphics() const {
    std::vector<std::shared_ptr<Graphic>> out;
    // Collect tests activeSelf only from this object downwards, so an inactive ancestor has to be
    // ruled out here.
    if (sceneObject().activeInHierarchy()) Collect(sceneObject(), out);
    return out;
}

int Canvas::RebuildGraphics() {
    int rebuilt = 0;
    for (auto& g : Graphics())
        if (g->Rebuild()) ++rebuilt;
    return rebuilt;
}

std::vector<std::shared_ptr<Canvas>> Canvas::RootCanvases() {
    auto& all = Enabled();
    std::vector<std::shared_ptr<Canvas>> out;
    for (auto& weak : all)
        if (auto c = weak.lock(); c && c->IsAlive() && c->isRootCanvas()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a->sortOrder < b->sortOrder; });
    return out;
}

void Canvas::OnEnable() {
    auto& all = Enabled();
    std::erase_if(all, [](auto& w) { return w.expired(); });
    all.push_back(std::static_pointer_cast<Canvas>(shared_from_this()));
}

void Canvas::OnDisable() {
    std::erase_if(Enabled(), [this](auto& w) {
        auto c = w.lock();
        return !c || c.get() == this;
    });
}

void Canvas::LateUpdate() {
    if (!isRootCanvas()) return;  // a nested canvas is rebuilt with its root
    willRender.Invoke();
    RebuildGraphics();
}

void Canvas::ReadFields(const ComponentFields& f) { sortOrder = f.Get<int>("sortOrder", sortOrder); }

}  // namespace engine::ui
