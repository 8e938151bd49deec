#pragma once
// A radar (spider) chart drawn as the graphic's own mesh, centred on its pivot: attrPoint axes
// of `radius` UI units, point attrPoint - 1 straight up and point 0 one step clockwise from it.
//
// Each mesh request (the graphic marked dirty) builds a grid of quads - a spoke per axis
// fading to alpha 0.4 at the centre, inner rings at 0.25 / 0.5 / 0.75 of the radius (half
// width; alpha 0.3 / 0.5 / 0.75) and the outer ring - and, per data set, one triangle per value
// from the centre (datelineColor at alpha 0.9). The data triangles are emitted first, so the
// grid lines draw over the fill. A value (the x of each vector) is clamped to 0..1000, 1000
// being the full radius; a set's length, not attrPoint, says how many axes it uses.
#include <array>
#include <vector>

#include "platform/engine/ui/Graphic.h"

class RadarMapClient : public engine::ui::Graphic {
public:
    int attrPoint = 5;
    int radius = 100;
    float bglineWidth = 2;
    float datalineWidth = 3;                                   // not used in drawing
    engine::ui::Color axleColor = engine::ui::Color::White();  // not used in drawing
    engine::ui::Color bglineColor{0, 0, 0, 1};
    engine::ui::Color datelineColor{0, 0, 1, 1};
    std::vector<std::vector<engine::Vec2>> datas;
    std::vector<std::array<engine::ui::UIVertex, 3>> tTriangleList;
    std::vector<std::array<engine::ui::UIVertex, 4>> tQuadList;

    // Adds a data set and asks for a new mesh.
    void AddDatas(std::vector<engine::Vec2> data);
    // Removes every data set and asks for a new mesh.
    void Clear();
    // Marks the whole graphic for rebuilding.
    void Refresh() { SetAllDirty(); }

    // The point of axis i at the full radius.
    engine::Vec2 AxisPoint(int i) const;

    // attrPoint, radius, bglineWidth, datalineWidth, axleColor, bglineColor, datelineColor,
    // datas (a list of lists of values or [x, y] pairs), plus the graphic's fields
    void ReadFields(const engine::ComponentFields& fields) override;

protected:
    void OnPopulateMesh(engine::ui::VertexHelper& vh) override;

private:
    void AddLine(engine::Vec2 a, engine::Vec2 b, float width, engine::ui::Color ca, engine::ui::Color cb);
};
