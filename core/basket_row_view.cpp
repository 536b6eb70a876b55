/*
 * Links the basket row's camera to the on-screen image in two steps: connecting routes the image's
 * pointer input to the camera, and fitting gives both the same texture at the image's pixel size.
 * The overloads taking a controller forward to the camera ones and do nothing without a camera.
 */
#include "core/basket_row_view.h"

#include <cmath>

#include "core/basket_controller.h"
#include "engine/camera.h"
#include "engine/physics_raycaster.h"
#include "engine/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image_raycast.h"
#include "engine/ui/rect_transform.h"

void ConnectBasketRowView(BasketController& row, engine::RawImage& image) {
  if (engine::Camera* rowCamera = row.basketCamera.get()) ConnectBasketRowView(*rowCamera, image);
}

void ConnectBasketRowView(engine::Camera& camera, engine::RawImage& image) {
  engine::Camera* rowCamera = &camera;
  rowCamera->rect = engine::Rect{0, 0, 1, 1};
  if (auto* own = rowCamera->GetComponent<engine::PhysicsRaycaster>()) own->SetEnabled(false);
  // An existing relay is reused, so connecting again just retargets it.
  engine::RawImageRaycaster* relay = image.GetComponent<engine::RawImageRaycaster>();
  if (!relay) relay = image.gameObject().AddComponent<engine::RawImageRaycaster>();
  relay->targetCamera = rowCamera;
}

void FitBasketRowTexture(BasketController& row, engine::RawImage& image,
                         std::shared_ptr<engine::RenderTexture>& texture) {
  if (engine::Camera* rowCamera = row.basketCamera.get()) FitBasketRowTexture(*rowCamera, image, texture);
}

void FitBasketRowTexture(engine::Camera& camera, engine::RawImage& image,
                         std::shared_ptr<engine::RenderTexture>& texture) {
  engine::Camera* rowCamera = &camera;
  engine::RectTransform* rt = image.rectTransform();
  if (!rt) return;
  // Corners are read after the layout refresh; otherwise they could reflect an outdated size.
  if (engine::Canvas* canvas = image.canvas()) canvas->rootCanvas()->RefreshGeometry();
  engine::Vector3 corners[4];
  rt->GetWorldCorners(corners);
  // Overlay canvas units are screen pixels.
  const int w = static_cast<int>(std::lround(std::fabs(corners[2].x - corners[0].x)));
  const int h = static_cast<int>(std::lround(std::fabs(corners[2].y - corners[0].y)));
  // An image without area keeps its previous texture.
  if (w <= 0 || h <= 0) return;
  // The caller must pass the same pointer each time, as it is what the new size is compared with.
  if (texture && texture->width() == w && texture->height() == h) return;
  texture = std::make_shared<engine::RenderTexture>(w, h);
  rowCamera->targetTexture = texture;
  image.SetTexture(texture);
}
