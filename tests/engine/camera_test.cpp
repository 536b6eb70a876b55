/*
 * Checks the camera's lens arithmetic, its mapping between world, viewport and screen points, its
 * pixel area, the lookup of live cameras and the reading of its fields from JSON. Each test
 * declares an Engine before it calls MakeCamera, because game objects are created inside a running
 * engine. A new camera sits at the origin looking along +z, and the tests with literal points rely
 * on that pose. Expected values follow from the size of the view, so they hold for any screen
 * shape where the aspect is factored in.
 */
#include "engine/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/serialize.h"

using namespace engine;

namespace {

// Compares by component, so a failure names the axis that is off.
void ExpectNear(Vector3 actual, Vector3 expected, float tol = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

Camera& MakeCamera(const std::string& name = "cam") {
  GameObject& go = GameObject::Create(name);
  return *go.AddComponent<Camera>();
}

}  // namespace

TEST(Camera, FocalLengthAndFieldOfViewFollowEachOther) {
  Engine e;
  Camera& cam = MakeCamera();
  cam.SetFocalLength(50);
  // The angle is 2 * atan(half sensor height / focal length). Here 2 * atan(12 / 50) gives 26.99
  // degrees, so the default sensor is 24 high.
  EXPECT_NEAR(cam.fieldOfView(), 26.9915f, 1e-3f);
  EXPECT_FLOAT_EQ(cam.focalLength(), 50.0f);

  cam.SetFieldOfView(60);
  // The same relation turned round: 12 / tan(30 degrees) = 20.78.
  EXPECT_NEAR(cam.focalLength(), 20.7846f, 1e-3f);

  // A taller sensor keeps the lens and widens the view.
  cam.SetFocalLength(50);
  cam.SetSensorSize({36, 48});
  EXPECT_FLOAT_EQ(cam.focalLength(), 50.0f);
  // The half height is now 24, and 2 * atan(24 / 50) = 51.28 degrees.
  EXPECT_NEAR(cam.fieldOfView(), 51.2820f, 1e-3f);

  // Nonsense is refused with a warning and changes nothing.
  cam.SetFocalLength(0);
  // NaN compares false with everything, so a plain "less than or equal to zero" test would let it
  // through.
  cam.SetFocalLength(std::nanf(""));
  EXPECT_FLOAT_EQ(cam.focalLength(), 50.0f);
}

TEST(Camera, CentreRayIsTheForwardRayFromTheNearPlane) {
  Engine e;
  Camera& cam = MakeCamera();
  cam.transform().SetPosition({1, 2, 3});
  cam.transform().SetRotation(Quaternion::Euler(20, 70, 0));
  Vector3 forward = cam.transform().forward();
  for (bool ortho : {false, true}) {
    SCOPED_TRACE(ortho ? "orthographic" : "perspective");
    cam.orthographic = ortho;
    Ray ray = cam.ScreenPointToRay(Vector2{Screen::width() / 2.0f, Screen::height() / 2.0f});
    ExpectNear(ray.direction, forward, 1e-5f);
    // Rays start on the near plane and not at the camera, in both projections.
    ExpectNear(ray.origin, Vector3{1, 2, 3} + forward * cam.nearClipPlane, 1e-4f);
  }
}

// Points at the edges of the view land on the edges of the screen, with the
// distance along the view axis as z.
TEST(Camera, WorldToScreenPointOfKnownPoints) {
  Engine e;
  Camera& cam = MakeCamera();
  cam.SetFieldOfView(90);  // at distance d the view is 2d high
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  float aspect = w / h;
  ExpectNear(cam.WorldToScreenPoint({0, 0, 10}), {w / 2, h / 2, 10});
  ExpectNear(cam.WorldToScreenPoint({0, 10, 10}), {w / 2, h, 10});
  // At distance 10 the view reaches 10 down and 10 * aspect to the left, so this is the bottom
  // left corner. Screen y therefore grows upwards.
  ExpectNear(cam.WorldToScreenPoint({-10 * aspect, -10, 10}), {0, 0, 10});
  // Half of the way from the centre to the right edge: 0.5 + 0.25 = 0.75.
  ExpectNear(cam.WorldToViewportPoint({5 * aspect, 0, 10}), {0.75f, 0.5f, 10});

  cam.orthographic = true;
  cam.orthographicSize = 4;
  // orthographicSize is half the view's height, so y = 4 is the top edge at whatever distance.
  ExpectNear(cam.WorldToScreenPoint({0, 4, 25}), {w / 2, h, 25});
  ExpectNear(cam.WorldToViewportPoint({-2 * aspect, -2, 3}), {0.25f, 0.25f, 3});
}

TEST(Camera, ScreenAndWorldPointsRoundTrip) {
  Engine e;
  Camera& cam = MakeCamera();
  cam.transform().SetPosition({-3, 5, 2});
  cam.transform().SetRotation(Quaternion::Euler(35, -40, 10));
  cam.SetFocalLength(35);
  // The view starts a quarter of the way across the screen, so the point at 0, 0 lies outside it
  // and the mapping has to carry on past the edges.
  cam.rect = {0.25f, 0.1f, 0.5f, 0.8f};
  const Vector3 screens[] = {{540, 1080, 10}, {0, 0, 0.5f}, {1080, 2160, 300}, {271.5f, 1900.25f, 42}};
  for (bool ortho : {false, true}) {
    cam.orthographic = ortho;
    for (Vector3 s : screens) {
      SCOPED_TRACE(ToString(s) + (ortho ? " orthographic" : " perspective"));
      Vector3 world = cam.ScreenToWorldPoint(s);
      ExpectNear(cam.WorldToScreenPoint(world), s, 2e-2f);
      // The screen ray passes through the same world point.
      Ray ray = cam.ScreenPointToRay(s);
      Vector3 toPoint = world - ray.origin;
      // For a direction of length one, the size of the cross product is the distance from the
      // point to the ray's line.
      EXPECT_NEAR(Vector3::Cross(toPoint, ray.direction).magnitude(), 0.0f, 1e-2f);
    }
  }
}

TEST(Camera, TargetTextureAndRectSetThePixelSize) {
  Engine e;
  Camera& cam = MakeCamera();
  EXPECT_EQ(cam.pixelWidth(), Screen::width());
  EXPECT_EQ(cam.pixelHeight(), Screen::height());

  cam.targetTexture = std::make_shared<RenderTexture>(256, 128);
  EXPECT_EQ(cam.pixelWidth(), 256);
  EXPECT_EQ(cam.pixelHeight(), 128);
  EXPECT_FLOAT_EQ(cam.aspect(), 2.0f);
  // The texture's centre is the centre of the view.
  ExpectNear(cam.WorldToScreenPoint({0, 0, 5}), {128, 64, 5});

  cam.rect = {0.5f, 0, 0.5f, 1};
  EXPECT_EQ(cam.pixelWidth(), 128);
  EXPECT_EQ(cam.pixelRect(), Rect(128, 0, 128, 128));
  // The view now covers x from 128 to 256, which puts its centre at 128 + 64 = 192.
  ExpectNear(cam.WorldToScreenPoint({0, 0, 5}), {192, 64, 5});

  // A rect outside the target is clipped to it.
  cam.rect = {0.75f, -1, 1, 3};
  // Across, 0.75 to 1.75 is cut to 0.75 to 1, giving 192 and a width of 64. Upwards, -1 to 2 is
  // cut to the full height.
  EXPECT_EQ(cam.pixelRect(), Rect(192, 0, 64, 128));
}

TEST(Camera, MainAndAllCameras) {
  Engine e;
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& a = MakeCamera("a");
  Camera& b = MakeCamera("b");
  Camera& c = MakeCamera("c");
  a.depth = 2;
  b.depth = -1;
  c.depth = 0;
  EXPECT_EQ(Camera::main(), nullptr);
  c.gameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), &c);
  // The list runs by ascending depth, -1, 0, 2, and not by order of creation.
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{&b, &c, &a}));

  c.SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{&b, &a}));
  c.SetEnabled(true);
  b.gameObject().SetActive(false);
  // a and c remain; an inactive object takes its camera out of the count just as disabling the
  // component does.
  EXPECT_EQ(Camera::allCamerasCount(), 2);
  Destroy(c.gameObject());
  e.Step();
  EXPECT_EQ(Camera::main(), nullptr);
}

// A physical camera is set by its focal length; otherwise the field of view
// rules, and a focal length alone still sets the view.
TEST(Camera, FieldsReadFromContent) {
  Engine e;
  struct Case {
    const char* json;
    float fieldOfView;
  } cases[] = {
      {R"({"fieldOfView": 40, "focalLength": 50, "usePhysicalProperties": true})", 26.9915f},
      {R"({"fieldOfView": 40, "focalLength": 50})", 40.0f},
      {R"({"focalLength": 50})", 26.9915f},
      {R"({"fieldOfView": 30})", 30.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // A fresh camera per case keeps the lens read in one case from leaking into the next.
    Camera& cam = MakeCamera();
    Json node = Json::parse(c.json);
    Archive in(node, true, nullptr, "test");
    cam.Serialize(in);
    EXPECT_NEAR(cam.fieldOfView(), c.fieldOfView, 1e-3f);
  }

  Camera& cam = MakeCamera();
  Json node = Json::parse(
      R"({"depth": -1, "cullingMask": 4294967295, "nearClipPlane": 0.1, "orthographic": true,
          "orthographicSize": 3, "backgroundColor": [0, 0, 0, 1], "clearFlags": 2})");
  Archive in(node, true, nullptr, "test");
  cam.Serialize(in);
  EXPECT_EQ(cam.depth, -1.0f);
  // The mask has all 32 bits set, which does not fit a signed 32-bit integer, so it must be read
  // as unsigned.
  EXPECT_EQ(cam.cullingMask, 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(cam.nearClipPlane, 0.1f);
  EXPECT_TRUE(cam.orthographic);
  EXPECT_EQ(cam.clearFlags, CameraClearFlags::SolidColor);
  EXPECT_EQ(cam.backgroundColor, Color::black());
}
