// The raw image relay: a screen point on the image that shows a camera's
// target texture becomes that camera's pixel, and the colliders the camera
// sees there take the pointer events.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/event_system.h"
#include "engine/input.h"
#include "engine/ui/raw_image_raycast.h"
#include "engine/ui/ui.h"

using namespace engine;

namespace {

class ClickProbe : public Component, public IPointerClickHandler {
  TN_COMPONENT(ClickProbe)
 public:
  int clicks = 0;
  Vector3 where;
  // Takes the point from the press raycast, so `where` tells which surface the pointer went down
  // on. A later click overwrites it.
  void OnPointerClick(PointerEventData& data) override {
    ++clicks;
    where = data.pointerPressRaycast.worldPosition;
  }
};

// A camera 10 units in front of a 2-unit box, drawing into a 400 x 100
// texture; an overlay canvas (screen pixels) with the raw image at
// x 100..500, y 50..150 of the screen showing that texture.
class PlatformRelay : public ::testing::Test {
 protected:
  PlatformRelay() {
    GameObject& camObj = GameObject::Create("RowCamera");
    camObj.transform().SetPosition({0, 0, -10});
    camera = camObj.AddComponent<Camera>();
    // At the box's front face, 9 units away, this view is about 4.8 units high and, at the
    // texture's 4:1 aspect, 19.3 wide. The 2-unit box therefore spans roughly 41 texture pixels,
    // which is screen x 279..321 on the image.
    camera->SetFieldOfView(30);
    camera->targetTexture = std::make_shared<RenderTexture>(400, 100);

    GameObject& box = GameObject::Create("Basket");
    box.AddComponent<BoxCollider>()->size = {2, 2, 2};
    probe = box.AddComponent<ClickProbe>();

    canvasObj = &GameObject::CreateWith<RectTransform>("Canvas");
    canvasObj->AddComponent<GraphicRaycaster>();
    canvasObj->AddComponent<Canvas>()->RefreshGeometry(true);
    GameObject& imageObj = GameObject::CreateWith<RectTransform>("Row", &canvasObj->transform());
    Place(imageObj, {100, 50}, {400, 100});
    image = imageObj.AddComponent<RawImage>();
    // The image and the camera share one RenderTexture object, so a texel of the image is also a
    // pixel of the camera.
    image->SetTexture(camera->targetTexture);
    relay = imageObj.AddComponent<RawImageRaycaster>();
    relay->targetCamera = camera;
    e.Step();
  }

  static void Place(GameObject& go, Vector2 bottomLeft, Vector2 size) {
    // The cast is unchecked: it holds only for objects made with CreateWith<RectTransform>. With
    // zeros in the first three arguments a larger size grows the rect up and to the right, leaving
    // bottomLeft fixed.
    auto& rt = static_cast<RectTransform&>(go.transform());
    rt.SetPlacement({0, 0}, {0, 0}, {0, 0}, bottomLeft, size);
  }

  // Asks the event system rather than the relay, so the names come in the order the raycasters'
  // results are merged, front first. Duplicates are kept, so comparing whole lists also catches an
  // object reported twice.
  std::vector<std::string> Hits(Vector2 screen) {
    PointerEventData d;
    d.position = screen;
    std::vector<RaycastResult> results;
    e.events().RaycastAll(d, results);
    std::vector<std::string> names;
    for (const RaycastResult& r : results) names.push_back(r.gameObject->name());
    return names;
  }

  Engine e;
  Camera* camera = nullptr;
  ClickProbe* probe = nullptr;
  GameObject* canvasObj = nullptr;
  RawImage* image = nullptr;
  RawImageRaycaster* relay = nullptr;
};

// `pixel` is compared only when `onImage` is true. The right-half case gives x = (0.5 + 0 * 0.5) *
// 400 = 200 at the image's left edge.
struct MapCase {
  const char* name;
  Vector2 imageSize;
  Rect uv;
  Vector2 screen;
  bool onImage;
  Vector2 pixel;
};

TEST_F(PlatformRelay, MapsScreenPointsOnTheImageToTheCamerasTexturePixels) {
  const MapCase cases[] = {
      {"centre", {400, 100}, {0, 0, 1, 1}, {300, 100}, true, {200, 50}},
      {"bottom-left corner", {400, 100}, {0, 0, 1, 1}, {100, 50}, true, {0, 0}},
      {"top-right corner", {400, 100}, {0, 0, 1, 1}, {500, 150}, true, {400, 100}},
      {"left of the image", {400, 100}, {0, 0, 1, 1}, {99, 100}, false, {}},
      {"above the image", {400, 100}, {0, 0, 1, 1}, {300, 151}, false, {}},
      {"image twice the texture", {800, 200}, {0, 0, 1, 1}, {500, 150}, true, {200, 50}},
      {"right half of the texture", {400, 100}, {0.5f, 0, 0.5f, 1}, {100, 50}, true, {200, 0}},
  };
  for (const MapCase& c : cases) {
    SCOPED_TRACE(c.name);
    // One image serves all cases, so placement and uvRect are both set each time; otherwise a case
    // would inherit the previous one's mapping.
    Place(image->gameObject(), {100, 50}, c.imageSize);
    image->uvRect = c.uv;
    Vector2 pixel;
    ASSERT_EQ(relay->ScreenToCameraPixel(c.screen, pixel), c.onImage);
    if (!c.onImage) continue;
    EXPECT_NEAR(pixel.x, c.pixel.x, 1e-3f);
    EXPECT_NEAR(pixel.y, c.pixel.y, 1e-3f);
  }
}

TEST_F(PlatformRelay, ReportsTheCollidersUnderTheMappedPointBeforeTheImageItself) {
  EXPECT_FALSE(image->raycastTarget) << "the relay answers for the image";
  EXPECT_EQ(Hits({300, 100}), (std::vector<std::string>{"Basket", "Row"}));
  // Far left on the image the camera sees past the box.
  EXPECT_EQ(Hits({110, 100}), (std::vector<std::string>{"Row"}));
  EXPECT_TRUE(Hits({300, 400}).empty());
}

TEST_F(PlatformRelay, UiDrawnOverTheImageHidesWhatTheCameraShows) {
  // Cover is a later sibling of Row under the same canvas, so it draws on top. It spans x
  // 250..350: 300 has the box behind it, 260 only the image, and 370 is clear of both Cover and
  // box.
  GameObject& cover = GameObject::CreateWith<RectTransform>("Cover", &canvasObj->transform());
  Place(cover, {250, 50}, {100, 100});
  cover.AddComponent<Image>();
  e.Step();
  EXPECT_EQ(Hits({300, 100}).front(), "Cover");
  EXPECT_EQ(Hits({260, 100}).front(), "Cover");
  EXPECT_EQ(Hits({370, 100}).front(), "Row");
}

TEST_F(PlatformRelay, ATapOnTheImageClicksTheColliderTheCameraShows) {
  Input::Tap({300, 100});
  e.Step();
  EXPECT_EQ(probe->clicks, 1);
  // The box is centred at the origin with depth 2 and the camera looks along +z from -10, so the
  // first surface met is at 0 - 2 / 2 = -1.
  EXPECT_NEAR(probe->where.z, -1.0f, 1e-3f);  // the box's front face

  Input::Tap({110, 100});  // on the image, past the box
  e.Step();
  Input::Tap({300, 400});  // off the image
  e.Step();
  // The counter is never reset, so it still holds the first tap and the two misses added nothing.
  EXPECT_EQ(probe->clicks, 1);

  camera->SetEnabled(false);
  Input::Tap({300, 100});
  e.Step();
  EXPECT_EQ(probe->clicks, 1) << "a disabled camera shows nothing to click";
}

}  // namespace
