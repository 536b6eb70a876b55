// Sprite renderers and particle billboards drawn in 3D through a headless
// context.
#include "engine/render/sprite_pass.h"

#include "engine/component_registry.h"
#include "engine/particle_system.h"
#include "engine/render/particle_pass.h"
#include "engine/serialize.h"
#include "engine/sprite_renderer.h"
#include "ui_test_scene.h"

namespace rendertest {
namespace {

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};

constexpr Color32 kBlue{0, 0, 255, 255};

// A 100 x 100 pixel sprite: red on the left and green on the right of its
// upper half, blue below.
std::shared_ptr<Sprite> HalfAndHalf(float pixelsPerUnit = 100, Vector2 pivot = {0.5f, 0.5f}) {
  // At 100 pixels per unit the sprite is 1 x 1 unit, at 200 it is half that. Row 75, column 20 is
  // index 7520 and red.
  auto tex = std::make_shared<Texture2D>(100, 100);
  std::vector<Color32> px(100 * 100);
  for (int y = 0; y < 100; ++y)  // bottom row first
    for (int x = 0; x < 100; ++x) px[y * 100 + x] = y < 50 ? kBlue : x < 50 ? kRed : kGreen;
  tex->SetPixels32(std::move(px));
  // Point filtering keeps the colour borders hard, so samples near them are not blends of two
  // quarters.
  tex->filterMode = FilterMode::Point;
  tex->Apply();
  return Sprite::Create(tex, Rect(0, 0, 100, 100), pivot, pixelsPerUnit);
}

class RenderSprite : public UiRenderFixture {
 protected:
  // The game object owns the renderer; the reference is good until that object is destroyed.
  SpriteRenderer& MakeSprite(Vector3 position, std::shared_ptr<Sprite> sprite) {
    auto& go = GameObject::Create("sprite");
    go.transform().SetPosition(position);
    auto* sr = go.AddComponent<SpriteRenderer>();
    sr->sprite = std::move(sprite);
    return *sr;
  }
};

struct SpriteCase {
  const char* name;
  Vector3 position;
  Vector3 euler;
  float pixelsPerUnit;
  // A fraction of the sprite's size that lands on `position`. With {0, 0} and 200 pixels per unit,
  // the sprite at (-0.5, -0.3) reaches to (0, 0.2).
  Vector2 pivot;
  bool flipX;
  bool flipY;
};
void PrintTo(const SpriteCase& c, std::ostream* os) { *os << c.name; }

class RenderSpritePlacement : public RenderSprite, public ::testing::WithParamInterface<SpriteCase> {};

// The sprite shows its upper left quarter at the upper left of where its
// quad projects (mirrored when flipped) and nothing outside that projection.
TEST_P(RenderSpritePlacement, DrawsWhereItsCornersProject) {
  const SpriteCase& c = GetParam();
  Camera& cam = MakeCamera();
  SpriteRenderer& sr = MakeSprite(c.position, HalfAndHalf(c.pixelsPerUnit, c.pivot));
  sr.transform().SetEulerAngles(c.euler);
  sr.flipX = c.flipX;
  sr.flipY = c.flipY;
  auto frame = Frame();
  ASSERT_TRUE(frame);
  // Only the extremes of the projected corners are used, so their order does not matter, and a
  // turned sprite is handled by the same code.
  Vector3 corners[4];
  sr.GetWorldCorners(corners);
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const Vector3& w : corners) {
    Vector3 s = cam.WorldToScreenPoint(w);
    x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
  }
  ASSERT_GT(x1 - x0, 10) << c.name;
  // `top` is the row showing the image's upper half, wherever that lands. For y0 = 40 and y1 = 88
  // it is 85 unflipped and 43 with flipY. Staying 3 pixels inside avoids the edges.
  int top = static_cast<int>(c.flipY ? y0 + 3 : y1 - 3), bottom = static_cast<int>(c.flipY ? y1 - 3 : y0 + 3);
  Color32 left = frame->GetPixel32(static_cast<int>(x0 + 3), top);
  Color32 right = frame->GetPixel32(static_cast<int>(x1 - 3), top);
  EXPECT_TRUE(Near(left, c.flipX ? kGreen : kRed, 10)) << c.name;
  EXPECT_TRUE(Near(right, c.flipX ? kRed : kGreen, 10)) << c.name;
  EXPECT_TRUE(Near(frame->GetPixel32(static_cast<int>((x0 + x1) / 2), bottom), kBlue, 10)) << c.name;
  int stray = Count(*frame, Rect::MinMaxRect(x0 - 1.5f, y0 - 1.5f, x1 + 1.5f, y1 + 1.5f), false,
                    [](Color32 p) { return !Near(p, kSky, 6); });
  EXPECT_EQ(stray, 0) << c.name;
}

// These names go to GoogleTest unchanged, so a new one may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Render, RenderSpritePlacement,
    ::testing::Values(SpriteCase{"Centred", {0, 0, 4}, {}, 100, {0.5f, 0.5f}, false, false},
                      SpriteCase{"FlippedX", {0, 0, 4}, {}, 100, {0.5f, 0.5f}, true, false},
                      SpriteCase{"FlippedY", {0, 0, 4}, {}, 100, {0.5f, 0.5f}, false, true},
                      SpriteCase{"DensePixelsCornerPivot", {-0.5f, -0.3f, 3}, {}, 200, {0, 0}, false, false},
                      SpriteCase{"Turned", {0.3f, 0.2f, 4}, {0, 30, 0}, 100, {0.5f, 0.5f}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderSprite, HigherSortingOrderDrawsOnTopEvenWhenFarther) {
  MakeCamera();
  auto red = HalfAndHalf();
  SpriteRenderer& near = MakeSprite({0, 0, 4}, red);
  near.color = Color(1, 1, 1, 1);
  SpriteRenderer& far = MakeSprite({0.2f, 0, 4.5f}, red);
  far.flipX = true;  // green on the left where the near one is red
  far.sortingOrder = 1;
  // Sprites do not write depth, so order decides.
  auto frame = Frame();
  ASSERT_TRUE(frame);
  // On the near sprite this point is in the red quarter. The same ray meets the far plane at x =
  // -0.1 * 4.5 / 4 = -0.1125, which is 0.31 left of that sprite's centre at 0.2, where the flip
  // shows green.
  Vector3 s = Camera::allCameras()[0]->WorldToScreenPoint({-0.1f, 0.25f, 4});
  EXPECT_TRUE(Near(frame->GetPixel32(static_cast<int>(s.x), static_cast<int>(s.y)), kGreen, 10));
}

TEST_F(RenderSprite, CullingMaskAndTintApply) {
  // Admits every layer except 5, so moving the sprite from layer 5 to 0 is enough to make it
  // appear.
  Camera& cam = MakeCamera({0, 0, 0}, 0, ~(1u << 5));
  SpriteRenderer& hidden = MakeSprite({0, 0, 4}, HalfAndHalf());
  hidden.gameObject().SetLayer(5);
  auto frame = Frame();
  ASSERT_TRUE(frame);
  EXPECT_EQ(Count(*frame, Rect(0, 0, W, H), true, [](Color32 p) { return !Near(p, kSky, 6); }), 0);
  hidden.gameObject().SetLayer(0);
  hidden.color = Color(1, 1, 1, 0.5f);
  frame = Frame();
  Vector3 s = cam.WorldToScreenPoint({-0.25f, 0.25f, 4});
  Color32 p = frame->GetPixel32(static_cast<int>(s.x), static_cast<int>(s.y));
  // The sample is the middle of the red quarter. Half red over sky gives (255 + 209) / 2 = 232,
  // then 224 / 2 = 112 and 242 / 2 = 121.
  EXPECT_TRUE(Near(p, Color32((255 + kSky.r) / 2, kSky.g / 2, kSky.b / 2, 255), 4));
}

TEST(RenderSpriteFields, ReadFromAPrefabByName) {
  Engine e;
  // Has to come before the lookup by name below, which searches the registry.
  RegisterEngineComponents();
  auto component = ComponentRegistry::Create("SpriteRenderer");
  ASSERT_NE(component, nullptr);
  // Only borrows the component; `component` must stay alive as long as `sr` is used.
  auto* sr = dynamic_cast<SpriteRenderer*>(component.get());
  ASSERT_NE(sr, nullptr);
  Json json = {{"color", {1, 0, 0, 0.5}}, {"sortingOrder", 3}, {"flipY", true}};
  Archive in(json, true, nullptr, "test");
  sr->Serialize(in);
  EXPECT_EQ(sr->color, Color(1, 0, 0, 0.5f));
  EXPECT_EQ(sr->sortingOrder, 3);
  EXPECT_TRUE(sr->flipY);
}

class ParticlesDraw : public UiRenderFixture {};

TEST_F(ParticlesDraw, BillboardsFaceTheCameraAtTheParticles) {
  Camera& cam = MakeCamera();
  cam.transform().SetEulerAngles({0, 20, 0});  // billboards must turn with it
  auto& go = GameObject::Create("fx");
  go.transform().SetPosition(cam.transform().forward() * 6);
  auto* ps = go.AddComponent<ParticleSystem>();
  // No steady emission, so the burst is the only source and the count of one asserted below is
  // exact.
  ps->emission.rateOverTime = 0;
  ps->emission.bursts = {{0, 1, 1, 0.01f}};
  // With no speed and no emission shape the particle stays at the object's position, which the
  // checks below project to find its centre.
  ps->main.startSpeed = 0;
  ps->main.startSize = 1.5f;
  ps->main.startColor = Color::red();
  ps->shape.enabled = false;
  ps->renderer.texture = std::make_shared<Texture2D>(4, 4);  // white: solid squares
  for (int i = 0; i < 16; ++i) ps->renderer.texture->SetPixel(i % 4, i / 4, Color::white());
  ps->renderer.texture->Apply();
  engine.Step();
  ASSERT_EQ(ps->particleCount(), 1);
  auto frame = Frame();
  ASSERT_TRUE(frame);
  // A square of the particle's size around its projection.
  Vector3 c = cam.WorldToScreenPoint(go.transform().position());
  // 0.75 is half of the start size. Stepping along the camera's right, not the world's, gives the
  // half width of a square that faces the turned camera.
  Vector3 edge = cam.WorldToScreenPoint(go.transform().position() + cam.transform().right() * 0.75f);
  float half = edge.x - c.x;
  ASSERT_GT(half, 4);
  EXPECT_TRUE(Near(frame->GetPixel32(static_cast<int>(c.x), static_cast<int>(c.y)), kRed, 6));
  Rect square = Rect::MinMaxRect(c.x - half - 1.5f, c.y - half - 1.5f, c.x + half + 1.5f, c.y + half + 1.5f);
  EXPECT_EQ(Count(*frame, square, false, [](Color32 p) { return !Near(p, kSky, 6); }), 0);
  // The full square has (2 * half) squared = 4 * half * half pixels, so this asks for three
  // quarters of it in red: with half = 10, more than 300 of 400. It rules out a particle drawn too
  // small, which the check for stray pixels would accept.
  EXPECT_GT(Count(*frame, square, true, [](Color32 p) { return Near(p, kRed, 6); }), half * half * 3);
}

}  // namespace
}  // namespace rendertest
