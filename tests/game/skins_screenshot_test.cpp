// Headless screenshots (EGL) of the skins store and the skin collection: the
// popup sits where its layout puts it over the dimmed game, each card and
// slot shows its skin picture inside its frame, and the texts (title, skin
// names, prices) are drawn inside the rectangles their layout gives them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/application.h"
#include "engine/render/headless_context.h"
#include "engine/render/passes.h"
#include "engine/render/renderer.h"
#include "engine/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "skins_fixture.h"

namespace {

using engine::Color32;
using skins_fixture::SkinsTest;

class SkinsScreenshotTest : public SkinsTest {
 protected:
  void SetUp() override {
    W = engine::Screen::width();
    H = engine::Screen::height();
    context = engine::render::HeadlessContext::Create(W, H);
    if (!context) GTEST_SKIP() << "EGL surfaceless GLES 3 is unavailable here";
    renderer = engine::render::Renderer::Create();
    ASSERT_TRUE(renderer);
    renderer->SetDefaultFramebuffer(context->framebuffer());
    engine::render::AddDefaultPasses(*renderer);
  }
  void TearDown() override {
    renderer.reset();
    context.reset();
  }

  std::shared_ptr<engine::Texture2D> Shot(const std::string& name) {
    renderer->RenderFrame(W, H);
    auto shot = renderer->ReadPixels(W, H);
    if (const char* dir = std::getenv("TN_SHOT_DIR"); dir && shot) {
      const std::vector<uint8_t> png = shot->EncodeToPNG();
      std::ofstream(std::string(dir) + "/" + name + ".png", std::ios::binary)
          .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    return shot;
  }

  static bool Near(Color32 a, Color32 b, int t) {
    return std::abs(a.r - b.r) <= t && std::abs(a.g - b.g) <= t && std::abs(a.b - b.b) <= t;
  }
  static Color32 ToColor32(engine::Color c) {
    auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b), 255};
  }
  // Screen rectangle of a UI object (overlay canvas: world units are pixels).
  static engine::Rect ScreenRect(const engine::Transform& t) {
    auto* rt = dynamic_cast<const engine::RectTransform*>(&t);
    engine::Vector3 corners[4];
    rt->GetWorldCorners(corners);
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
  }
  template <class Test>
  int Count(const engine::Texture2D& shot, engine::Rect r, Test test) const {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
        if (x >= 0 && y >= 0 && x < W && y < H && test(shot.GetPixel32(x, y))) ++n;
    return n;
  }
  // The text's glyphs are drawn in its colour inside the rectangle its
  // layout gives them, and the glyphs stay inside the object's rectangle.
  void ExpectReadable(const engine::Texture2D& shot, const engine::Transform& t) {
    const engine::Text* text = t.gameObject().GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr) << t.gameObject().name();
    const engine::TextLayout layout = text->Layout();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const engine::TextGlyph& g : layout.glyphs) {
      if (g.codePoint == ' ') continue;
      x0 = std::min(x0, g.box.x), y0 = std::min(y0, g.box.y);
      x1 = std::max(x1, g.box.x + g.box.width), y1 = std::max(y1, g.box.y + g.box.height);
    }
    ASSERT_LT(x0, x1) << "\"" << text->text() << "\" lays out no glyphs";
    const engine::Vector3 lo = t.TransformPoint({x0, y0, 0});
    const engine::Vector3 hi = t.TransformPoint({x1, y1, 0});
    const engine::Rect glyphs{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    const Color32 ink = ToColor32(text->color());
    const int drawn = Count(shot, glyphs, [ink](Color32 c) { return Near(c, ink, 40); });
    EXPECT_GT(drawn, glyphs.width * glyphs.height * 0.05f) << "\"" << text->text() << "\" is not drawn";
    const engine::Rect box = ScreenRect(t);
    EXPECT_GE(glyphs.x, box.x - 2) << text->text();
    EXPECT_LE(glyphs.x + glyphs.width, box.x + box.width + 2) << text->text();
  }
  // The picture of an image is drawn: inside its rectangle most pixels
  // differ from the colour behind it, sampled just outside.
  void ExpectPicture(const engine::Texture2D& shot, const engine::Transform& t, Color32 behind) {
    const engine::Rect r = ScreenRect(t);
    const engine::Rect inner{r.x + r.width * 0.25f, r.y + r.height * 0.25f, r.width * 0.5f, r.height * 0.5f};
    const int differs = Count(shot, inner, [behind](Color32 c) { return !Near(c, behind, 12); });
    EXPECT_GT(differs, inner.width * inner.height * 0.3f) << t.gameObject().name() << " shows no picture";
  }
  bool Inside(engine::Rect inner, engine::Rect outer) const {
    return inner.x >= outer.x - 1 && inner.y >= outer.y - 1 &&
           inner.x + inner.width <= outer.x + outer.width + 1 &&
           inner.y + inner.height <= outer.y + outer.height + 1;
  }

  int W = 0, H = 0;
  std::unique_ptr<engine::render::HeadlessContext> context;
  std::unique_ptr<engine::render::Renderer> renderer;
};

TEST_F(SkinsScreenshotTest, TheStoreShowsItsCardsPricesAndContinueButton) {
  // 300 cash: the first offer (240) is sold for cash, the other two by video.
  SetCash(300);
  SkinsStore& store = OpenStore(
      {Offer("Shirt", 1, false, 120), Offer("Pillow", 1, true, 150), Offer("Shoes", 1, false, 180)});
  Run(3.5);  // the continue button has popped up
  auto shot = Shot("skins_store");
  ASSERT_TRUE(shot);

  // Centred on the screen, over the dimmed game.
  const engine::Rect popup = ScreenRect(*store.popup);
  EXPECT_NEAR(popup.x + popup.width / 2, W / 2.0f, 2);
  EXPECT_TRUE(Inside(popup, {0, 0, static_cast<float>(W), static_cast<float>(H)}));
  const Color32 corner = shot->GetPixel32(4, 4);
  EXPECT_LT(corner.r + corner.g + corner.b, 3 * 140) << "the backdrop dims the game";

  ASSERT_EQ(store.items.size(), 3u);
  for (const auto& card : store.items) {
    SCOPED_TRACE(card->temp.item);
    EXPECT_TRUE(Inside(ScreenRect(card->transform()), popup)) << "the card lies in the popup";
    const engine::Rect frame = ScreenRect(card->frame->transform());
    const Color32 behind = shot->GetPixel32(static_cast<int>(frame.x + frame.width / 2),
                                            static_cast<int>(frame.y + frame.height * 0.08f));
    ExpectPicture(*shot, card->icon->transform(), behind);
    ExpectReadable(*shot, card->skinName->transform());
  }
  ExpectReadable(*shot, store.items[0]->priceText->transform());
  EXPECT_EQ(store.items[0]->priceText->text(), "240");
  // The video badge shows on the two video cards, the price badge does not.
  EXPECT_TRUE(store.items[1]->rv->activeInHierarchy());
  EXPECT_FALSE(store.items[1]->cash->activeInHierarchy());
  // The continue button and its label are drawn in the popup.
  EXPECT_TRUE(Inside(ScreenRect(store.next->transform()), popup));
  ExpectReadable(*shot, *store.next->transform().Find("Text"));
  ExpectReadable(*shot, *store.popup->Find("Ribbon/Title"));
}

TEST_F(SkinsScreenshotTest, TheCollectionShowsItsSlotsWithPicturesAndPrices) {
  SetCash(450);
  WriteInt(kSkinIndexOwned.For(2), 1);
  AchievementPanel& panel = OpenPanel();
  auto shot = Shot("collection");
  ASSERT_TRUE(shot);

  engine::Transform* popup = panel.transform().Find("Popup");
  ASSERT_NE(popup, nullptr);
  const engine::Rect box = ScreenRect(*popup);
  EXPECT_NEAR(box.x + box.width / 2, W / 2.0f, 2);
  EXPECT_TRUE(Inside(box, {0, 0, static_cast<float>(W), static_cast<float>(H)}));
  ExpectReadable(*shot, *popup->Find("Ribbon/Title"));

  engine::Transform* content = panel.transform().Find(AchievementPanel::kSlotsPath);
  ASSERT_NE(content, nullptr);
  ASSERT_EQ(content->childCount(), AchievementPanel::kSlotCount);
  const engine::Rect view = ScreenRect(*panel.transform().Find("Popup/ScrollView"));
  // The first three rows are in view: picture, name and (locked) price.
  for (int k = 0; k < 9; ++k) {
    SCOPED_TRACE("slot " + std::to_string(k));
    engine::Transform* slot = content->GetChild(k);
    EXPECT_TRUE(Inside(ScreenRect(*slot), view));
    const engine::Rect r = ScreenRect(*slot);
    const Color32 behind =
        shot->GetPixel32(static_cast<int>(r.x + r.width / 2), static_cast<int>(r.y + r.height * 0.06f));
    ExpectPicture(*shot, *slot->Find("Icon"), behind);
    ExpectReadable(*shot, *slot->Find("Name"));
    if (k == 1) {
      EXPECT_TRUE(slot->Find("unclock")->gameObject().activeInHierarchy()) << "owned";
      continue;
    }
    const auto price = panel.PriceOf(k);
    ASSERT_TRUE(price);
    const char* button = *price <= 450 ? "clock" : "rvclock";
    ASSERT_TRUE(slot->Find(button)->gameObject().activeInHierarchy()) << button;
    ExpectReadable(*shot, *slot->Find(std::string(button) + "/Text"));
  }
  // The fourth row starts below the view and is clipped by it.
  const engine::Rect below = ScreenRect(*content->GetChild(12));
  EXPECT_LT(below.y, view.y);
  // The home button is drawn at the popup's top right.
  const engine::Rect home = ScreenRect(*popup->Find("home"));
  EXPECT_GT(home.x, box.x + box.width / 2);
  EXPECT_GT(Count(*shot, home, [](Color32 c) { return c.r > 200 && c.g < 170 && c.b < 160; }),
            home.width * home.height * 0.2f)
      << "the coral home button";
}

}  // namespace
