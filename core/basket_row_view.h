// The basket row as the player sees it: the row's own camera draws into a
// texture that a RawImage at the bottom of the screen shows, and pointer
// input on that image is relayed into the row camera's raycast.
#pragma once

#include <memory>

namespace engine {
class Camera;
class RawImage;
class RenderTexture;
}  // namespace engine
class BasketController;

// Points the row's camera at the whole of its texture, stands its own
// raycaster down and relays the image's pointer input to it.
void ConnectBasketRowView(BasketController& row, engine::RawImage& image);
void ConnectBasketRowView(engine::Camera& rowCamera, engine::RawImage& image);

// Sizes the row's texture to the image's size in screen pixels (a new one,
// with a depth buffer, only when that changed).
void FitBasketRowTexture(BasketController& row, engine::RawImage& image,
                         std::shared_ptr<engine::RenderTexture>& texture);
void FitBasketRowTexture(engine::Camera& rowCamera, engine::RawImage& image,
                         std::shared_ptr<engine::RenderTexture>& texture);
