#pragma once
// The mesh of a UI graphic while it is being built: vertices (position in the element's
// pivot-relative UI coordinates, colour, texture coordinate) and triangles as index triples.
#include <array>
#include <vector>

#include "platform/engine/Transform.h"
#include "platform/engine/ui/Color.h"

namespace engine::ui {

struct UIVertex {
    Vec3 position;
    Color color;
    Vec2 uv;
    bool operator==(const UIVertex&) const = default;
};

class VertexHelper {
public:
    void Clear();
    int currentVertCount() const { return static_cast<int>(vertices_.size()); }
    int currentIndexCount() const { return static_cast<int>(indices_.size()); }

    void AddVert(const UIVertex& v) { vertices_.push_back(v); }
    void AddVert(Vec3 position, Color color, Vec2 uv = {}) { vertices_.push_back({position, color, uv}); }
    // Indices refer to vertices added so far; an index out of range throws std::out_of_range.
    void AddTriangle(int i0, int i1, int i2);
    // Four corners in order; makes the triangles (0, 1, 2) and (2, 3, 0) of them.
    void AddUIVertexQuad(const std::array<UIVertex, 4>& quad);
    // Every three vertices make one triangle.
    void AddUIVertexTriangleStream(const std::vector<UIVertex>& stream);

    const UIVertex& GetUIVertex(int i) const { return vertices_.at(static_cast<size_t>(i)); }
    void SetUIVertex(const UIVertex& v, int i) { vertices_.at(static_cast<size_t>(i)) = v; }
    const std::vector<UIVertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }

private:
    std::vector<UIVertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine::ui
