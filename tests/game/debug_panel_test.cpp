// The hidden debug panel: its corner gesture (positions, order, the 5 s
// window), showing and hiding, the level field, one panel per run.
#include "game/debug_panel.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/input.h"
#include "engine/instantiate.h"
#include "engine/prefab.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/runtime_debug.h"
#include "game/stored_keys.h"
#include "game_fixture.h"

namespace {

using game_fixture::GameTest;
using P = CommandPosEnum;

// ---------------------------------------------------------------- the gesture

struct PositionCase {
  float x, y;  // on a 100 x 200 screen, from the bottom left
  std::optional<P> pos;
};

class DebugGesturePosition : public ::testing::TestWithParam<PositionCase> {};

TEST_P(DebugGesturePosition, ATapCountsForTheCornerOrEdgeItLiesWithinFifteenPercentOf) {
  EXPECT_EQ(RuntimeDebugCommand::PositionOf({GetParam().x, GetParam().y}, 100, 200), GetParam().pos);
}

// On this screen 15 percent is 15 units across and 30 units up. So {86, 5} is near both the right
// and the bottom edge and counts as the corner, {50, 190} is near the top alone, while x = 16 and
// y = 169 each miss their band by one unit.
INSTANTIATE_TEST_SUITE_P(
    Points, DebugGesturePosition,
    ::testing::Values(PositionCase{2, 198, P::LeftTop}, PositionCase{50, 190, P::Top},
                      PositionCase{99, 199, P::RightTop}, PositionCase{90, 100, P::Right},
                      PositionCase{86, 5, P::RightBottom}, PositionCase{50, 1, P::Bottom},
                      PositionCase{0, 0, P::LeftBottom}, PositionCase{14, 100, P::Left},
                      PositionCase{16, 100, std::nullopt}, PositionCase{50, 100, std::nullopt},
                      PositionCase{50, 169, std::nullopt}));

// The order the gesture has to follow, starting at the top left. The command under test and the
// taps of the panel tests both use it.
const std::vector<P> kClockwise{P::LeftTop,     P::Top,    P::RightTop,   P::Right,
                                P::RightBottom, P::Bottom, P::LeftBottom, P::Left};

// The reverse of PositionOf for the same 100 x 200 screen: each point lies one unit inside the
// border or at the middle of an edge, well within the 15 percent band.
engine::Vector2 PointOf(P p) {
  switch (p) {
    case P::LeftTop:
      return {1, 199};
    case P::Top:
      return {50, 199};
    case P::RightTop:
      return {99, 199};
    case P::Right:
      return {99, 100};
    case P::RightBottom:
      return {99, 1};
    case P::Bottom:
      return {50, 1};
    case P::LeftBottom:
      return {1, 1};
    case P::Left:
      return {1, 100};
  }
  // Reached only by a value outside the enum; the middle of the screen matches no position.
  return {50, 100};
}

struct SequenceCase {
  const char* name;
  std::vector<std::optional<P>> taps;  // nullopt: a tap in the middle
  // The gap between neighbouring taps. Eight taps have seven gaps, so the whole gesture lasts
  // seven times this value.
  double secondsApart;
  int enables;
  // GoogleTest finds this function by argument lookup and prints the case's name in place of the
  // raw bytes of the struct.
  friend void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }
};

class DebugGestureSequence : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(DebugGestureSequence, OnlyTheWholeSequenceInTimeTurnsTheCommandOn) {
  int enables = 0;
  // Adds the flag itself, so a call with false would leave the count as it is.
  RuntimeDebugCommand command("DebugPanel", kClockwise, [&enables](bool on) { enables += on; });
  // Tap takes the time as an argument, so the test sets the pace itself without waiting. Only the
  // differences between the times matter.
  double t = 10;
  for (const std::optional<P>& tap : GetParam().taps) {
    command.Tap(tap ? PointOf(*tap) : engine::Vector2{50, 100}, 100, 200, t);
    t += GetParam().secondsApart;
  }
  EXPECT_EQ(enables, GetParam().enables);
}

// Turns the positions into optionals, so that a sequence can also hold a tap that hits no
// position.
std::vector<std::optional<P>> Clockwise() { return {kClockwise.begin(), kClockwise.end()}; }
std::vector<std::optional<P>> Then(std::vector<std::optional<P>> a, const std::vector<std::optional<P>>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, DebugGestureSequence,
    ::testing::Values(
        SequenceCase{"clockwise", Clockwise(), 0.5, 1}, SequenceCase{"justInTime", Clockwise(), 5.0 / 7, 1},
        SequenceCase{"tooSlow", Clockwise(), 0.75, 0},
        SequenceCase{
            "anticlockwise",
            {P::LeftTop, P::Left, P::LeftBottom, P::Bottom, P::RightBottom, P::Right, P::RightTop, P::Top},
            0.1,
            0},
        SequenceCase{"aMiddleTapBreaksIt", Then({P::LeftTop, P::Top, std::nullopt}, Clockwise()), 0.1, 1},
        SequenceCase{
            "aWrongCornerStartsOver",
            Then({P::LeftTop, P::Top, P::LeftTop},
                 Then({P::Top, P::RightTop, P::Right, P::RightBottom, P::Bottom, P::LeftBottom, P::Left},
                      {})),
            0.1, 1},
        SequenceCase{"sevenOnly",
                     {P::LeftTop, P::Top, P::RightTop, P::Right, P::RightBottom, P::Bottom, P::LeftBottom},
                     0.1,
                     0},
        SequenceCase{"twice", Then(Clockwise(), Clockwise()), 0.1, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the panel

class DebugPanelTest : public GameTest {
 protected:
  // Scales the points from the 100 x 200 screen to the real one and runs a frame after each tap,
  // so that the taps arrive singly and in order. The last extra frame gives the panel time to
  // react.
  void Gesture() {
    const float w = static_cast<float>(engine::Screen::width()),
                h = static_cast<float>(engine::Screen::height());
    for (P p : kClockwise) {
      const engine::Vector2 unit = PointOf(p);
      engine::Input::Tap({unit.x / 100 * w, unit.y / 200 * h});
      e().Step();
    }
    e().Step();
  }
  static bool Shown() {
    // Each pointer is checked before use, so a missing panel or canvas group reads as hidden.
    // Visible means both opaque enough and catching clicks; one of the two is not enough.
    DebugPanel* panel = DebugPanel::Instance.get();
    return panel && panel->debugPanel && panel->debugPanel->alpha() > 0.5f &&
           panel->debugPanel->blocksRaycasts;
  }
};

TEST_F(DebugPanelTest, HiddenAtFirstShownByTheGestureWithTheDeviceIdAndHiddenByClose) {
  GameManager& gm = Load(3);
  Tap(gm.tapToStart);
  Run(0.5);
  ASSERT_TRUE(DebugPanel::Instance);
  EXPECT_FALSE(Shown());
  // The fields start inactive as well, so they cannot be used before the gesture.
  EXPECT_FALSE(DebugPanel::Instance->input->gameObject().activeSelf());
  EXPECT_FALSE(DebugPanel::Instance->group->gameObject().activeSelf());
  Gesture();
  ASSERT_TRUE(Shown());
  EXPECT_TRUE(DebugPanel::Instance->runtimeDebug->enabled());
  EXPECT_FALSE(DebugPanel::Instance->id->text().empty());
  EXPECT_TRUE(DebugPanel::Instance->input->gameObject().activeSelf());
  EXPECT_FALSE(DebugPanel::Instance->group->gameObject().activeSelf());  // it has no effect
  // Closing has to turn the runtime debug part off again along with the panel, which the two
  // checks below confirm.
  Tap(DebugPanel::Instance->close);
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(DebugPanel::Instance->runtimeDebug->enabled());
}

struct LevelTextCase {
  const char* text;
  int32_t level;  // 0: ignored
};

class DebugPanelLevelOf : public ::testing::TestWithParam<LevelTextCase> {};

TEST_P(DebugPanelLevelOf, OnlyAWholeNumberOneToThirtyIsALevel) {
  EXPECT_EQ(DebugPanel::LevelOf(GetParam().text), GetParam().level) << GetParam().text;
}

// The whole text must be the number: " 5" and "5a" are refused, although common C parsers would
// read a 5 from both. 99999999999 does not fit in 32 bits and has to give 0, not a wrapped value.
INSTANTIATE_TEST_SUITE_P(Texts, DebugPanelLevelOf,
                         ::testing::Values(LevelTextCase{"1", 1}, LevelTextCase{"30", 30},
                                           LevelTextCase{"7", 7}, LevelTextCase{"0", 0},
                                           LevelTextCase{"31", 0}, LevelTextCase{"-3", 0},
                                           LevelTextCase{"", 0}, LevelTextCase{"5a", 0},
                                           LevelTextCase{" 5", 0}, LevelTextCase{"99999999999", 0}));

TEST_F(DebugPanelTest, ALevelEnteredBecomesTheStoredLevelAndTheGameFadesIntoIt) {
  GameManager& gm = Load(3);
  Tap(gm.tapToStart);
  Run(0.5);
  Gesture();
  ASSERT_TRUE(Shown());
  engine::InputField& field = *DebugPanel::Instance->input;
  field.SetText("2");
  // Setting the text does not stand for finishing the entry, so the test raises the end-of-edit
  // event itself with the text the field now holds.
  field.onEndEdit.Invoke(field.text());
  // The level changes in memory and in storage at once, before the fade ends, so the scene loaded
  // afterwards starts with the new value.
  EXPECT_EQ(GameManager::level, 2);
  EXPECT_EQ(ReadInt(kPlayerLevel), 2);
  EXPECT_TRUE(ScreenFade::isScreenFade);
  // The first manager belongs to the scene being replaced; from here on only the one returned is
  // used. Null means no reload came within the limit.
  GameManager* next = WaitForReload(5);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->levelText->text(), "LEVEL 2");
  // The panel lived through the scene change, and the new scene made no second one.
  ASSERT_TRUE(DebugPanel::Instance);
  int panels = 0;
  for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
    panels += root->GetComponent<DebugPanel>() != nullptr;
  // Zero is also accepted, since a panel kept across scenes need not be among the roots of the
  // active scene.
  EXPECT_LE(panels, 1);
}

TEST_F(DebugPanelTest, OtherTextIsIgnored) {
  GameManager& gm = Load(3);
  Tap(gm.tapToStart);
  Gesture();
  engine::InputField& field = *DebugPanel::Instance->input;
  // One past the highest level, so LevelOf gives 0 and neither the level nor the screen may
  // change.
  field.SetText("31");
  field.onEndEdit.Invoke(field.text());
  EXPECT_EQ(GameManager::level, 3);
  EXPECT_FALSE(ScreenFade::isScreenFade);
}

TEST_F(DebugPanelTest, ASecondPanelDestroysItself) {
  Load(3);
  ASSERT_TRUE(DebugPanel::Instance);
  DebugPanel* first = DebugPanel::Instance.get();
  auto prefab = engine::Resources::Load<engine::Prefab>(DebugPanel::kPath);
  ASSERT_TRUE(prefab);
  // Held by a Ref, which reads as empty once the object is destroyed, so the check at the end does
  // not touch a dead object.
  engine::Ref<engine::GameObject> copy(engine::Instantiate(*prefab));
  ASSERT_TRUE(copy);
  // The copy notices the existing panel and goes away within this frame; Instance must still point
  // to the first.
  e().Step();
  EXPECT_EQ(DebugPanel::Instance.get(), first);
  EXPECT_FALSE(copy);
}

}  // namespace
