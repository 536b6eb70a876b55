/*
 * Draws antialiased shapes on a float image and saves it as PNG. A Shape pairs a function giving
 * the signed distance to its edge, negative inside, with a bounding box; the combinators wrap the
 * functions and adjust the box to match. Image::Fill visits the pixels of the box, turns distance
 * into coverage, asks the Paint for a colour and blends it. Pixels are stored with colour
 * multiplied by alpha, and At divides it out again. Coordinates are in pixels with y growing
 * downwards.
 */
#include "tools/sprite_gen/canvas.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sprite_gen {
namespace {
constexpr float kPi = 3.14159265358979f;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Len(float x, float y) { return std::sqrt(x * x + y * y); }
}  // namespace

Rgba Hex(uint32_t rgb, float a) {
  return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, a};
}

Rgba Mix(Rgba x, Rgba y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

Rgba Shade(Rgba c, float amount) {
  // The target keeps c's alpha, so shading does not change transparency. An amount of -0.35 leaves
  // 65% of each colour channel.
  Rgba target = amount > 0 ? Rgba{1, 1, 1, c.a} : Rgba{0, 0, 0, c.a};
  return Mix(c, target, std::fabs(amount));
}

Rgba WithAlpha(Rgba c, float a) { return {c.r, c.g, c.b, a}; }

// ---------------------------------------------------------------- shapes

Shape Circle(float cx, float cy, float r) {
  return {[=](float x, float y) { return Len(x - cx, y - cy) - r; }, cx - r, cy - r, cx + r, cy + r};
}

Shape Ellipse(float cx, float cy, float rx, float ry) {
  // A stretched circle: close enough to a distance near the rim.
  float k = std::min(rx, ry);
  // Scaling by the smaller radius understates distance along the longer axis: with radii 40 and
  // 20, a point 4 px past the long end reads 2, so the edge blends over a wider band there.
  return {[=](float x, float y) {
            float u = (x - cx) / rx, v = (y - cy) / ry;
            float l = Len(u, v);
            return (l - 1) * k;
          },
          cx - rx, cy - ry, cx + rx, cy + ry};
}

Shape RoundRect(float cx, float cy, float halfW, float halfH, float radius) {
  radius = std::min({radius, halfW, halfH});
  return {[=](float x, float y) {
            float qx = std::fabs(x - cx) - halfW + radius, qy = std::fabs(y - cy) - halfH + radius;
            return Len(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
          },
          cx - halfW, cy - halfH, cx + halfW, cy + halfH};
}

Shape Capsule(Vec2 a, Vec2 b, float r) {
  return {[=](float x, float y) {
            float px = x - a.x, py = y - a.y, ex = b.x - a.x, ey = b.y - a.y;
            float ee = ex * ex + ey * ey;
            // h is the nearest position along the segment, from 0 at a to 1 at b. Equal end points
            // give a plain circle.
            float h = ee > 0 ? Clamp01((px * ex + py * ey) / ee) : 0;
            return Len(px - ex * h, py - ey * h) - r;
          },
          std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r};
}

Shape Polygon(std::vector<Vec2> v) {
  Shape s;
  s.x0 = s.y0 = 1e9f;
  s.x1 = s.y1 = -1e9f;
  for (const Vec2& p : v) {
    s.x0 = std::min(s.x0, p.x);
    s.y0 = std::min(s.y0, p.y);
    s.x1 = std::max(s.x1, p.x);
    s.y1 = std::max(s.y1, p.y);
  }
  // The vertex list moves into the function once the bounds are taken. It must hold at least one
  // vertex, as v[0] is read on each call.
  s.sdf = [v = std::move(v)](float x, float y) {
    const size_t n = v.size();
    float d = (x - v[0].x) * (x - v[0].x) + (y - v[0].y) * (y - v[0].y);
    float sign = 1;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
      float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
      float wx = x - v[i].x, wy = y - v[i].y;
      float ee = ex * ex + ey * ey;
      float h = ee > 0 ? Clamp01((wx * ex + wy * ey) / ee) : 0;
      float bx = wx - ex * h, by = wy - ey * h;
      d = std::min(d, bx * bx + by * by);
      bool c1 = y >= v[i].y, c2 = y<v[j].y, c3 = ex * wy> ey * wx;
      // Each edge crossed by a horizontal ray flips the sign, so an odd count means inside. The y
      // test includes one end and excludes the other, so a shared vertex is not counted twice.
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d);
  };
  return s;
}

// Angles run anticlockwise from the right, as y is negated: 0 to 90 goes from right to top. t is
// half the stroke width, and toDeg has to be the larger angle.
Shape Arc(float cx, float cy, float r, float t, float fromDeg, float toDeg) {
  float a0 = fromDeg * kPi / 180, a1 = toDeg * kPi / 180;
  Vec2 e0{cx + r * std::cos(a0), cy - r * std::sin(a0)}, e1{cx + r * std::cos(a1), cy - r * std::sin(a1)};
  return {[=](float x, float y) {
            float a = std::atan2(-(y - cy), x - cx);
            // Bring the angle into [a0, a0 + 2pi).
            while (a < a0) a += 2 * kPi;
            while (a >= a0 + 2 * kPi) a -= 2 * kPi;
            if (a <= a1) return std::fabs(Len(x - cx, y - cy) - r) - t;
            // Outside the sweep the nearest part is an end point, which gives the stroke round
            // ends.
            return std::min(Len(x - e0.x, y - e0.y), Len(x - e1.x, y - e1.y)) - t;
          },
          cx - r - t, cy - r - t, cx + r + t, cy + r + t};
}

Shape Star(float cx, float cy, float outer, float inner, int n) {
  std::vector<Vec2> pts;
  for (int i = 0; i < 2 * n; ++i) {
    // The first point faces straight up; with n = 5 the ten vertices are 36 degrees apart, outer
    // and inner in turn.
    float a = -kPi / 2 + i * kPi / n;
    float r = i % 2 ? inner : outer;
    pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return Polygon(std::move(pts));
}

Shape Union(Shape a, Shape b) {
  Shape s{nullptr, std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
  s.sdf = [a = std::move(a.sdf), b = std::move(b.sdf)](float x, float y) {
    return std::min(a(x, y), b(x, y));
  };
  return s;
}

Shape Intersect(Shape a, Shape b) {
  // Boxes that do not overlap give x0 > x1 or y0 > y1, and Fill then finds few or no pixels to
  // visit.
  Shape s{nullptr, std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
  s.sdf = [a = std::move(a.sdf), b = std::move(b.sdf)](float x, float y) {
    return std::max(a(x, y), b(x, y));
  };
  return s;
}

Shape Subtract(Shape a, Shape b) {
  Shape s{nullptr, a.x0, a.y0, a.x1, a.y1};
  s.sdf = [a = std::move(a.sdf), b = std::move(b.sdf)](float x, float y) {
    return std::max(a(x, y), -b(x, y));
  };
  return s;
}

Shape Offset(Shape s, float d) {
  Shape o{nullptr, s.x0 - d, s.y0 - d, s.x1 + d, s.y1 + d};
  o.sdf = [f = std::move(s.sdf), d](float x, float y) { return f(x, y) - d; };
  return o;
}

Shape Translate(Shape s, float dx, float dy) {
  Shape o{nullptr, s.x0 + dx, s.y0 + dy, s.x1 + dx, s.y1 + dy};
  o.sdf = [f = std::move(s.sdf), dx, dy](float x, float y) { return f(x - dx, y - dy); };
  return o;
}

Shape Rotate(Shape s, float cx, float cy, float deg) {
  float a = deg * kPi / 180, c = std::cos(a), sn = std::sin(a);
  Shape o;
  o.x0 = o.y0 = 1e9f;
  o.x1 = o.y1 = -1e9f;
  // The new box encloses the four turned corners, so it can be looser than the shape: a circle's
  // box grows by up to 41%.
  for (Vec2 p : {Vec2{s.x0, s.y0}, Vec2{s.x1, s.y0}, Vec2{s.x0, s.y1}, Vec2{s.x1, s.y1}}) {
    float x = cx + (p.x - cx) * c - (p.y - cy) * sn, y = cy + (p.x - cx) * sn + (p.y - cy) * c;
    o.x0 = std::min(o.x0, x);
    o.y0 = std::min(o.y0, y);
    o.x1 = std::max(o.x1, x);
    o.y1 = std::max(o.y1, y);
  }
  o.sdf = [f = std::move(s.sdf), cx, cy, c, sn](float x, float y) {
    float dx = x - cx, dy = y - cy;
    // The opposite turn takes the point back to the unrotated shape. Positive degrees appear
    // clockwise on screen, unlike in Arc.
    return f(cx + dx * c + dy * sn, cy - dx * sn + dy * c);
  };
  return o;
}

Shape Scale(Shape s, float cx, float cy, float k) {
  Shape o{nullptr, cx + (s.x0 - cx) * k, cy + (s.y0 - cy) * k, cx + (s.x1 - cx) * k, cy + (s.y1 - cy) * k};
  o.sdf = [f = std::move(s.sdf), cx, cy, k](float x, float y) {
    // Multiplying the result by k keeps distances in pixels, so edges stay equally sharp: at k =
    // 2, 5 px in the original reads 10. k must be positive.
    return f(cx + (x - cx) / k, cy + (y - cy) / k) * k;
  };
  return o;
}

// ---------------------------------------------------------------- paints

Paint Solid(Rgba c) {
  return [c](float, float) { return c; };
}

Paint VerticalGradient(Rgba a, float y0, Rgba b, float y1) {
  // Colours hold beyond the two ends. y0 and y1 must differ, and y0 may be the larger.
  return [=](float, float y) { return Mix(a, b, Clamp01((y - y0) / (y1 - y0))); };
}

Paint HorizontalGradient(Rgba a, float x0, Rgba b, float x1) {
  return [=](float x, float) { return Mix(a, b, Clamp01((x - x0) / (x1 - x0))); };
}

// ---------------------------------------------------------------- image

Image::Image(int width, int height)
    : w_(width), h_(height), px_(static_cast<size_t>(width) * height, Rgba{0, 0, 0, 0}) {}

void Image::Clear(Rgba c) {
  for (Rgba& p : px_) p = {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
}

void Image::Blend(int x, int y, Rgba c, float coverage) {
  float a = c.a * coverage;
  if (a <= 0) return;
  // There is no bounds check, so callers clip first. Source-over on premultiplied colour needs no
  // division by the resulting alpha.
  Rgba& d = px_[static_cast<size_t>(y) * w_ + x];
  d.r = c.r * a + d.r * (1 - a);
  d.g = c.g * a + d.g * (1 - a);
  d.b = c.b * a + d.b * (1 - a);
  d.a = a + d.a * (1 - a);
}

void Image::Fill(const Shape& s, const Paint& p, float softness, float opacity) {
  float margin = softness + 2;
  int x0 = std::max(0, static_cast<int>(std::floor(s.x0 - margin)));
  int y0 = std::max(0, static_cast<int>(std::floor(s.y0 - margin)));
  int x1 = std::min(w_ - 1, static_cast<int>(std::ceil(s.x1 + margin)));
  int y1 = std::min(h_ - 1, static_cast<int>(std::ceil(s.y1 + margin)));
  // Coverage falls from 1 to 0 across a band 1 + softness wide, centred on the edge. With softness
  // 0, d = -0.5 is full, 0 is half and 0.5 is empty.
  float half = 0.5f + softness * 0.5f;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      float fx = x + 0.5f, fy = y + 0.5f;
      float d = s(fx, fy);
      if (d >= half) continue;
      float cov = Clamp01((half - d) / (2 * half));
      if (softness > 0) cov = cov * cov * (3 - 2 * cov);
      Blend(x, y, p(fx, fy), cov * opacity);
    }
}

void Image::FillMask(const std::vector<float>& mask, int mw, int mh, int x, int y, const Paint& p) {
  for (int j = 0; j < mh; ++j)
    for (int i = 0; i < mw; ++i) {
      int px = x + i, py = y + j;
      if (px < 0 || py < 0 || px >= w_ || py >= h_) continue;
      float m = mask[static_cast<size_t>(j) * mw + i];
      if (m > 0) Blend(px, py, p(px + 0.5f, py + 0.5f), m);
    }
}

Rgba Image::At(int x, int y) const {
  Rgba p = px_[static_cast<size_t>(y) * w_ + x];
  // Fully clear pixels carry no colour and would divide by zero.
  if (p.a <= 0) return {0, 0, 0, 0};
  return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

bool Image::WritePng(const std::string& path) const {
  std::vector<uint8_t> bytes(static_cast<size_t>(w_) * h_ * 4);
  auto to8 = [](float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255)); };
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      // PNG stores straight alpha, so At undoes the multiplication before rounding to bytes.
      Rgba c = At(x, y);
      uint8_t* o = &bytes[(static_cast<size_t>(y) * w_ + x) * 4];
      o[0] = to8(c.r);
      o[1] = to8(c.g);
      o[2] = to8(c.b);
      o[3] = to8(c.a);
    }
  if (!stbi_write_png(path.c_str(), w_, h_, 4, bytes.data(), w_ * 4)) {
    std::fprintf(stderr, "sprite_gen: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- house style

Look LookOf(Rgba body, float outlineWidth) {
  Look l;
  l.body = body;
  l.outline = Shade(body, -0.35f);
  l.outlineWidth = outlineWidth;
  return l;
}

void DrawSoft(Image& img, const Shape& s, const Look& look) {
  // Layers go back to front: shadow, outline, body, gloss. The outline is a larger filled shape
  // that the body then covers, so a translucent body lets it show through.
  if (look.shadow > 0)
    img.Fill(Translate(Offset(s, look.outlineWidth), 0, look.shadowOffset), Hex(0x5a3b2a, look.shadow),
             look.shadowOffset * 1.5f);
  if (look.outlineWidth > 0) img.Fill(Offset(s, look.outlineWidth), look.outline);
  img.Fill(s, VerticalGradient(Shade(look.body, 0.14f), s.y0, Shade(look.body, -0.07f), s.y1));
  if (look.gloss > 0) {
    float w = s.x1 - s.x0, h = s.y1 - s.y0;
    // The inset keeps the gloss off the rim by at least 2 px, or 4.8 px for a 6 px outline. The
    // ellipse reaches down to 44% of the height.
    Shape shine = Intersect(Offset(s, -std::max(2.0f, look.outlineWidth * 0.8f)),
                            Ellipse((s.x0 + s.x1) / 2, s.y0 + h * 0.2f, w * 0.44f, h * 0.24f));
    img.Fill(shine, Hex(0xffffff, look.gloss), 1.5f);
  }
}

}  // namespace sprite_gen
