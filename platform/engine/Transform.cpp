/*
 * Computes world placement by walking up the parents at each call; nothing is cached, so a moved
 * parent shows in the next read. Each local matrix is rotation times scale, with parents
 * multiplied on from the left. Setting a world position undoes the same chain through an inverse.
 */
#include "platform/engine/Transform.h"

#include <cmath>

#include "platform/engine/SceneObject.h"

namespace engine {

namespace {
Mat3 Identity() { return {1, 0, 0, 0, 1, 0, 0, 0, 1}; }
Mat3 Scale(const Vec3& s) { return {s.x, 0, 0, 0, s.y, 0, 0, 0, s.z}; }
}  // namespace

Mat3 Mul(const Mat3& a, const Mat3& b) {
    Mat3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i * 3 + j] = a[i * 3] * b[j] + a[i * 3 + 1] * b[3 + j] + a[i * 3 + 2] * b[6 + j];
    return r;
}

Vec3 Mul(const Mat3& m, const Vec3& v) {
    return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
            m[6] * v.x + m[7] * v.y + m[8] * v.z};
}

Mat3 EulerToMatrix(const Vec3& deg) {
    const double k = M_PI / 180.0;
    const float cx = std::cos(deg.x * k), sx = std::sin(deg.x * k);
    const float cy = std::cos(deg.y * k), sy = std::sin(deg.y * k);
    const float cz = std::cos(deg.z * k), sz = std::sin(deg.z * k);
    const Mat3 rx{1, 0, 0, 0, cx, -sx, 0, sx, cx};
    const Mat3 ry{cy, 0, sy, 0, 1, 0, -sy, 0, cy};
    const Mat3 rz{cz, -sz, 0, sz, cz, 0, 0, 0, 1};
    // Vectors are columns, so the rightmost matrix acts first. A turn of 90 degrees about Y takes
    // (0, 0, 1) to (1, 0, 0).
    return Mul(ry, Mul(rx, rz));  // Z first, then X, then Y
}

bool Invert(const Mat3& m, Mat3& out) {
    const double det =
        m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) + m[2] * (m[3] * m[7] - m[4] * m[6]);
    // Tiny scales count as singular too: a uniform 0.00001 gives a determinant near 1e-15 and is
    // refused, while 0.001 gives 1e-9 and passes. On refusal `out` is left untouched.
    if (std::fabs(det) < 1e-12) return false;
    const double inv = 1.0 / det;
    out = {static_cast<float>((m[4] * m[8] - m[5] * m[7]) * inv), static_cast<float>((m[2] * m[7] - m[1] * m[8]) * inv),
           static_cast<float>((m[1] * m[5] - m[2] * m[4]) * inv), static_cast<float>((m[5] * m[6] - m[3] * m[8]) * inv),
           static_cast<float>((m[0] * m[8] - m[2] * m[6]) * inv), static_cast<float>((m[2] * m[3] - m[0] * m[5]) * inv),
           static_cast<float>((m[3] * m[7] - m[4] * m[6]) * inv), static_cast<float>((m[1] * m[6] - m[0] * m[7]) * inv),
           static_cast<float>((m[0] * m[4] - m[1] * m[3]) * inv)};
    return true;
}

Mat3 Transform::WorldLinear() const {
    Mat3 local = Mul(EulerToMatrix(localEulerAngles), Scale(localScale));
    SceneObject* p = owner_.parent();
    return p ? Mul(p->transform().WorldLinear(), local) : local;
}

Vec3 Transform::position() const {
    SceneObject* p = owner_.parent();
    if (!p) return localPosition;
    // With an unrotated parent at x = 10 and scale 2, a local x of 3 lands at 10 + 2 * 3 = 16.
    return p->transform().position() + Mul(p->transform().WorldLinear(), localPosition);
}

void Transform::SetPosition(const Vec3& world) {
    SceneObject* p = owner_.parent();
    if (!p) {
        localPosition = world;
        return;
    }
    Mat3 inv = Identity();
    if (!Invert(p->transform().WorldLinear(), inv)) return;  // a zero-scaled parent has no inverse
    // The parent's position comes off before the inverse is applied: world x 16 under that parent
    // gives (16 - 10) / 2 = 3.
    localPosition = Mul(inv, world - p->transform().position());
}

}  // namespace engine
