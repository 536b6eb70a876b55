// A small software canvas for drawing the game's sprites: shapes are signed
// distance functions (negative inside, in pixels), filled with exact
// per-pixel coverage from the distance, so every edge is anti-aliased.
// Pixels are kept premultiplied; PNG output is straight alpha, top row
// first.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sprite_gen {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};

// 0xRRGGBB with an alpha.
Rgba Hex(uint32_t rgb, float a = 1);
Rgba Mix(Rgba x, Rgba y, float t);
// Towards white (amount > 0) or black (amount < 0).
Rgba Shade(Rgba c, float amount);
Rgba WithAlpha(Rgba c, float a);

struct Vec2 {
  float x = 0, y = 0;
};

// A shape: its signed distance and the box (pixels) outside of which it is
// surely empty. Shapes combine by value.
struct Shape {
  std::function<float(float, float)> sdf;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float operator()(float x, float y) const { return sdf(x, y); }
};

Shape Circle(float cx, float cy, float r);
Shape Ellipse(float cx, float cy, float rx, float ry);
Shape RoundRect(float cx, float cy, float halfW, float halfH, float radius);
// A stroke of width 2r between two points, round ends.
Shape Capsule(Vec2 a, Vec2 b, float r);
Shape Polygon(std::vector<Vec2> points);
// A ring of centre radius r and half thickness t, kept between the angles
// from and to (degrees, counter-clockwise on screen from +x).
Shape Arc(float cx, float cy, float r, float t, float fromDeg, float toDeg);
// A star of n points, outer and inner radius, one point straight up.
Shape Star(float cx, float cy, float outer, float inner, int n = 5);
Shape Union(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);
// Grows (d > 0) or shrinks the shape; growing also rounds its corners.
Shape Offset(Shape s, float d);
Shape Translate(Shape s, float dx, float dy);
// Rotation in degrees about (cx, cy).
Shape Rotate(Shape s, float cx, float cy, float deg);
// Scale about (cx, cy).
Shape Scale(Shape s, float cx, float cy, float k);

// A paint gives the colour at a pixel.
using Paint = std::function<Rgba(float, float)>;
Paint Solid(Rgba c);
// Linear gradient from colour a at y0 to b at y1.
Paint VerticalGradient(Rgba a, float y0, Rgba b, float y1);
Paint HorizontalGradient(Rgba a, float x0, Rgba b, float x1);

class Image {
 public:
  Image(int width, int height);
  int width() const { return w_; }
  int height() const { return h_; }
  // Blends the shape with the paint; `softness` widens the edge (pixels),
  // for shadows and glows.
  void Fill(const Shape& s, const Paint& p, float softness = 0, float opacity = 1);
  void Fill(const Shape& s, Rgba c, float softness = 0, float opacity = 1) {
    Fill(s, Solid(c), softness, opacity);
  }
  // Blends an alpha mask (width x height, 0..1, top row first) at (x, y).
  void FillMask(const std::vector<float>& mask, int mw, int mh, int x, int y, const Paint& p);
  void Clear(Rgba c);
  Rgba At(int x, int y) const;
  bool WritePng(const std::string& path) const;

 private:
  void Blend(int x, int y, Rgba c, float coverage);
  int w_, h_;
  std::vector<Rgba> px_;  // premultiplied
};

// The house style: a soft drop shadow, a darker outline, the body with a
// top-lit gradient and a gloss on its upper part.
struct Look {
  Rgba body;
  Rgba outline;
  float outlineWidth = 4;
  float shadow = 0.18f;  // shadow opacity, 0: none
  float shadowOffset = 5;
  float gloss = 0.28f;  // highlight opacity, 0: none
};
Look LookOf(Rgba body, float outlineWidth = 4);
void DrawSoft(Image& img, const Shape& s, const Look& look);

}  // namespace sprite_gen
