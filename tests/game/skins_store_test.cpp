// The skins store: each card's mode follows the player's cash, a skin is
// obtained once per payment or video and only after the cash was spent, a
// skin unlocked in the collection is handed over for free, and the
// continue button leads on exactly once.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>

#include "engine/log.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "skins_fixture.h"

namespace {

using skins_fixture::SkinsTest;

// Gives the path under which the resources know the image's sprite. A missing image or sprite
// gives an empty string, so a comparison fails with a readable message instead of dereferencing
// null.
std::string SpriteOf(const engine::Image* image) {
  return image && image->sprite() ? engine::Resources::PathOf(image->sprite().get()) : "";
}

class SkinsStoreTest : public SkinsTest {};

// rv and cash are the inputs, set on the offer and on the player before the store opens; videoMode
// is the mode the card must then have.
struct ModeCase {
  const char* name;
  bool rv;
  int32_t cash;
  bool videoMode;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures, where
// it would otherwise dump the bytes of the struct.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

// SkinsTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SkinsCardModeTest : public SkinsTest, public ::testing::WithParamInterface<ModeCase> {};

// An offer priced 60 costs 120: a cash card the player cannot afford turns
// into a video card, a cash card they can afford stays one. A video offer
// keeps its video until the store refreshes.
TEST_P(SkinsCardModeTest, TheCardsModeFollowsTheCash) {
  const ModeCase& c = GetParam();
  // The cash has to be set before the store opens, because the checks below look at the mode the
  // card took on opening, with no refresh in between.
  SetCash(c.cash);
  SkinsStore& store = OpenStore({Offer("Dress", 1, c.rv, 60)});
  SkinsItem& card = Card(store, 0);
  EXPECT_EQ(card.price, 120);
  EXPECT_EQ(card.GetState(), 1);
  EXPECT_EQ(card.isRv, c.videoMode);
  EXPECT_EQ(card.rv->activeSelf(), c.videoMode);
  EXPECT_EQ(card.cash->activeSelf(), !c.videoMode);
  // Gives the pulse time to move the scale away from 1. A cash card has no pulse, so its scale
  // must still be exactly 1 after the same wait.
  Run(0.3);
  const float scale = card.button->transform().localScale().x;
  if (c.videoMode) {
    EXPECT_GT(scale, 1.0f) << "a video card pulses";
    EXPECT_EQ(SpriteOf(card.button.get()), "ui/btn_huang_s");
  } else {
    EXPECT_FLOAT_EQ(scale, 1.0f);
  }
}

// The first two cases sit on either side of the cost of 120: 119 is one short and gives a video
// card, while 120 is just enough and stays a cash card. In the third, 500 would pay easily, yet
// the offer's own video flag wins.
INSTANTIATE_TEST_SUITE_P(Cards, SkinsCardModeTest,
                         ::testing::Values(ModeCase{"CashCardShortByOne", false, 119, true},
                                           ModeCase{"CashCardAffordable", false, 120, false},
                                           ModeCase{"VideoCardAffordable", true, 500, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkinsStoreTest, BuyingForCashSpendsTwiceThePriceOnceAndRecordsTheSkin) {
  // Exactly the cost of the card, 2 * 60 = 120, so one purchase leaves 0.
  SetCash(120);
  SkinsStore& store = OpenStore({Offer("Dress", 1, false, 60)});
  SkinsItem& card = Card(store, 0);
  TapBuy(card);
  EXPECT_EQ(Cash(), 0);
  EXPECT_TRUE(card.purchased);
  EXPECT_EQ(card.GetState(), 0);
  EXPECT_TRUE(card.get->activeSelf());
  EXPECT_FALSE(card.button->gameObject().activeSelf());
  // Owns reads two stored keys, one by item and type and one by the game-wide index, and both must
  // be 1. A purchase that wrote just one of them fails here.
  EXPECT_TRUE(Owns("Dress", 1));
  ASSERT_EQ(SkinsStore::purchasedItems.size(), 1u);
  EXPECT_EQ(SkinsStore::purchasedItems[0].item, "Dress");

  // More taps (and a late refresh) neither charge nor record it again.
  SetCash(500);
  // With 500 in hand a second charge of 120 could be paid and would show as 380. The direct call
  // to Purchased goes past the button, so the card itself has to refuse the repeat.
  TapBuy(card);
  card.Purchased();
  store.IsCashEnough();
  EXPECT_EQ(Cash(), 500);
  EXPECT_EQ(SkinsStore::purchasedItems.size(), 1u);
}

TEST_F(SkinsStoreTest, CashThatIsGoneByTheTapBuysNothing) {
  SetCash(300);
  SkinsStore& store = OpenStore({Offer("Dress", 1, false, 60)});
  SkinsItem& card = Card(store, 0);
  // Guards the setup: the test is about a card still in cash mode, and a video card would not
  // reach the cash check at all.
  ASSERT_FALSE(card.isRv);
  // SetCash writes the amount without telling the store, so the card still offers itself for 120
  // while the player holds 100. The purchase must therefore check the cash at the moment of the
  // tap, not rely on the mode chosen earlier.
  SetCash(100);  // spent elsewhere since the last refresh
  TapBuy(card);
  EXPECT_FALSE(card.purchased);
  EXPECT_EQ(Cash(), 100);
  EXPECT_FALSE(Owns("Dress", 1));
  EXPECT_TRUE(SkinsStore::purchasedItems.empty());
}

TEST_F(SkinsStoreTest, BuyingTheLastObtainableCardPulsesTheContinueButton) {
  SetCash(1000);
  SkinsStore& store = OpenStore({Offer("Dress", 1, false, 60), Offer("Dress", 2, false, 60)});
  // The pop-up has to be over first: it changes the same scale as the pulse, and the later check
  // for a scale above 1 means something only if the button rested at 1 before.
  Run(3.5);
  EXPECT_FLOAT_EQ(store.next->transform().localScale().x, 1.0f) << "the continue button pops up after 3 s";
  TapBuy(Card(store, 0));
  // The second card can still be obtained, so the continue button stays at rest. After the next
  // purchase CheckItemState finds nothing left and the pulse starts.
  EXPECT_FALSE(store.isPlaying);
  TapBuy(Card(store, 1));
  EXPECT_TRUE(store.isPlaying);
  EXPECT_FALSE(store.CheckItemState());
  Run(0.4);
  EXPECT_GT(store.next->transform().localScale().x, 1.0f);
  EXPECT_EQ(Cash(), 1000 - 240);
}

TEST_F(SkinsStoreTest, ContinuingLeadsOnOnceHoweverOftenItIsTapped) {
  SkinsStore& store = OpenStore({Offer("Dress", 1, false, 60)});
  Run(3.5);
  Tap(store.next->transform());
  // The first tap has already run two frames, and the store must still exist here because its
  // button is read again. The callback counts in continued_, so a repeated call would give 2.
  Tap(store.next->transform());
  EXPECT_EQ(continued_, 1);
}

TEST_F(SkinsStoreTest, WithTwoVideoCardsTheVideoBuysTheCardItWasWatchedFor) {
  // With videos on, a tap only asks for the video; the skin comes when the reward is dispatched.
  VideosOn(true);
  SetCash(0);
  SkinsStore& store = OpenStore({Offer("Dress", 1, true, 60), Offer("Dress", 2, true, 60)});
  TapBuy(Card(store, 0));
  EXPECT_FALSE(Card(store, 0).purchased) << "nothing before the video pays";
  // The code is a constant of the class, the same for both cards, so it cannot tell which card was
  // tapped. The reward has to find its card some other way, which the next checks pin down.
  EXPECT_EQ(ReadInt(kAdType), SkinsItem::kRewardCode);
  DispatchReward();
  EXPECT_TRUE(Card(store, 0).purchased);
  EXPECT_FALSE(Card(store, 1).purchased);
  // A second reward report for the same video grants nothing more.
  DispatchReward();
  EXPECT_FALSE(Card(store, 1).purchased);
  EXPECT_EQ(SkinsStore::purchasedItems.size(), 1u);
}

TEST_F(SkinsStoreTest, WithVideosOffAVideoCardIsObtainedAtOnce) {
  // With the setting at 0 the tap itself grants the skin: no reward is dispatched in this test,
  // and the cash stays at 0.
  VideosOn(false);
  SetCash(0);
  SkinsStore& store = OpenStore({Offer("Dress", 1, true, 60)});
  TapBuy(Card(store, 0));
  EXPECT_TRUE(Card(store, 0).purchased);
  EXPECT_TRUE(Owns("Dress", 1));
  EXPECT_EQ(Cash(), 0);
}

TEST_F(SkinsStoreTest, AVideoThatPaysAfterTheStoreClosedStillRecordsTheSkinOnce) {
  VideosOn(true);
  SetCash(0);
  SkinsStore& store = OpenStore({Offer("Dress", 1, true, 60)});
  TapBuy(Card(store, 0));
  // The step lets the destruction take effect before the reward arrives. From here on store and
  // its card must not be touched, so the checks use the stored keys and the static purchasedItems,
  // which outlive the store.
  engine::Destroy(&store.gameObject());
  e().Step();
  DispatchReward();
  EXPECT_TRUE(Owns("Dress", 1));
  EXPECT_EQ(SkinsStore::purchasedItems.size(), 1u);
}

TEST_F(SkinsStoreTest, ASkinUnlockedInTheCollectionIsHandedOverAtOnce) {
  SetCash(1000);
  // Unlock counts slots from 0 while the game-wide index starts one higher, so a skin with index 2
  // is slot 1. It must run before the store opens, since the card is handed over on opening.
  AchievementPanel::Unlock(IndexOf("Dress", 2) - 1);
  SkinsStore& store = OpenStore({Offer("Dress", 2, false, 60)});
  SkinsItem& card = Card(store, 0);
  EXPECT_TRUE(card.purchased);
  EXPECT_EQ(card.GetState(), 0);
  EXPECT_TRUE(card.get->activeSelf());
  EXPECT_TRUE(Owns("Dress", 2));
  ASSERT_EQ(SkinsStore::purchasedItems.size(), 1u) << "applied to the next level";
  TapBuy(card);
  EXPECT_EQ(Cash(), 1000) << "nothing is charged for it";
  EXPECT_EQ(SkinsStore::purchasedItems.size(), 1u);
  // Nothing is left to obtain: the continue button shows at once.
  EXPECT_TRUE(store.isPlaying);
}

// line is a piece of the log message that opening the offer must write exactly once.
struct BadOfferCase {
  const char* name;
  ItemsStoreTemplate offer;
  const char* line;
};
void PrintTo(const BadOfferCase& c, std::ostream* os) { *os << c.name; }

class SkinsBadOfferTest : public SkinsTest, public ::testing::WithParamInterface<BadOfferCase> {};

TEST_P(SkinsBadOfferTest, LeavesABlankInertCard) {
  const BadOfferCase& c = GetParam();
  // More than enough for a card of 120, so a refusal cannot come from a lack of cash.
  SetCash(1000);
  // The capture must exist before the store opens, because the bad offer is reported while its
  // card is set up.
  engine::LogCapture log;
  SkinsStore& store = OpenStore({c.offer});
  SkinsItem& card = Card(store, 0);
  EXPECT_EQ(log.Count(c.line), 1);
  TapBuy(card);
  store.IsCashEnough();
  EXPECT_FALSE(card.purchased);
  // State 0 is also what an obtained card reports, so the store does not wait for this one;
  // purchased staying false is what tells the two apart.
  EXPECT_EQ(card.GetState(), 0);
  EXPECT_EQ(Cash(), 1000);
  EXPECT_TRUE(SkinsStore::purchasedItems.empty());
  EXPECT_TRUE(store.isPlaying) << "a blank card does not hold the player";
}

// Type 99 has no row in the skin table. The negative price is reported as the offer gives it, -60,
// not doubled to -120.
INSTANTIATE_TEST_SUITE_P(
    Offers, SkinsBadOfferTest,
    ::testing::Values(BadOfferCase{"NoSkinRow", SkinsTest::Offer("Dress", 99, false, 60), "Check Skin Data!"},
                      BadOfferCase{"NegativePrice", SkinsTest::Offer("Dress", 1, false, -60),
                                   "has the price -60"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every offer of the game's table opens as a card with its picture, and its
// skin's name fits the card.
TEST_F(SkinsStoreTest, EveryOfferOfTheTableFitsItsCard) {
  int offers = 0;
  for (int level = 1; level <= 30; ++level) {
    for (int slot = 1; slot <= 3; ++slot) {
      // Keys look like "level7_2". Missing rows are skipped, so the count at the end keeps the
      // test from passing on an empty table.
      auto row = ItemsStoreTemplateData::Instance()->Tem("level" + std::to_string(level) + "_" +
                                                         std::to_string(slot));
      if (!row) continue;
      ++offers;
      SCOPED_TRACE(row->key);
      engine::LogCapture log;
      // Only one store can be open at a time, so each round starts from cleared statics and ends
      // by destroying its store and stepping a frame.
      SkinsStore::ResetStatics();
      SkinsStore& store = OpenStore({*row});
      SkinsItem& card = Card(store, 0);
      EXPECT_EQ(log.Count("Check Skin Data!"), 0);
      ASSERT_TRUE(card.icon->sprite()) << "no picture";
      const engine::TextLayout layout = card.skinName->Layout();
      // The bounds start inside out so that the first visible glyph sets them. Spaces are left out
      // because they have a box but no ink.
      float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
      for (const engine::TextGlyph& g : layout.glyphs) {
        if (g.codePoint == ' ') continue;
        x0 = std::min(x0, g.box.x), y0 = std::min(y0, g.box.y);
        x1 = std::max(x1, g.box.x + g.box.width), y1 = std::max(y1, g.box.y + g.box.height);
      }
      // The rectangle is in the text's local space, as the glyph boxes are, so the two compare
      // directly, with one unit of tolerance.
      const engine::Rect box = static_cast<engine::RectTransform&>(card.skinName->transform()).rect();
      EXPECT_GE(x0, box.x - 1) << card.skinName->text();
      EXPECT_LE(x1, box.x + box.width + 1) << card.skinName->text();
      EXPECT_GE(y0, box.y - 1) << card.skinName->text();
      EXPECT_LE(y1, box.y + box.height + 1) << card.skinName->text();
      engine::Destroy(&store.gameObject());
      e().Step();
    }
  }
  EXPECT_GE(offers, 30);
}

// Every picture the store, its cards and the collection name is drawn into
// the content (a missing one would load as nothing and leave a hole).
TEST_F(SkinsStoreTest, EverySpriteTheLayoutsNameIsInTheContent) {
  // Captures the name between the quotes and expects exactly one space after the colon. If the
  // layouts were written differently nothing would match, which the count of names per file
  // catches.
  const std::regex sprite("\"sprite\": \"([^\"]+)\"");
  for (const char* file :
       {"prefabs/skinsstore.prefab", "prefabs/skinsitem.prefab", "prefabs/setting/achievement.prefab"}) {
    // The layout text is read straight from the build's assets, while the sprites are loaded
    // through the engine from the test's content root.
    std::ifstream in(success_fixture::BuildAssets() / file);
    ASSERT_TRUE(in) << file;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int named = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), sprite); it != std::sregex_iterator();
         ++it) {
      ++named;
      EXPECT_TRUE(engine::Resources::Load<engine::Sprite>((*it)[1].str())) << file << ": " << (*it)[1];
    }
    EXPECT_GT(named, 0) << file;
  }
  for (const char* path : {"UI/btn_hui_s", "UI/btn_huang_s", "UI/btn_lv_s", "UI/wupin_bg"})
    EXPECT_TRUE(engine::Resources::Load<engine::Sprite>(path)) << path;
}

TEST_F(SkinsStoreTest, OnlyOneStoreOpensAtATime) {
  SkinsStore& store = OpenStore({Offer("Dress", 1, false, 60)});
  // Show is called directly, as OpenStore would just return the existing instance. The canvas's
  // children are counted after a frame, so a second store would be seen even if Instance still
  // pointed to the first.
  SkinsStore::Show(ui_, {Offer("Dress", 2, false, 60)}, [] {});
  e().Step();
  int stores = 0;
  for (int i = 0; i < ui_->childCount(); ++i)
    if (ui_->GetChild(i)->gameObject().GetComponent<SkinsStore>()) ++stores;
  EXPECT_EQ(stores, 1);
  EXPECT_EQ(SkinsStore::Instance.get(), &store);
}

// The success screen of a level with offers hands over to the store, whose
// continue button closes the level and fades into the next one.
TEST_F(SkinsStoreTest, TheSuccessScreenOpensTheStoreWithTheLevelsOffers) {
  // Marks the free multiplied reward as already taken before the screen opens.
  WriteInt(kFirstGetMultiple, 1);
  Success& s = Open(0.5f, 1);
  Run(kGetShown);
  Tap(s.getCash->transform());
  // Covers the count-up of the cash and the pause before the offers are looked at.
  Run(1.5);
  SkinsStore* store = SkinsStore::Instance.get();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->items.size(), 3u);
  EXPECT_FALSE(Success::Instance) << "the success screen hands over";
  EXPECT_FALSE(ScreenFade::isScreenFade);
  Run(3.5);
  Tap(store->next->transform());
  // The fixture starts with level 4 and tempLevel 5, so they are equal only once the level has
  // been closed.
  EXPECT_EQ(GameManager::level, gm_->tempLevel) << "the level is closed";
  EXPECT_TRUE(ScreenFade::isScreenFade);
  ASSERT_TRUE(e().RunUntil([] { return SceneIs("GameScene"); }, 120));
}

class SkinsStoreMissingTest : public SkinsTest {
 protected:
  // An empty optional removes the prefab from this test's temporary content root; the build's own
  // file stays.
  SkinsStoreMissingTest() : SkinsTest({{"prefabs/skinsstore.prefab", std::nullopt}}) {}
};

TEST_F(SkinsStoreMissingTest, WithoutItsLayoutTheGameGoesOn) {
  engine::LogCapture log;
  int went = 0;
  // OpenStore would throw here because no instance appears. No frame is stepped before the check,
  // so the callback must run inside Show itself.
  SkinsStore::Show(ui_, {Offer("Dress", 1, false, 60)}, [&went] { ++went; });
  EXPECT_EQ(went, 1);
  EXPECT_FALSE(SkinsStore::Instance);
  EXPECT_GE(log.Count("Prefabs/skinsStore"), 1);
}

}  // namespace
