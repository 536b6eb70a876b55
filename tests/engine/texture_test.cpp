/*
 * Checks Texture2D and Sprite on their own, with no engine running: PNG encoding and decoding,
 * loading from files, bilinear sampling, block access and resizing. Most tests start from one
 * small pattern whose pixels all differ, so a swapped, flipped or lost pixel shows up in a plain
 * comparison. Refused input is expected to give false or null, or a log line, and to leave
 * existing pixels and sizes as they were.
 */
#include "engine/texture.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/log.h"

using engine::Color;
using engine::Color32;
using engine::Rect;
using engine::Sprite;
using engine::Texture2D;
using engine::TextureFormat;

namespace {

// A 3x2 texture whose every pixel differs, alpha included.
std::vector<Color32> Pattern() {
  std::vector<Color32> px;
  // Each channel stays within a byte over the six steps: i = 0 gives (10, 250, 0, 255) and i = 5
  // gives (210, 100, 35, 5).
  for (int i = 0; i < 6; ++i)
    px.emplace_back(static_cast<uint8_t>(10 + i * 40), static_cast<uint8_t>(250 - i * 30),
                    static_cast<uint8_t>(i * 7), static_cast<uint8_t>(255 - i * 50));
  return px;
}

// The size must stay 3x2, since Pattern() supplies exactly six pixels.
std::unique_ptr<Texture2D> MakePattern(TextureFormat format = TextureFormat::RGBA32) {
  auto t = std::make_unique<Texture2D>(3, 2, format);
  t->SetPixels32(Pattern());
  return t;
}

TEST(Texture, PngRoundTripIsPixelExactWithAlpha) {
  auto source = MakePattern();
  std::vector<uint8_t> png = source->EncodeToPNG();
  // A PNG starts with an 8-byte signature whose second byte is 'P'. The size is asserted first
  // because indexing a shorter vector would read out of bounds.
  ASSERT_GE(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
  Texture2D loaded;
  ASSERT_TRUE(loaded.LoadImage(png));
  EXPECT_EQ(loaded.width(), 3);
  EXPECT_EQ(loaded.height(), 2);
  EXPECT_EQ(loaded.format(), TextureFormat::RGBA32);
  EXPECT_EQ(loaded.GetPixels32(), source->GetPixels32());
}

TEST(Texture, RgbTexturesEncodeWithoutAlpha) {
  auto source = MakePattern(TextureFormat::RGB24);
  // All pattern pixels but the first have an alpha below 255, so a 255 here can't come from the
  // input.
  EXPECT_EQ(source->GetPixel32(1, 1).a, 255);  // alpha is dropped on set
  Texture2D loaded;
  ASSERT_TRUE(loaded.LoadImage(source->EncodeToPNG()));
  // The format follows the file: with no alpha channel stored, the texture becomes RGB24.
  EXPECT_EQ(loaded.format(), TextureFormat::RGB24);
  EXPECT_EQ(loaded.GetPixels32(), source->GetPixels32());
}

TEST(Texture, BottomLeftPixelStaysBottomLeft) {
  Texture2D t(2, 2);
  t.SetPixel(0, 0, Color::red());    // bottom left
  t.SetPixel(1, 1, Color::green());  // top right
  std::vector<uint8_t> png = t.EncodeToPNG();

  // Decoded as a plain PNG, rows run top-down: green is in the first row.
  int w = 0, h = 0, n = 0;
  // The final 4 makes stb expand the data to four channels whatever the file holds, which the
  // stride in the lambda below relies on.
  stbi_uc* raw = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 4);
  ASSERT_NE(raw, nullptr);
  auto at = [&](int x, int row) {
    // Four bytes per pixel, row by row: x = 0 in row 1 of a 2-wide image starts at (1 * 2 + 0) * 4
    // = byte 8.
    const stbi_uc* p = raw + (row * w + x) * 4;
    return Color32(p[0], p[1], p[2], p[3]);
  };
  EXPECT_EQ(at(1, 0), Color32(0, 255, 0, 255));
  EXPECT_EQ(at(0, 1), Color32(255, 0, 0, 255));
  // Freed only after the last call of the lambda, which reads from this buffer.
  stbi_image_free(raw);

  // And a PNG made top-down loads with its last row at y = 0.
  Texture2D loaded;
  ASSERT_TRUE(loaded.LoadImage(png));
  EXPECT_EQ(loaded.GetPixel32(0, 0), Color32(255, 0, 0, 255));
  EXPECT_EQ(loaded.GetPixel32(1, 1), Color32(0, 255, 0, 255));
  // This pixel was never set, so it also shows that a new texture starts out transparent and that
  // zero alpha survives the round trip.
  EXPECT_EQ(loaded.GetPixel32(0, 1), Color32(0, 0, 0, 0));
}

TEST(Texture, BadBytesLeaveTheTextureUnchanged) {
  auto pattern = MakePattern();
  Texture2D& t = *pattern;
  auto before = t.GetPixels32();
  std::vector<uint8_t> png = t.EncodeToPNG();
  // Twenty bytes hold the signature and the start of the header chunk up to the width, so the data
  // looks like a PNG but can't be decoded.
  std::vector<uint8_t> truncated(png.begin(), png.begin() + 20);
  for (const auto& bytes : {std::vector<uint8_t>{}, std::vector<uint8_t>{'n', 'o', 'p', 'e'}, truncated}) {
    EXPECT_FALSE(t.LoadImage(bytes));
    EXPECT_EQ(t.width(), 3);
    EXPECT_EQ(t.height(), 2);
    EXPECT_EQ(t.GetPixels32(), before);
  }
}

TEST(Texture, FromFileReadsAPngAndReportsBadFiles) {
  // The process id keeps test processes that run at the same time out of each other's files.
  auto dir = std::filesystem::temp_directory_path() / ("tn-texture-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    auto png = MakePattern()->EncodeToPNG();
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // it is read back.
    std::ofstream(dir / "room.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), png.size());
    std::ofstream(dir / "bad.png") << "not a picture";
  }
  auto t = Texture2D::FromFile((dir / "room.png").string());
  ASSERT_TRUE(t);
  // The texture takes its name from the file name without directory or extension.
  EXPECT_EQ(t->name(), "room");
  EXPECT_EQ(t->GetPixels32(), Pattern());

  engine::LogCapture log;
  EXPECT_EQ(Texture2D::FromFile((dir / "bad.png").string()), nullptr);
  EXPECT_EQ(Texture2D::FromFile((dir / "missing.png").string()), nullptr);
  EXPECT_EQ(log.Count("bad.png"), 1);
  EXPECT_EQ(log.Count("missing.png"), 1);
  std::filesystem::remove_all(dir);
}

TEST(Texture, BilinearSamplesBlendNeighbours) {
  Texture2D t(2, 1);
  t.SetPixel(0, 0, Color::black());
  t.SetPixel(1, 0, Color::white());
  struct Case {
    float u, expected;
  } cases[] = {{0.25f, 0.0f}, {0.5f, 0.5f}, {0.75f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}};
  // Texel centres lie at (i + 0.5) / width, here 0.25 and 0.75. At u = 0.5 the position is 0.5 * 2
  // - 0.5 = 0.5, an even mix; 0 and 1 lie beyond the centres and clamp to the edge texels.
  for (auto c : cases) EXPECT_NEAR(t.GetPixelBilinear(c.u, 0.5f).r, c.expected, 1e-4f) << "u " << c.u;
  t.wrapMode = engine::TextureWrapMode::Repeat;
  // Past the right edge the left texel comes back in.
  EXPECT_NEAR(t.GetPixelBilinear(1.0f, 0.5f).r, 0.5f, 1e-4f);
}

TEST(Texture, BlocksAreWrittenAndReadInPlace) {
  Texture2D t(4, 3);
  uint64_t revision = t.revision();
  t.SetPixels(1, 1, 2, 2, std::vector<Color>(4, Color::blue()));
  EXPECT_GT(t.revision(), revision);
  EXPECT_EQ(t.GetPixel(1, 1), Color::blue());
  EXPECT_EQ(t.GetPixel(2, 2), Color::blue());
  EXPECT_EQ(t.GetPixel(0, 1), Color::clear());
  EXPECT_EQ(t.GetPixel(3, 2), Color::clear());
  EXPECT_EQ(t.GetPixels(1, 1, 2, 2), std::vector<Color>(4, Color::blue()));

  engine::LogCapture log;
  // The block would reach x = 4 and y = 3 in a 4x3 texture. It is refused whole, so even (3, 2),
  // which lies inside, stays clear.
  t.SetPixels(3, 2, 2, 2, std::vector<Color>(4, Color::red()));  // outside
  // A 2x2 block needs four colours.
  t.SetPixels(0, 0, 2, 2, std::vector<Color>(3, Color::red()));  // wrong count
  EXPECT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(t.GetPixel(0, 0), Color::clear());
  EXPECT_EQ(t.GetPixel(3, 2), Color::clear());
}

TEST(Texture, ReinitializeResizesAndClears) {
  auto pattern = MakePattern();
  Texture2D& t = *pattern;
  EXPECT_TRUE(t.Reinitialize(5, 4));
  EXPECT_EQ(t.width(), 5);
  EXPECT_EQ(t.GetPixels32().size(), 20u);
  EXPECT_EQ(t.GetPixel32(4, 3), Color32(0, 0, 0, 0));
  // A refused size keeps the one set before.
  EXPECT_FALSE(t.Reinitialize(-1, 4));
  EXPECT_EQ(t.width(), 5);
}

TEST(Texture, SpritesCoverAPartOfTheirTexture) {
  auto t = std::make_shared<Texture2D>(64, 32);
  auto s = Sprite::Create(t, Rect(0, 0, 32, 32), {0.5f, 0}, 50);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->texture(), t);
  EXPECT_EQ(s->rect(), Rect(0, 0, 32, 32));
  EXPECT_EQ(s->pivot(), engine::Vector2(0.5f, 0));
  EXPECT_EQ(s->pixelsPerUnit(), 50);

  engine::LogCapture log;
  // 40 + 32 = 72 passes the texture's width of 64.
  EXPECT_EQ(Sprite::Create(t, Rect(40, 0, 32, 32)), nullptr);
  EXPECT_EQ(Sprite::Create(nullptr, Rect(0, 0, 1, 1)), nullptr);
  EXPECT_EQ(log.lines().size(), 2u);
}

}  // namespace
