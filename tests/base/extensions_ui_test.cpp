/*
 * Checks the press effect that OnUpClick puts on a button, and the functions that count how many
 * corners of a panel a camera sees. The button tests call the pointer handlers directly and then
 * run frames, because the click callback fires only after the spring-back has ended. The camera
 * test moves one panel to places where the number of visible corners is known.
 */
#include <gtest/gtest.h>

#include "base/extensions.h"
#include "base/up_click_listener.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/tween.h"
#include "engine/ui/rect_transform.h"

namespace ext = base::Extensions;
using engine::Vector3;

namespace {

// A button with the effect, pressed and released by calling its handlers.
class ExtensionsButton : public ::testing::Test {
 protected:
  void SetUp() override {
    button_ = &engine::GameObject::Create("Button");
    ext::OnUpClick(*button_, [this] { ++clicks_; });
    // OnUpClick adds the listener itself; the tests fetch it to play the part of the event system.
    listener_ = button_->GetComponent<base::UpClickListener>();
    ASSERT_NE(listener_, nullptr);
  }
  void Press() { listener_->OnPointerDown(data_); }
  void Release() { listener_->OnPointerUp(data_); }
  float ScaleX() const { return button_->transform().localScale().x; }

  engine::Engine e_;
  engine::GameObject* button_ = nullptr;
  base::UpClickListener* listener_ = nullptr;
  engine::PointerEventData data_;
  int clicks_ = 0;
};

TEST_F(ExtensionsButton, PressShrinksAndReleaseClicksAfterTheSpringBack) {
  Press();
  EXPECT_TRUE(engine::DOTween::IsTweening(base::UpClickListener::kTweenId));
  e_.RunFrames(3);
  EXPECT_NE(ScaleX(), 1.0f);  // in-back first swings past 1
  // Eight frames after the press the shrinking is over and the scale rests at 0.8.
  e_.RunFrames(5);
  EXPECT_NEAR(ScaleX(), 0.8f, 1e-4f);

  Release();
  e_.RunFrames(3);
  EXPECT_EQ(clicks_, 0);  // still springing back
  e_.RunFrames(7);
  EXPECT_EQ(clicks_, 1);
  EXPECT_NEAR(ScaleX(), 1.0f, 1e-4f);
  EXPECT_FALSE(engine::DOTween::IsTweening(base::UpClickListener::kTweenId));
}

TEST_F(ExtensionsButton, ClickWaitsForOtherButtonTweens) {
  auto& other = engine::GameObject::Create("Other");
  // The listener waits for every tween that carries the shared id, also on other objects. This one
  // lasts a second and outlives the 20 frames, so the click is held back.
  engine::DOScale(other.transform(), 0.5f, 1.0f).SetId(base::UpClickListener::kTweenId);
  Press();
  Release();
  e_.RunFrames(20);
  EXPECT_EQ(clicks_, 0);
}

TEST_F(ExtensionsButton, WithoutScalingPressLeavesTheSizeAlone) {
  ext::OnUpClick(
      *button_, [this] { clicks_ += 10; }, false);  // replaces the first setup
  EXPECT_EQ(button_->GetComponents<base::UpClickListener>().size(), 1u);
  Press();
  EXPECT_FALSE(engine::DOTween::IsTweening(base::UpClickListener::kTweenId));
  Release();
  e_.RunFrames(10);
  // 10 and not 11: the callback from SetUp is gone, not called as well.
  EXPECT_EQ(clicks_, 10);
}

TEST_F(ExtensionsButton, DestroyedButtonNeverClicks) {
  Press();
  Release();
  // Destroyed while the click is still pending, which must cancel it.
  engine::Destroy(*button_);
  e_.RunFrames(10);
  EXPECT_EQ(clicks_, 0);
}

TEST(Extensions, CornersVisibleFromCamera) {
  engine::Engine e;
  auto& camObject = engine::GameObject::Create("Camera");
  auto* camera = camObject.AddComponent<engine::Camera>();
  auto& panel = engine::GameObject::CreateWith<engine::RectTransform>("Panel");
  auto& rect = static_cast<engine::RectTransform&>(panel.transform());
  rect.SetSizeDelta({2, 2});

  // 10 units ahead the view is about 11.5 units high and 5.8 wide (1080x2160).
  const float halfWidth = 10 * std::tan(30.0f * engine::Mathf::Deg2Rad) * 0.5f;
  const std::pair<Vector3, int> cases[] = {
      {{0, 0, 10}, 4},
      {{halfWidth, 0, 10}, 2},
      {{halfWidth, 5.77f, 10}, 1},
      {{50, 0, 10}, 0},
  };
  for (auto [position, expected] : cases) {
    rect.SetPosition(position);
    EXPECT_EQ(ext::CountCornersVisibleFrom(rect, *camera), expected) << position.x << "," << position.y;
    EXPECT_EQ(ext::IsFullyVisibleFrom(rect, *camera), expected == 4);
    EXPECT_EQ(ext::IsVisibleFrom(rect, *camera), expected > 0);
  }
}

}  // namespace
