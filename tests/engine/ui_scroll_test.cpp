/*
 * Drives a ScrollRect through its drag handlers, setters and frame updates, and checks where the
 * content ends up. The fixture builds one vertical scroller with 600 units of travel, clamped and
 * without inertia, and each test changes only the settings it is about. Drags act at once through
 * direct handler calls, while springing, inertia and change reports need the engine to run frames.
 * Reported values collect in a list that a test clears before counting.
 */
#include <gtest/gtest.h>

#include "tests/engine/ui_test_support.h"

using namespace engine;
using namespace uitest;

namespace {

// Middle of the 1080 x 2160 reference canvas, where the view is centred, so presses land inside
// it.
const Vector2 kCentre{540, 1080};

// A 400 x 400 view over a column 1000 tall whose top starts at the view's top.
class UiScrollFixture : public ::testing::Test {
 protected:
  UiScrollFixture() {
    GameObject& view = MakeRect("view", &canvas.transform(), {400, 400});
    view.AddComponent<RectMask2D>();
    GameObject& column = MakeRect("content", &view.transform());
    content = &RectOf(column);
    // Anchored and pivoted at the top, so anchoredPosition().y is the distance scrolled: 0 shows
    // the top, 1000 - 400 = 600 the bottom.
    content->SetPlacement({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {400, 1000});
    scroll = view.AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    scroll->inertia = false;
    scroll->onValueChanged.AddListener([this](Vector2 v) { heard.push_back(v); });
  }
  // Presses at the centre and drags by `dy` pixels in one move.
  void DragBy(float dy, bool release = true) {
    PointerEventData d = PointerAt(kCentre);
    scroll->OnInitializePotentialDrag(d);
    scroll->OnBeginDrag(d);
    d.position = kCentre + Vector2(0, dy);
    scroll->OnDrag(d);
    // Without the release the drag stays open, so a test can read an overshoot before it springs
    // back.
    if (release) scroll->OnEndDrag(d);
  }
  // Declared before the canvas because members are built in this order and MakeCanvas already
  // creates game objects.
  Engine e;
  Canvas& canvas = MakeCanvas();
  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
  std::vector<Vector2> heard;
};

using UiScrollRect = UiScrollFixture;

}  // namespace

TEST_F(UiScrollRect, ClampedDragsStopAtTheEnds) {
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
  struct Case {
    float drag;
    float contentY;
    float normalized;
  };
  // Each drag starts where the previous one left the content.
  const Case cases[] = {{300, 300, 0.5f}, {1000, 600, 0}, {-200, 400, 1.0f / 3}, {-5000, 0, 1}};
  // The normalized position is 1 - y / 600: 300 gives 0.5, 300 + 1000 clamps to 600 and gives 0,
  // then 600 - 200 = 400 gives 1/3.
  for (const Case& c : cases) {
    DragBy(c.drag);
    EXPECT_NEAR(content->anchoredPosition().y, c.contentY, 1e-3f) << c.drag;
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), c.normalized, 1e-4f) << c.drag;
    EXPECT_EQ(content->anchoredPosition().x, 0);
  }
  // Content no wider than the view reads as scrolled to the left.
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
}

TEST_F(UiScrollRect, SettingTheNormalizedPositionMovesTheContentAndIsHeard) {
  // Lets the initial layout report itself first, so that only the change below is counted.
  e.Step();
  heard.clear();
  scroll->SetVerticalNormalizedPosition(0.25f);
  // 600 * (1 - 0.25) = 450, in place before any frame runs.
  EXPECT_NEAR(content->anchoredPosition().y, 450, 1e-3f);
  e.Step();
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_NEAR(heard[0].y, 0.25f, 1e-4f);
  e.Step();
  EXPECT_EQ(heard.size(), 1u);  // nothing moved since
}

TEST_F(UiScrollRect, ElasticDragsOvershootAndSpringBack) {
  scroll->movementType = ScrollRect::MovementType::Elastic;
  // Goes 300 past the end; the excess is damped, so the content rests between 600 and 900.
  DragBy(900, false);
  float overshoot = content->anchoredPosition().y;
  EXPECT_GT(overshoot, 600);
  EXPECT_LT(overshoot, 900);
  PointerEventData release = PointerAt(kCentre);
  scroll->OnEndDrag(release);
  e.RunFrames(60);
  EXPECT_NEAR(content->anchoredPosition().y, 600, 0.5f);
  EXPECT_EQ(scroll->velocity(), Vector2(0, 0));
}

TEST_F(UiScrollRect, InertiaCarriesTheContentAndDecelerates) {
  scroll->inertia = true;
  scroll->SetVelocity({0, 300});
  e.RunFrames(60);
  float moved = content->anchoredPosition().y;
  EXPECT_GT(moved, 100);
  EXPECT_LT(moved, 300);
  // The speed must fall below a fifth of its start, 60, without reaching zero.
  EXPECT_LT(scroll->velocity().y, 300 * 0.2f);
  EXPECT_GT(scroll->velocity().y, 0);
  scroll->StopMovement();
  e.Step();
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, moved);
  // A clamped fling stops at the end.
  scroll->SetVelocity({0, 100000});
  e.RunFrames(30);
  EXPECT_NEAR(content->anchoredPosition().y, 600, 1e-3f);
}
