/*
 * Builds a mesh by appending vertices and index triples; quads and streams both end in
 * AddTriangle, which checks the indices.
 */
#include "platform/engine/ui/VertexHelper.h"

#include <stdexcept>
#include <string>

namespace engine::ui {

void VertexHelper::Clear() {
    vertices_.clear();
    indices_.clear();
}

void VertexHelper::AddTriangle(int i0, int i1, int i2) {
    // All three are checked before the insert, so a bad index leaves the list unchanged.
    for (int i : {i0, i1, i2})
        if (i < 0 || i >= currentVertCount())
            throw std::out_of_range("VertexHelper::AddTriangle: vertex index " + std::to_string(i) + " out of range (" +
                                    std::to_string(currentVertCount()) + " vertices)");
    indices_.insert(indices_.end(), {i0, i1, i2});
}

void VertexHelper::AddUIVertexQuad(const std::array<UIVertex, 4>& quad) {
    // With 4 vertices already present, the triangles are (4, 5, 6) and (6, 7, 4).
    int first = currentVertCount();
    for (auto& v : quad) AddVert(v);
    AddTriangle(first, first + 1, first + 2);
    AddTriangle(first + 2, first + 3, first);
}

void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& stream) {
    // Checked before anything is added. Six vertices give two triangles sharing none; an empty
    // stream adds nothing.
    if (stream.size() % 3 != 0)
        throw std::invalid_argument("VertexHelper::AddUIVertexTriangleStream: " + std::to_string(stream.size()) +
                                    " vertices is not a whole number of triangles");
    for (size_t i = 0; i < stream.size(); i += 3) {
        int first = currentVertCount();
        AddVert(stream[i]);
        AddVert(stream[i + 1]);
        AddVert(stream[i + 2]);
        AddTriangle(first, first + 1, first + 2);
    }
}

}  // namespace engine::ui
