// Headless screenshots of the four consent pages (EGL): the card sits on the
// pink backdrop, each page's title and body are drawn in ink inside the
// rectangles the layout gives their glyphs, the buttons show their colours,
// and the switches draw their state.
#include <cstdlib>
#include <fstream>

#include "consent_fixture.h"
#include "engine/render/headless_context.h"
#include "engine/render/passes.h"
#include "engine/render/renderer.h"
#include "engine/texture.h"
#include "engine/ui/text.h"
#include "platform/consent/switch_button.h"

namespace consent_test {
namespace {

using engine::Color32;

class ConsentScreenshotTest : public ConsentTest {
 protected:
  static constexpr int W = 540, H = 1080;

  void SetUp() override {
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

  static bool Ink(Color32 c) { return c.r < 150 && c.g < 120 && c.b < 110; }
  static bool Pink(Color32 c) { return c.r > 200 && c.g < 140 && c.b > 100 && c.b < 180; }
  static bool Green(Color32 c) { return c.g > 150 && c.g > c.r + 40 && c.g > c.b + 40; }
  static bool Near(Color32 a, Color32 b, int t = 8) {
    return std::abs(a.r - b.r) <= t && std::abs(a.g - b.g) <= t && std::abs(a.b - b.b) <= t;
  }
  // Pixels inside `r` (screen pixels) that `test` accepts.
  static int Count(const engine::Texture2D& shot, engine::Rect r, bool (*test)(Color32)) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
        if (x >= 0 && y >= 0 && x < W && y < H && test(shot.GetPixel32(x, y))) ++n;
    return n;
  }
  // The screen rectangle holding a text's glyphs, as its layout puts them.
  static engine::Rect GlyphRect(const engine::GameObject& go) {
    const engine::Text* text = go.GetComponent<engine::Text>();
    const engine::TextLayout layout = text->Layout();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const engine::TextGlyph& g : layout.glyphs) {
      if (g.codePoint == ' ' || g.codePoint == 0xA0) continue;
      x0 = std::min(x0, g.box.x), y0 = std::min(y0, g.box.y);
      x1 = std::max(x1, g.box.x + g.box.width), y1 = std::max(y1, g.box.y + g.box.height);
    }
    const engine::Vector3 lo = go.transform().TransformPoint({x0, y0, 0});
    const engine::Vector3 hi = go.transform().TransformPoint({x1, y1, 0});
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
  // The text is drawn: ink inside its glyph rectangle, and none in a band
  // of the card just below the object's own rectangle.
  void ExpectReadable(const engine::Texture2D& shot, const std::string& path, bool (*drawn)(Color32) = &Ink) {
    engine::GameObject* go = Ui(path);
    ASSERT_NE(go, nullptr) << path;
    const engine::Rect glyphs = GlyphRect(*go);
    const engine::Rect box = ScreenRect(*go);
    EXPECT_GT(glyphs.width, 20) << path;
    const int ink = Count(shot, glyphs, drawn);
    EXPECT_GT(ink, glyphs.width * glyphs.height * 0.03f) << path;
    const engine::Rect beside{box.x, box.y - 8, box.width, 6};
    EXPECT_EQ(Count(shot, beside, drawn), 0) << path << " draws outside its rectangle";
  }

  std::unique_ptr<engine::render::HeadlessContext> context;
  std::unique_ptr<engine::render::Renderer> renderer;
};

constexpr Color32 kBackdrop{252, 222, 227, 255};
constexpr Color32 kCard{255, 246, 232, 255};

TEST_F(ConsentScreenshotTest, PageOneShowsItsTitleBodyAndButtons) {
  OpenPages(1);
  auto shot = Shot("consent_page1");
  ASSERT_TRUE(shot);
  EXPECT_TRUE(Near(shot->GetPixel32(5, 5), kBackdrop));
  EXPECT_TRUE(Near(shot->GetPixel32(W / 2, H / 2 + 20), kCard));
  ExpectReadable(*shot, "FirstPage/@1001");
  ExpectReadable(*shot, "FirstPage/@1002");
  const engine::Rect accept = ScreenRect(*Ui("FirstPage/Accept"));
  EXPECT_TRUE(Green(
      shot->GetPixel32(static_cast<int>(accept.x + 20), static_cast<int>(accept.y + accept.height / 2))));
  // The button's label is white on green.
  const engine::Rect label = GlyphRect(*Ui("FirstPage/Accept/@1003"));
  EXPECT_GT(Count(*shot, label, [](Color32 c) { return c.r > 235 && c.g > 235 && c.b > 235; }), 50);
  ExpectReadable(*shot, "FirstPage/Manage/@1004", &Pink);
}

TEST_F(ConsentScreenshotTest, PageTwoShowsItsPoints) {
  OpenPages(2);
  auto shot = Shot("consent_page2");
  ASSERT_TRUE(shot);
  for (const char* path : {"SecondPage/@1005", "SecondPage/@1006", "SecondPage/Point/@1007"})
    ExpectReadable(*shot, path);
  EXPECT_TRUE(Near(shot->GetPixel32(5, H - 5), kBackdrop));
}

TEST_F(ConsentScreenshotTest, PageThreeShowsTheSwitchesAndTheLink) {
  Gdpr& g = OpenPages(3);
  engine::Ref<Gdpr> ref(g);
  auto shot = Shot("consent_page3");
  ASSERT_TRUE(shot);
  for (const char* path : {"ThirdPage/@1004", "ThirdPage/@1011", "ThirdPage/@1012", "ThirdPage/@1014"})
    ExpectReadable(*shot, path);
  const engine::Rect ads = ScreenRect(*Ui("ThirdPage/AdvertisingSwitch"));
  EXPECT_GT(Count(*shot, ads, &Green), ads.width * ads.height * 0.2f);
  // The link line draws in blue inside its text.
  const engine::Rect link = GlyphRect(*Ui("ThirdPage/@1017"));
  EXPECT_GT(Count(*shot, link, [](Color32 c) { return c.b > 150 && c.b > c.r + 60; }), 100);

  // Off: no green left in the switch, the grey background shows.
  ref->switchbutton2->Flip();
  auto off = Shot("consent_page3_off");
  EXPECT_EQ(Count(*off, ads, &Green), 0);
}

TEST_F(ConsentScreenshotTest, PageFourShowsWhatRefusingMeans) {
  OpenPages(4);
  auto shot = Shot("consent_page4");
  ASSERT_TRUE(shot);
  ExpectReadable(*shot, "FourthPage/@1020");
  ExpectReadable(*shot, "FourthPage/Understand/@1022", &Pink);
  // Only page four is drawn: where page three has its switches is plain card.
  EXPECT_EQ(Count(*shot, ScreenRect(*Ui("ThirdPage/AnalyticsSwitch")), &Green), 0);
}

}  // namespace
}  // namespace consent_test
