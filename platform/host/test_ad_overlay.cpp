/*
 * Builds the test ads as small UI trees and runs the video's countdown. Each Create function gets
 * a canvas from Root, adds the overlay component and hangs labels and controls under it through
 * Place, Label and Control. Update counts remaining_ down and swaps the skip control for the close
 * control at zero. Both controls lead to Close, which tells from remaining_ alone whether the
 * video was watched.
 */
#include "platform/host/test_ad_overlay.h"

#include <cmath>
#include <utility>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/ui/ui.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

// Canvas units: the game's UI reference of 1080 × 2160, matched by width.
constexpr int kOverlayOrder = 30000;
// Below kOverlayOrder, so a full-screen ad covers the banner.
constexpr int kBannerOrder = 29000;
constexpr float kBannerHeight = 44;
constexpr int kTitleSize = 72;
constexpr int kLabelSize = 48;
constexpr Vector2 kButtonSize{260, 110};
const engine::Color kShade(0.08f, 0.08f, 0.12f, 0.92f);
const engine::Color kButton(0.95f, 0.95f, 0.95f, 1);
const engine::Color kBannerColor(0.2f, 0.45f, 0.85f, 0.9f);

// With both anchors on one point, size is the whole size; where the anchors span the parent, size
// is added to that span, so a width of 0 means the parent's full width.
GameObject& Place(const std::string& name, engine::Transform& parent, Vector2 anchorMin, Vector2 anchorMax,
                  Vector2 pos, Vector2 size) {
  GameObject& go = GameObject::CreateWith<RectTransform>(name, &parent);
  static_cast<RectTransform&>(go.transform()).SetPlacement(anchorMin, anchorMax, {0.5f, 0.5f}, pos, size);
  return go;
}

engine::Text& Label(GameObject& parent, const std::string& text, int size, engine::Color color) {
  auto* t = Place("Label", parent.transform(), {0, 0}, {1, 1}, {}, {}).AddComponent<engine::Text>();
  t->SetFontSize(size);
  t->alignment = engine::TextAnchor::MiddleCenter;
  t->SetColor(color);
  // The text lies over its button, so it must not catch the press meant for the control beneath.
  t->raycastTarget = false;
  t->SetText(text);
  return *t;
}

// A control at the top right (or top left) of the overlay.
GameObject& Control(GameObject& root, const char* name, const std::string& text, bool right,
                    std::function<void()> onClick) {
  // The anchor picks the top corner and the offset points inwards from it. A button 260 wide
  // centred 180 from the side leaves a gap of 50; 110 high and centred 140 down, it leaves 85 at
  // the top.
  const Vector2 anchor{right ? 1.0f : 0.0f, 1.0f};
  const Vector2 pos{right ? -180.0f : 180.0f, -140.0f};
  GameObject& go = Place(name, root.transform(), anchor, anchor, pos, kButtonSize);
  go.AddComponent<engine::Image>()->SetColor(kButton);
  go.AddComponent<engine::Button>()->onClick.AddListener(std::move(onClick));
  Label(go, text, kLabelSize, engine::Color(0.1f, 0.1f, 0.1f, 1));
  return go;
}

// Rounds up, so 4.2 seconds left reads "Reward in 5" and the number 1 stays until the countdown
// reaches zero.
std::string CountdownText(float remaining) {
  return "Reward in " + std::to_string(static_cast<int>(std::ceil(remaining)));
}

}  // namespace

GameObject& TestAdOverlay::Root(const char* name, int sortingOrder) {
  GameObject& root = GameObject::CreateWith<RectTransform>(name);
  engine::DontDestroyOnLoad(root);
  auto* scaler = root.AddComponent<engine::CanvasScaler>();
  scaler->referenceResolution = {1080, 2160};
  auto* canvas = root.AddComponent<engine::Canvas>();
  canvas->sortingOrder = sortingOrder;
  root.AddComponent<engine::GraphicRaycaster>();
  // Comes after the reference resolution and sorting order are set, and before the callers place
  // any children under the root.
  canvas->RefreshGeometry(true);
  return root;
}

TestAdOverlay& TestAdOverlay::CreateVideo(float seconds, std::function<void(bool)> onClose) {
  GameObject& root = Root(kVideoName, kOverlayOrder);
  // The shade takes every pointer event meant for the game below.
  root.AddComponent<engine::Image>()->SetColor(kShade);
  // The component goes on the root itself, so destroying its own object in Close takes the whole
  // tree along.
  TestAdOverlay& o = *root.AddComponent<TestAdOverlay>();
  o.remaining_ = seconds;
  o.onClose_ = std::move(onClose);
  Label(Place("Title", root.transform(), {0, 0.5f}, {1, 0.5f}, {0, 200}, {0, 200}), "TEST VIDEO", kTitleSize,
        engine::Color(1, 1, 1, 1));
  o.countdown_ = &Label(Place("Countdown", root.transform(), {0, 0.5f}, {1, 0.5f}, {0, 0}, {0, 120}),
                        CountdownText(seconds), kLabelSize, engine::Color(1, 0.85f, 0.3f, 1));
  // The listeners hold a checked reference and not a plain pointer, so a press that arrives after
  // the overlay is gone does nothing.
  engine::Ref<TestAdOverlay> self(&o);
  o.skip_ = &Control(root, kSkipName, "Skip", false, [self] {
    if (self) self->Close();
  });
  GameObject& close = Control(root, kCloseName, "Close", true, [self] {
    if (self) self->Close();
  });
  // With no countdown to run, Update returns early and would never turn this control on, so it
  // starts active.
  close.SetActive(seconds <= 0);
  o.close_ = &close;
  return o;
}

// remaining_ stays 0 here, so Update has nothing to do and Close passes true to onClose.
TestAdOverlay& TestAdOverlay::CreateInterstitial(std::function<void(bool)> onClose) {
  GameObject& root = Root(kInterstitialName, kOverlayOrder);
  root.AddComponent<engine::Image>()->SetColor(kShade);
  TestAdOverlay& o = *root.AddComponent<TestAdOverlay>();
  o.onClose_ = std::move(onClose);
  Label(Place("Title", root.transform(), {0, 0.5f}, {1, 0.5f}, {0, 100}, {0, 200}), "TEST INTERSTITIAL",
        kTitleSize, engine::Color(1, 1, 1, 1));
  engine::Ref<TestAdOverlay> self(&o);
  o.close_ = &Control(root, kCloseName, "Close", true, [self] {
    if (self) self->Close();
  });
  return o;
}

TestAdOverlay& TestAdOverlay::CreateBanner() {
  GameObject& root = Root(kBannerName, kBannerOrder);
  TestAdOverlay& o = *root.AddComponent<TestAdOverlay>();
  GameObject& strip =
      Place("Strip", root.transform(), {0, 0}, {1, 0}, {0, kBannerHeight / 2}, {0, kBannerHeight});
  auto* image = strip.AddComponent<engine::Image>();
  image->SetColor(kBannerColor);
  // Together with the root having no image, this lets presses on the strip reach the game.
  image->raycastTarget = false;
  Label(strip, "TEST BANNER", 30, engine::Color(1, 1, 1, 1));
  return o;
}

void TestAdOverlay::Update() {
  if (remaining_ <= 0 || closed_) return;
  // Unscaled time keeps the countdown running while the game's time scale is 0. The clamp makes
  // the last step land on exactly 0, which the checks below rely on.
  remaining_ = std::max(0.0f, remaining_ - engine::Time::unscaledDeltaTime());
  if (engine::Text* t = countdown_.get())
    t->SetText(remaining_ > 0 ? CountdownText(remaining_) : "Reward earned");
  if (remaining_ <= 0) {
    if (GameObject* s = skip_.get()) s->SetActive(false);
    if (GameObject* c = close_.get()) c->SetActive(true);
  }
}

void TestAdOverlay::Close() {
  if (closed_) return;
  // Set before anything else, so a second press or a call from inside onClose returns at once and
  // the callback runs once.
  closed_ = true;
  const bool watched = remaining_ <= 0;
  // Moved to a local first, so the call below does not depend on this component still existing
  // after Destroy.
  std::function<void(bool)> onClose = std::move(onClose_);
  engine::Destroy(&gameObject());
  if (onClose) onClose(watched);
}
