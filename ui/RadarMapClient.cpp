/*
 * Turns stored data sets into chart geometry on demand: changing the data only marks the graphic
 * dirty, and OnPopulateMesh later rebuilds the whole mesh. AxisPoint supplies the corner positions
 * for both grid and data, and AddLine turns each grid segment into a quad. The two member lists
 * collect the shapes of one build before they go to the vertex helper.
 */
#include "ui/RadarMapClient.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "platform/engine/ComponentFields.h"
#include "platform/engine/ui/FieldReaders.h"

using engine::Vec2;
using engine::ui::Color;
using engine::ui::UIVertex;

namespace {

Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }
engine::Vec3 At(Vec2 p) { return {p.x, p.y, 0}; }

}  // namespace

void RadarMapClient::AddDatas(std::vector<Vec2> data) {
    datas.push_back(std::move(data));
    SetVerticesDirty();
}

void RadarMapClient::Clear() {
    datas.clear();
    SetVerticesDirty();
}

// With attrPoint 5, i = 0 gives 72 degrees and i = 4 gives 360, which is straight up. Sine feeds x
// and cosine feeds y, so growing angles run clockwise. attrPoint is the divisor and must not be 0;
// OnPopulateMesh checks that before it calls.
Vec2 RadarMapClient::AxisPoint(int i) const {
    // The up vector turned clockwise by 360 / attrPoint x (i + 1) degrees.
    const double angle = 2 * std::numbers::pi / attrPoint * (i + 1);
    return {static_cast<float>(std::sin(angle) * radius), static_cast<float>(std::cos(angle) * radius)};
}

// n is perpendicular to the segment with length width and is applied to both sides, so a width of
// 2 draws a band 4 units thick. A segment of almost no length gets a zero n instead of a division
// by zero, and its quad has no area.
void RadarMapClient::AddLine(Vec2 a, Vec2 b, float width, Color ca, Color cb) {
    const Vec2 d{b.x - a.x, b.y - a.y};
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    const Vec2 n = length <= 0.00001f ? Vec2{0, 0} : Vec2{d.y / length * width, -d.x / length * width};
    // The corners follow the outline (both at a, then both at b on the same side first), so the
    // quad does not cross itself.
    tQuadList.push_back({UIVertex{At({a.x + n.x, a.y + n.y}), ca, {}}, UIVertex{At({a.x - n.x, a.y - n.y}), ca, {}},
                         UIVertex{At({b.x - n.x, b.y - n.y}), cb, {}}, UIVertex{At({b.x + n.x, b.y + n.y}), cb, {}}});
}

void RadarMapClient::OnPopulateMesh(engine::ui::VertexHelper& vh) {
    vh.Clear();
    tTriangleList.clear();
    tQuadList.clear();
    // The lists are emptied before this test, so a chart without axes also drops the shapes of the
    // previous build.
    if (attrPoint <= 0) return;

    // Grid: spokes, the three inner rings, the outer ring.
    for (int i = 0; i < attrPoint; ++i)
        AddLine({0, 0}, AxisPoint(i), bglineWidth, WithAlpha(bglineColor, 0.4f), bglineColor);
    const std::array<std::pair<float, float>, 3> rings{{{0.25f, 0.3f}, {0.5f, 0.5f}, {0.75f, 0.75f}}};
    for (auto [factor, alpha] : rings)
        for (int i = 0; i < attrPoint; ++i) {
            // The modulo closes the ring: with 5 axes, i = 4 joins point 4 to point 0.
            Vec2 a = AxisPoint(i), b = AxisPoint((i + 1) % attrPoint);
            const Color c = WithAlpha(bglineColor, alpha);
            AddLine({a.x * factor, a.y * factor}, {b.x * factor, b.y * factor}, bglineWidth * 0.5f, c, c);
        }
    for (int i = 0; i < attrPoint; ++i)
        AddLine(AxisPoint(i), AxisPoint((i + 1) % attrPoint), bglineWidth, bglineColor, bglineColor);

    // Data: one triangle per value, from the centre to this value's point and the next one's.
    for (auto& set : datas) {
        // All points of a set are worked out first because each triangle also needs the point
        // after its own.
        std::vector<Vec2> points;
        for (size_t k = 0; k < set.size(); ++k) {
            // With radius 100, a value of 500 lands 50 units from the centre; 1500 is held at 1000
            // and lands on the outer corner.
            const float value = std::clamp(set[k].x, 0.f, 1000.f);
            const Vec2 axis = AxisPoint(static_cast<int>(k));
            points.push_back({axis.x * value / 1000, axis.y * value / 1000});
        }
        // The last value pairs with the first. A single value pairs with itself and gives a
        // triangle without area; an empty set adds nothing.
        for (size_t k = 0; k < points.size(); ++k)
            tTriangleList.push_back({UIVertex{{0, 0, 0}, WithAlpha(datelineColor, 0.9f), {}},
                                     UIVertex{At(points[(k + 1) % points.size()]), datelineColor, {}},
                                     UIVertex{At(points[k]), datelineColor, {}}});
    }

    std::vector<UIVertex> stream;
    for (auto& t : tTriangleList) stream.insert(stream.end(), t.begin(), t.end());
    vh.AddUIVertexTriangleStream(stream);
    for (auto& q : tQuadList) vh.AddUIVertexQuad(q);
}

void RadarMapClient::ReadFields(const engine::ComponentFields& f) {
    Graphic::ReadFields(f);
    attrPoint = f.Get<int>("attrPoint", attrPoint);
    radius = f.Get<int>("radius", radius);
    bglineWidth = f.Get<float>("bglineWidth", bglineWidth);
    datalineWidth = f.Get<float>("datalineWidth", datalineWidth);
    axleColor = engine::ui::ReadColor(f, "axleColor", axleColor, TypeName());
    bglineColor = engine::ui::ReadColor(f, "bglineColor", bglineColor, TypeName());
    datelineColor = engine::ui::ReadColor(f, "datelineColor", datelineColor, TypeName());
    if (!f.Has("datas")) return;
    const auto& sets = f.Raw().at("datas");
    if (!sets.is_array())
        engine::ui::FieldError(TypeName(), "datas", "expected a list of data sets, got " + sets.dump());
    for (auto& set : sets) {
        if (!set.is_array()) engine::ui::FieldError(TypeName(), "datas", "a data set is not a list: " + set.dump());
        std::vector<Vec2> values;
        for (auto& v : set) {
            // A bare number becomes x with y 0, so 500 and [500, 0] plot alike.
            if (v.is_number())
                values.push_back({v.get<float>(), 0});
            else if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number())
                values.push_back({v[0].get<float>(), v[1].get<float>()});
            else
                engine::ui::FieldError(TypeName(), "datas", "a value is neither a number nor [x, y]: " + v.dump());
        }
        // Sets are added to those already held, not put in their place.
        datas.push_back(std::move(values));
    }
    SetVerticesDirty();
}
