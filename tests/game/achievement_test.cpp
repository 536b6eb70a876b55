// The skin collection: each locked slot offers its printed price while the
// player can pay it and a video otherwise, every unlock charges once and only
// after the cash was spent, a video unlocks the slot it was watched for, and
// the panel is reached from the HUD button and closed by its home button.
#include "game/achievement.h"

#include <gtest/gtest.h>

#include <cctype>

#include "core/item_type.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "platform/ads/ad_keys.h"
#include "skins_fixture.h"

namespace {

using engine::PlayerPrefs::SetInt;
using skins_fixture::SkinsTest;

// Icon paths are compared in lower case, since the resource path read back for a sprite is
// expected that way whatever case the skin table uses.
std::string Lower(std::string s) {
  // The cast to unsigned char comes first because tolower is undefined for negative values other
  // than EOF, which a plain char can hold.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Looks at the panel through its built layout: Part resolves a named child of a slot, and Shows,
// ShowsOwned and TapPart build on it. Unlocked reads storage instead, so a test can check the
// screen and the save separately. Slots count from 0 here, while the stored skin keys count from
// 1.
class AchievementTest : public SkinsTest {
 protected:
  // Gives null when the slot list is absent, the slot lies past its end or the child is missing.
  // The name may also be a path below the slot, such as "clock/Text".
  engine::GameObject* Part(AchievementPanel& panel, int slot, const char* name) {
    engine::Transform* content = panel.transform().Find(AchievementPanel::kSlotsPath);
    if (!content || slot >= content->childCount()) return nullptr;
    engine::Transform* t = content->GetChild(slot)->Find(name);
    return t ? &t->gameObject() : nullptr;
  }
  // Uses activeInHierarchy, so a part under an inactive parent counts as hidden. A missing part
  // reads as hidden too.
  bool Shows(AchievementPanel& panel, int slot, const char* name) {
    engine::GameObject* go = Part(panel, slot, name);
    return go && go->activeInHierarchy();
  }
  // An owned slot needs both of its own parts on and the three locked ones off, so a half-switched
  // slot does not pass.
  bool ShowsOwned(AchievementPanel& panel, int slot) {
    return Shows(panel, slot, "bgactive") && Shows(panel, slot, "unclock") && !Shows(panel, slot, "bg") &&
           !Shows(panel, slot, "clock") && !Shows(panel, slot, "rvclock");
  }
  // The first slot of the first three rows (those in view) printing `price`.
  int SlotPriced(AchievementPanel& panel, int32_t price, int after = -1) {
    // The search starts behind `after`, so handing in an earlier hit finds the next slot of the
    // same price; the default -1 starts at slot 0. A slot whose price is empty never compares
    // equal to a number.
    for (int k = after + 1; k < 9; ++k)
      if (panel.PriceOf(k) == price) return k;
    // Throwing fails the test here instead of passing an invalid index on to the taps that follow.
    throw std::runtime_error("no slot in view priced " + std::to_string(price));
  }
  // A tap at the centre of a UI object's rectangle.
  void TapCentre(const engine::Transform& t) {
    engine::Vector3 corners[4];
    static_cast<const engine::RectTransform&>(t).GetWorldCorners(corners);
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre wherever the pivot
    // sits.
    const engine::Vector3 c = (corners[0] + corners[2]) * 0.5f;
    engine::Input::InjectPointerDown({c.x, c.y});
    // The frame between press and release lets the press be handled before the release arrives.
    e().Step();
    engine::Input::InjectPointerUp({c.x, c.y});
    e().Step();
  }
  // Throws for a missing part, so no test passes by tapping nothing. It does not ask whether the
  // part is visible, which lets a test tap the hidden cash button of an owned slot.
  void TapPart(AchievementPanel& panel, int slot, const char* name) {
    engine::GameObject* go = Part(panel, slot, name);
    if (!go) throw std::runtime_error(std::string("slot without ") + name);
    Tap(go->transform());
  }
  // Both marks must be 1. Slot 4, for example, reads the keys of index 5; a skin with only the
  // owned mark does not count as unlocked here.
  static bool Unlocked(int slot) {
    return ReadInt(kSkinIndexOwned.For(slot + 1)) == 1 && ReadInt(kSkinIndexUnlocked.For(slot + 1)) == 1;
  }
};

TEST_F(AchievementTest, EverySlotPrintsAPriceAndShowsTheSkinOfItsIndex) {
  AchievementPanel& panel = OpenPanel();
  for (int k = 0; k < AchievementPanel::kSlotCount; ++k) {
    SCOPED_TRACE("slot " + std::to_string(k));
    EXPECT_TRUE(panel.PriceOf(k).has_value());
    std::string icon;
    // The expected icon is found by trying every type name with the suffixes _1 to _9 and keeping
    // the row whose index is the slot number plus one. Names without a row are passed over.
    for (int32_t kind = 0; kind < kItemTypeCount; ++kind)
      for (int32_t n = 1; n <= 9; ++n)
        if (auto r = SkinItemTemplateData::Instance()->Tem(
                std::string(ToString(static_cast<ItemType>(kind))) + "_" + std::to_string(n));
            r && r->index == k + 1)
          icon = r->iconPath;
    // Ends the test at once, because an empty path would make the comparison below meaningless.
    ASSERT_FALSE(icon.empty()) << "no skin of index " << k + 1;
    engine::GameObject* image = Part(panel, k, "Icon");
    ASSERT_NE(image, nullptr);
    const engine::Image* img = image->GetComponent<engine::Image>();
    ASSERT_TRUE(img && img->sprite());
    EXPECT_EQ(engine::Resources::PathOf(img->sprite().get()), Lower(icon));
  }
}

// 500 cash and a slot priced 300: the cash button; unlocking it leaves 200,
// after which another slot priced 300 offers its video.
TEST_F(AchievementTest, UnlockingForCashChargesThePriceAndRebuildsThePanel) {
  SetCash(500);
  AchievementPanel& panel = OpenPanel();
  const int first = SlotPriced(panel, 300);
  const int second = SlotPriced(panel, 300, first);
  EXPECT_TRUE(Shows(panel, first, "clock"));
  EXPECT_FALSE(Shows(panel, first, "rvclock"));
  TapPart(panel, first, "clock");
  EXPECT_EQ(Cash(), 200);
  EXPECT_TRUE(Unlocked(first));
  EXPECT_TRUE(ShowsOwned(panel, first));
  EXPECT_TRUE(Shows(panel, second, "rvclock"));
  EXPECT_FALSE(Shows(panel, second, "clock"));
  // The owned slot takes no more clicks.
  TapPart(panel, first, "clock");
  EXPECT_EQ(Cash(), 200);
}

TEST_F(AchievementTest, TwoUnlocksInARowChargeEachPriceOnce) {
  // Enough to pay both prices three times over (3 x 600 = 1800), so a handler registered twice
  // would show as a balance below 1400 instead of being refused for lack of cash.
  SetCash(2000);
  AchievementPanel& panel = OpenPanel();
  const int a = SlotPriced(panel, 200);
  const int b = SlotPriced(panel, 400);
  // Rebuilding again and again leaves one handler per button.
  panel.InitUI();
  panel.InitUI();
  TapPart(panel, a, "clock");
  TapPart(panel, b, "clock");
  EXPECT_EQ(Cash(), 2000 - 200 - 400);
  EXPECT_TRUE(Unlocked(a));
  EXPECT_TRUE(Unlocked(b));
}

TEST_F(AchievementTest, CashGoneSinceTheBuildUnlocksNothingAndOffersTheVideo) {
  SetCash(1000);
  AchievementPanel& panel = OpenPanel();
  const int slot = SlotPriced(panel, 400);
  ASSERT_TRUE(Shows(panel, slot, "clock"));
  SetCash(100);  // spent elsewhere since the panel was built
  // The button still stands from the build at 1000 cash. The tap has to check the balance of that
  // moment, 100 against a price of 400, and then redraw the slot.
  TapPart(panel, slot, "clock");
  EXPECT_EQ(Cash(), 100);
  EXPECT_FALSE(Unlocked(slot));
  EXPECT_TRUE(Shows(panel, slot, "rvclock"));
}

TEST_F(AchievementTest, AVideoUnlocksTheSlotItWasWatchedForOnce) {
  VideosOn(true);
  // With no cash each priced slot offers its video, so any slot can be used below.
  SetCash(0);
  AchievementPanel& panel = OpenPanel();
  ASSERT_TRUE(Shows(panel, 4, "rvclock"));
  TapPart(panel, 4, "rvclock");
  // The tap only stores which slot is waiting and which kind of reward is due. The payout later
  // finds its slot from these two values.
  EXPECT_EQ(ReadInt(kChangeRvIndex), 4);
  EXPECT_EQ(ReadInt(kAdType), AchievementPanel::kRewardCode);
  EXPECT_FALSE(Unlocked(4)) << "nothing before the video pays";
  DispatchReward();
  EXPECT_TRUE(Unlocked(4));
  EXPECT_TRUE(ShowsOwned(panel, 4));
  EXPECT_EQ(ReadInt(kCuntDown), 1);
  // A second report of the same reward unlocks nothing more.
  TapPart(panel, 5, "rvclock");
  // Slot 5 was tapped last, but the stored index now says 6. The reward must follow the stored
  // value, so 6 unlocks and 5 stays locked.
  WriteInt(kChangeRvIndex, 6);
  WriteInt(kAdType, AchievementPanel::kRewardCode);
  DispatchReward();
  DispatchReward();
  EXPECT_TRUE(Unlocked(6));
  EXPECT_FALSE(Unlocked(5));
  int owned = 0;
  for (int k = 0; k < AchievementPanel::kSlotCount; ++k) owned += Unlocked(k);
  // Slots 4 and 6 only; the repeated dispatch added nothing.
  EXPECT_EQ(owned, 2);
}

TEST_F(AchievementTest, AVideoThatPaysAfterThePanelClosedStillUnlocksItsSlot) {
  VideosOn(true);
  SetCash(0);
  AchievementPanel& panel = OpenPanel();
  TapPart(panel, 2, "rvclock");
  panel.closeDestroy();
  e().Step();
  // Makes sure the reward below arrives with no panel alive, so the unlock can rest only on what
  // was stored at the tap.
  ASSERT_FALSE(AchievementPanel::Instance);
  DispatchReward();
  EXPECT_TRUE(Unlocked(2));
}

TEST_F(AchievementTest, WithVideosOffTheVideoButtonUnlocksAtOnce) {
  VideosOn(false);
  SetCash(0);
  AchievementPanel& panel = OpenPanel();
  // No reward is dispatched in this test: the tap alone must unlock the slot, and the balance of 0
  // stays untouched.
  TapPart(panel, 1, "rvclock");
  EXPECT_TRUE(Unlocked(1));
  EXPECT_TRUE(ShowsOwned(panel, 1));
  EXPECT_EQ(Cash(), 0);
}

TEST_F(AchievementTest, ASkinBoughtInTheStoreShowsAsOwnedWithoutTheCollectionMark) {
  // Index 3 belongs to slot 2. Only the owned mark is written, and before the panel opens, as the
  // slots are drawn from storage at the build.
  WriteInt(kSkinIndexOwned.For(3), 1);
  AchievementPanel& panel = OpenPanel();
  EXPECT_TRUE(ShowsOwned(panel, 2));
  EXPECT_EQ(ReadInt(kSkinIndexUnlocked.For(3)), 0);
  // Guards the shift by one: a panel reading the key of the bare slot number would show slot 3 as
  // owned.
  EXPECT_FALSE(ShowsOwned(panel, 3));
}

TEST_F(AchievementTest, ASlotWithoutAPriceOffersNothing) {
  // Plenty of cash, so slot 0 can lose its cash button only through its unreadable price.
  SetCash(5000);
  AchievementPanel& panel = OpenPanel();
  engine::GameObject* label = Part(panel, 0, "clock/Text");
  ASSERT_NE(label, nullptr);
  // The label holds two capital letters O instead of zeros, so it is not a number. InitUI reads
  // the label again and must then offer neither button.
  label->GetComponent<engine::Text>()->SetText("2OO");
  engine::LogCapture log;
  panel.InitUI();
  EXPECT_EQ(log.Count("prints no price"), 1);
  EXPECT_FALSE(Shows(panel, 0, "clock"));
  EXPECT_FALSE(Shows(panel, 0, "rvclock"));
  EXPECT_TRUE(Shows(panel, 1, "clock")) << "the other slots go on";
}

TEST_F(AchievementTest, APendingSlotOutsideTheCollectionReadsAsTheFirst) {
  // Writes the raw key with an index past the last slot. PendingSlot must fall back to 0 and log
  // once rather than hand out an index no slot has.
  SetInt(kChangeRvIndex.key, 99);
  engine::LogCapture log;
  EXPECT_EQ(AchievementPanel::PendingSlot(), 0);
  EXPECT_EQ(log.Count("changeRvIndex"), 1);
}

TEST_F(AchievementTest, TheHudButtonOpensThePanelOnceAndHomeClosesIt) {
  engine::GameObject& button = engine::GameObject::CreateWith<engine::RectTransform>("Achievement", ui_);
  static_cast<engine::RectTransform&>(button.transform()).SetSizeDelta({120, 120});
  static_cast<engine::RectTransform&>(button.transform()).SetAnchoredPosition({90, 500});
  button.AddComponent<engine::Image>();
  button.AddComponent<Achievement>();
  e().Step();
  Tap(button.transform());
  e().Step();
  AchievementPanel* panel = AchievementPanel::Instance.get();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->transform().parent(), ui_);
  // Asks for a second panel while the first is open. Counting the panels directly under the UI
  // root then shows that no other was added.
  AchievementPanel::Show(ui_);
  e().Step();
  int panels = 0;
  for (int i = 0; i < ui_->childCount(); ++i)
    if (ui_->GetChild(i)->gameObject().GetComponent<AchievementPanel>()) ++panels;
  EXPECT_EQ(panels, 1);
  engine::Transform* home = panel->transform().Find(AchievementPanel::kHomePath);
  ASSERT_NE(home, nullptr);
  TapCentre(*home);
  e().Step();
  EXPECT_FALSE(AchievementPanel::Instance);
}

// Hands the fixture an empty entry for the panel's prefab, so the layout cannot be loaded and Show
// has to cope without it.
class AchievementMissingTest : public SkinsTest {
 protected:
  AchievementMissingTest() : SkinsTest({{"prefabs/setting/achievement.prefab", std::nullopt}}) {}
};

TEST_F(AchievementMissingTest, WithoutItsLayoutNothingOpens) {
  engine::LogCapture log;
  AchievementPanel::Show(ui_);
  e().Step();
  EXPECT_FALSE(AchievementPanel::Instance);
  EXPECT_GE(log.Count("Prefabs/Setting/Achievement"), 1);
}

}  // namespace
