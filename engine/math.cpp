/*
 * Builds and converts rotations, composes and inverts 4x4 matrices, reads and writes hex colours,
 * and tests rays against boxes. The rotation code works in layers: Euler multiplies three
 * AngleAxis results, eulerAngles takes such a product apart again, and TRS expands a quaternion
 * into the matrix form that the point and vector transforms use. Nothing here keeps state between
 * calls. Degenerate input such as a zero axis, a zero quaternion or a singular matrix gives
 * identity instead of an error.
 */
#include "engine/math.h"

#include <cstdio>

namespace engine {

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  Vector3 n = axis.normalized();
  // normalized() returns the zero vector for an axis too short to have a direction, so this
  // catches near-zero axes as well as exact zeros.
  if (n.sqrMagnitude() == 0) return identity();
  // A quaternion stores the half angle: 90 degrees about up gives sin 45 and cos 45, so y and w
  // are both about 0.707.
  float half = degrees * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float x, float y, float z) {
  // The rightmost factor acts on a vector first, so this order is what makes z apply first and y
  // last; eulerAngles depends on it.
  return AngleAxis(y, Vector3::up()) * AngleAxis(x, Vector3::right()) * AngleAxis(z, Vector3::forward());
}

Quaternion Quaternion::normalized() const {
  float m = std::sqrt(x * x + y * y + z * z + w * w);
  // Dividing by a length near zero would give huge or NaN components.
  if (m < 1e-8f) return identity();
  return {x / m, y / m, z / m, w / m};
}

Vector3 operator*(Quaternion q, Vector3 v) {
  // v' = v + 2w (u x v) + 2 u x (u x v), with u the vector part.
  Vector3 u{q.x, q.y, q.z};
  // The factor 2 is already in t, so the last cross product needs none. q is not normalised here,
  // so it must have unit length or the result is not a pure rotation.
  Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * q.w + Vector3::Cross(u, t);
}

namespace {
float Wrap360(float deg) {
  // fmod keeps the sign of its input: -90 stays -90 and becomes 270 below. Values within 1e-4 of
  // 360 snap to 0, so rounding noise such as -0.00001 reads as 0 and not as nearly 360.
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f - 1e-4f) r = 0;
  return r;
}
}  // namespace

Vector3 Quaternion::eulerAngles() const {
  Quaternion q = normalized();
  // Rotation matrix entries needed for the y * x * z decomposition.
  float m02 = 2 * (q.x * q.z + q.w * q.y);
  float m12 = 2 * (q.y * q.z - q.w * q.x);
  float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  float m10 = 2 * (q.x * q.y + q.w * q.z);
  float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
  float m20 = 2 * (q.x * q.z - q.w * q.y);
  // For a y * x * z rotation m12 equals -sin(x). Rounding can push it slightly past 1, where asin
  // would return NaN, hence the clamp.
  float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
  float ex = std::asin(sx);
  float ey, ez;
  if (std::fabs(sx) < 0.99999f) {
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // With x at plus or minus 90 degrees, y and z turn about the same line and only their
    // combination is defined. z is fixed at 0 and y takes the whole turn, which keeps the rotation
    // but not the angles originally given to Euler.
    ey = std::atan2(-m20, m00);
    ez = 0;
  }
  return {Wrap360(ex * Mathf::Rad2Deg), Wrap360(ey * Mathf::Rad2Deg), Wrap360(ez * Mathf::Rad2Deg)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0) return identity();
  Vector3 r = Vector3::Cross(up, f).normalized();
  if (r.sqrMagnitude() == 0) {
    // forward parallel to up: pick any perpendicular right.
    r = Vector3::Cross(std::fabs(f.y) < 0.9f ? Vector3::up() : Vector3::forward(), f).normalized();
  }
  // f and r are perpendicular unit vectors, so u is unit length too. It replaces the caller's up,
  // which need not be perpendicular to forward.
  Vector3 u = Vector3::Cross(f, r);
  // Columns of the rotation matrix are r, u, f.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch divides by four times one quaternion component. Picking a branch where that
  // component is large keeps the division well conditioned; a half turn has w = 0, so the first
  // branch alone would divide by zero.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.normalized(), b = to.normalized();
  float d = Vector3::Dot(a, b);
  if (d > 1.0f - 1e-6f) return identity();
  // For opposite directions the cross product vanishes and any perpendicular axis will do.
  // Crossing with right fails when a itself lies along right, so up is the fallback.
  if (d < -1.0f + 1e-6f) {
    Vector3 axis = Vector3::Cross(Vector3::right(), a);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::Cross(a, b);
  // The cross product has length sin(angle) and w is 1 + cos(angle); normalising that yields the
  // half-angle form without trigonometry. At 90 degrees both are 1, giving 0.707 each. A zero
  // input vector gives c = 0 and d = 0, hence identity.
  return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // The absolute value treats q and -q as one rotation, and the cap keeps acos within its domain
  // after rounding.
  float d = std::min(std::fabs(Dot(a.normalized(), b.normalized())), 1.0f);
  // acos is imprecise near 1, so differences below roughly 0.16 degrees are reported as exactly 0.
  return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float d = Dot(a, b);
  // q and -q are the same rotation; flipping b makes the blend take the shorter way round.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // For nearly equal rotations sin(theta) approaches 0 and the weights below would lose precision,
  // so a normalised straight blend is used.
  if (d > 0.9995f) {
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}
        .normalized();
  }
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
      .normalized();
}

bool Color::TryParseHtmlString(const std::string& text, Color& out) {
  std::string s = text;
  if (!s.empty() && s[0] == '#') s.erase(0, 1);
  if (s.size() != 6 && s.size() != 8) return false;
  // Six digits leave the fourth entry at 255, so a colour without alpha is opaque.
  unsigned v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < s.size() / 2; ++i) {
    unsigned byte = 0;
    for (int k = 0; k < 2; ++k) {
      char c = s[i * 2 + k];
      // The first digit moves up to the high half before the second is added: "80" gives 8 * 16 +
      // 0 = 128.
      byte <<= 4;
      if (c >= '0' && c <= '9') byte |= c - '0';
      else if (c >= 'a' && c <= 'f') byte |= c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') byte |= c - 'A' + 10;
      else return false;
    }
    v[i] = byte;
  }
  // Written only after all digits have parsed, so a failed call leaves the caller's colour
  // unchanged.
  out = Color32(v[0], v[1], v[2], v[3]);
  return true;
}

std::string Color::ToHtmlStringRGBA() const {
  Color32 c(*this);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
  return buf;
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion r, Vector3 s) {
  Quaternion q = r.normalized();
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  Matrix4x4 out;
  // Each rotation column is multiplied by one scale component, so a point is scaled first, then
  // rotated, then moved by the last column.
  out.m[0][0] = (1 - 2 * (yy + zz)) * s.x;
  out.m[0][1] = (2 * (xy - wz)) * s.y;
  out.m[0][2] = (2 * (xz + wy)) * s.z;
  out.m[1][0] = (2 * (xy + wz)) * s.x;
  out.m[1][1] = (1 - 2 * (xx + zz)) * s.y;
  out.m[1][2] = (2 * (yz - wx)) * s.z;
  out.m[2][0] = (2 * (xz - wy)) * s.x;
  out.m[2][1] = (2 * (yz + wx)) * s.y;
  out.m[2][2] = (1 - 2 * (xx + yy)) * s.z;
  out.m[0][3] = t.x;
  out.m[1][3] = t.y;
  out.m[2][3] = t.z;
  return out;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
  float f = 1.0f / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
  Matrix4x4 p;
  p.m[0][0] = f / aspect;
  p.m[1][1] = f;
  // These two entries send zNear to -1 and zFar to 1 after the divide. With 1 and 3 they are 2 and
  // -3: z = 1 gives -1 / 1 and z = 3 gives 3 / 3.
  p.m[2][2] = (zFar + zNear) / (zFar - zNear);
  p.m[2][3] = -2.0f * zFar * zNear / (zFar - zNear);
  p.m[3][2] = 1.0f;
  // The matrix starts as identity, so this 1 must be cleared for w to equal the view-space z
  // alone.
  p.m[3][3] = 0.0f;
  return p;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
      r.m[i][j] = s;
    }
  return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z + m[0][3] * v.w,
          m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z + m[1][3] * v.w,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z + m[2][3] * v.w,
          m[3][0] * v.x + m[3][1] * v.y + m[3][2] * v.z + m[3][3] * v.w};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  Vector4 r = *this * Vector4{p.x, p.y, p.z, 1};
  // Substitutes a tiny positive w for one at or near zero, avoiding a division by zero.
  float w = std::fabs(r.w) > 1e-12f ? r.w : 1e-12f;
  return {r.x / w, r.y / w, r.z / w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
          m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
          m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Matrix4x4 Matrix4x4::inverse() const {
  // Gauss-Jordan elimination with partial pivoting.
  double a[4][8];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      a[i][j] = m[i][j];
      a[i][j + 4] = i == j ? 1.0 : 0.0;
    }
  for (int c = 0; c < 4; ++c) {
    int pivot = c;
    // Taking the largest remaining entry as pivot limits rounding error and avoids dividing by a
    // zero on the diagonal.
    for (int r = c + 1; r < 4; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
    // No usable pivot means the matrix is singular. The identity returned then looks like any
    // other result, so callers that must know have to check beforehand.
    if (std::fabs(a[pivot][c]) < 1e-20) return Matrix4x4{};
    if (pivot != c)
      for (int j = 0; j < 8; ++j) std::swap(a[c][j], a[pivot][j]);
    double inv = 1.0 / a[c][c];
    for (int j = 0; j < 8; ++j) a[c][j] *= inv;
    for (int r = 0; r < 4; ++r) {
      if (r == c) continue;
      // Saved first because the loop below overwrites a[r][c].
      double f = a[r][c];
      if (f == 0) continue;
      for (int j = 0; j < 8; ++j) a[r][j] -= f * a[c][j];
    }
  }
  Matrix4x4 out;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) out.m[i][j] = static_cast<float>(a[i][j + 4]);
  return out;
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
  // Keeps the stretch of the ray that lies between the two planes of every axis handled so far;
  // once it is empty the ray misses. For a box from -1 to 1 and a ray from z = -5 along +z, it
  // ends as 4 to 6 and the distance is 4.
  float tmin = -1e30f, tmax = 1e30f;
  Vector3 lo = min(), hi = max();
  for (int i = 0; i < 3; ++i) {
    float o = ray.origin[i], d = ray.direction[i];
    // A ray parallel to these planes never crosses them, so it can only hit if its origin already
    // lies between them.
    if (std::fabs(d) < 1e-12f) {
      if (o < lo[i] || o > hi[i]) return false;
      continue;
    }
    float t1 = (lo[i] - o) / d, t2 = (hi[i] - o) / d;
    if (t1 > t2) std::swap(t1, t2);
    tmin = std::max(tmin, t1);
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  // The box lies wholly behind the origin. Otherwise a negative tmin means the origin is inside,
  // reported as distance 0. On a miss the distance is left unwritten.
  if (tmax < 0) return false;
  distance = tmin >= 0 ? tmin : 0.0f;
  return true;
}

std::string ToString(Vector3 v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return buf;
}

std::string ToString(Vector2 v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", v.x, v.y);
  return buf;
}

}  // namespace engine
