/*
 * Exercises the helpers of base::Extensions: number parsing, dates, rectangles, hierarchy paths,
 * folder operations and texture editing. Plain helpers are called directly with small inputs whose
 * results can be worked out by hand, while those that need scene objects get an engine of their
 * own. Folder tests share a fixture that gives each one a scratch folder, and several texture
 * tests share one small picture whose colours tell where a pixel came from. Failures are checked
 * twice where a LogCapture is present: by the returned value and by the message logged.
 */
#include "base/extensions.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/texture.h"

namespace ext = base::Extensions;
namespace fs = std::filesystem;
using engine::Color32;
using engine::Rect;
using engine::Texture2D;

namespace {

TEST(Extensions, PowerTests) {
  // 1 counts as no power of two here, although it is 2 to the power 0.
  const std::pair<int, bool> two[] = {{-2, false}, {0, false}, {1, false},   {2, true},     {3, false},
                                      {6, false},  {64, true}, {8192, true}, {16384, true}, {1000, false}};
  for (auto [value, expected] : two) EXPECT_EQ(ext::IsPowerOfTwo(value), expected) << value;
  // "Power of four" accepts anything positive divisible by 4.
  const std::pair<int, bool> four[] = {{-4, false}, {0, false}, {2, false}, {4, true},
                                       {6, false},  {8, true},  {12, true}, {16, true}};
  for (auto [value, expected] : four) EXPECT_EQ(ext::IsPowerOfFour(value), expected) << value;
}

TEST(Extensions, NumberListsSplitOnTheDelimiter) {
  EXPECT_EQ(ext::ToFloatArray("1.5;-2; 300", ';'), (std::vector<float>{1.5f, -2.0f, 300.0f}));
  // Of a delimiter given as a string only the first character counts, so "|ignored" splits at "|".
  EXPECT_EQ(ext::ToFloatArray("0.25|4", "|ignored"), (std::vector<float>{0.25f, 4.0f}));
  EXPECT_TRUE(ext::ToFloatArray("", ',').empty());

  engine::LogCapture log;
  EXPECT_EQ(ext::ToIntArray("3,-1,12", ","), (std::vector<int>{3, -1, 12}));
  EXPECT_EQ(log.texts(),
            (std::vector<std::string>{"===>3    with ,", "===>-1    with ,", "===>12    with ,"}));

  log.Clear();
  // A part that is no number becomes 0 and is logged, instead of being dropped, so the later
  // values keep their positions.
  EXPECT_EQ(ext::ToIntArray("4_x_5", '_'), (std::vector<int>{4, 0, 5}));
  EXPECT_EQ(log.Count("\"x\" is not a number"), 1);
}

TEST(Extensions, DateStringIsCompact) {
  std::tm t{};
  // std::tm counts years from 1900 and months from 0, so month 2 is March and prints as "03". Each
  // field is padded with zeros, which gives 14 digits: four for the year and two for each of the
  // other five.
  t.tm_year = 2024 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 7;
  t.tm_hour = 9;
  t.tm_min = 5;
  t.tm_sec = 2;
  EXPECT_EQ(ext::GetVantoDateString(t), "20240307090502");
  EXPECT_EQ(ext::GetVantoDateString(std::chrono::system_clock::now()).size(), 14u);
}

TEST(Extensions, IntersectionWithTakesTheOverlap) {
  // The left edge is max(0, 4) = 4 and the right edge min(10, 14) = 10, so the width is 6.
  // Vertically it runs from max(0, -2) = 0 to min(10, 6) = 6.
  const Rect r = ext::IntersectionWith(Rect(0, 0, 10, 10), Rect(4, -2, 10, 8));
  EXPECT_EQ(r, Rect(4, 0, 6, 6));
  // Rectangles that do not meet give a negative width rather than an empty rectangle, so callers
  // have to test the sign.
  EXPECT_LT(ext::IntersectionWith(Rect(0, 0, 1, 1), Rect(5, 5, 1, 1)).width, 0);
}

TEST(Extensions, HierarchyPathRoundTrip) {
  engine::Engine e;
  auto& canvas = engine::GameObject::Create("Canvas");
  auto& panel = engine::GameObject::Create("Panel", &canvas.transform());
  auto& button = engine::GameObject::Create("Button", &panel.transform());
  engine::GameObject::Create("Other");

  EXPECT_EQ(ext::GetHierarchyPath(button), "Canvas/Panel/Button");
  // The overload for a transform puts a slash in front and the one for a game object does not; the
  // lookup has to accept both forms.
  EXPECT_EQ(ext::GetHierarchyPath(button.transform()), "/Canvas/Panel/Button");
  EXPECT_EQ(ext::GetHierarchyPath(canvas), "Canvas");
  EXPECT_EQ(ext::FindByHierarchyPath(ext::GetHierarchyPath(button)), &button);
  EXPECT_EQ(ext::FindByHierarchyPath(ext::GetHierarchyPath(button.transform())), &button);
  EXPECT_EQ(ext::FindByHierarchyPath("Canvas"), &canvas);

  // A path must start at a root object and match at each level, so "Panel/Button" fails although
  // both objects exist.
  for (const char* missing : {"Canvas/Nope/Button", "Panel/Button", "Canvas/Panel/Button/Deeper", ""})
    EXPECT_EQ(ext::FindByHierarchyPath(missing), nullptr) << missing;

  auto& kept = engine::GameObject::Create("Kept");
  engine::DontDestroyOnLoad(kept);
  EXPECT_EQ(ext::FindByHierarchyPath("Kept"), nullptr);  // not part of the running scene
}

struct Marker : engine::Component {
  TN_COMPONENT(Marker)
};

TEST(Extensions, GetOrAddComponentAddsOnce) {
  engine::Engine e;
  auto& go = engine::GameObject::Create("Holder");
  Marker* added = ext::GetOrAddComponent<Marker>(go.transform());
  ASSERT_NE(added, nullptr);
  // Added through the transform and asked for through the game object, it must be the same
  // component.
  EXPECT_EQ(ext::GetOrAddComponent<Marker>(go), added);
  EXPECT_EQ(go.GetComponents<Marker>().size(), 1u);
}

// A scratch folder removed after each test.
class ExtensionsFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep test processes running at the same time out of each
    // other's folders.
    root_ = fs::temp_directory_path() /
            ("tn_ext_" + std::to_string(::getpid()) + "_" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A folder left by an earlier run with the same process id would otherwise leak its files into
    // this test.
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  static void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and can be read at once.
    std::ofstream(p) << text;
  }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  fs::path root_;
};

TEST_F(ExtensionsFolders, DeleteDirectoryRemovesReadOnlyTrees) {
  const fs::path dir = root_ / "doomed";
  Write(dir / "a.txt", "a");
  Write(dir / "sub" / "deep" / "b.txt", "b");
  fs::permissions(dir / "sub" / "deep" / "b.txt", fs::perms::owner_read, fs::perm_options::replace);
  // On POSIX systems, removing a file takes write permission on its folder, not on the file. This
  // folder without it is therefore what makes the tree hard to delete.
  fs::permissions(dir / "sub" / "deep", fs::perms::owner_read | fs::perms::owner_exec,
                  fs::perm_options::replace);

  EXPECT_TRUE(ext::DeleteDirectory(dir));
  EXPECT_FALSE(fs::exists(dir));

  engine::LogCapture log;
  EXPECT_FALSE(ext::DeleteDirectory(dir));
  EXPECT_EQ(log.Count("DeleteDirectory"), 1);
}

TEST_F(ExtensionsFolders, MoveDirectoryMergesIntoTheTarget) {
  const fs::path from = root_ / "from", to = root_ / "to";
  Write(from / "new.txt", "new");
  Write(from / "nested" / "same.txt", "fresh");
  Write(to / "nested" / "same.txt", "stale");
  Write(to / "untouched.txt", "kept");

  // The trailing backslash and spaces must be stripped from the paths before use, or they would
  // name other folders.
  EXPECT_TRUE(ext::MoveDirectory(from.string() + "\\ ", to.string() + " "));
  EXPECT_FALSE(fs::exists(from));
  EXPECT_EQ(Read(to / "new.txt"), "new");
  // When both sides hold a file of the same name, the one being moved wins.
  EXPECT_EQ(Read(to / "nested" / "same.txt"), "fresh");
  EXPECT_EQ(Read(to / "untouched.txt"), "kept");

  engine::LogCapture log;
  EXPECT_FALSE(ext::MoveDirectory(from.string(), to.string()));
  EXPECT_EQ(log.Count("MoveDirectory"), 1);
}

// A 6x5 texture, transparent except an opaque 3x2 block at x 1..3, y 2..3
// whose pixels encode their coordinates.
std::shared_ptr<Texture2D> BlockTexture() {
  auto t = std::make_shared<Texture2D>(6, 5);
  std::vector<Color32> pixels(30, Color32(0, 0, 0, 0));
  // Pixels are stored row by row, so (x, y) is at y * 6 + x; red holds x and green holds y.
  for (int y = 2; y <= 3; ++y)
    for (int x = 1; x <= 3; ++x) pixels[y * 6 + x] = Color32(uint8_t(x), uint8_t(y), 0, 255);
  t->SetPixels32(pixels);
  t->SetName("block");
  return t;
}

TEST(Extensions, TrimMeasuresAndCropsTransparentMargins) {
  auto t = BlockTexture();
  // Rows count upwards: rows 0 and 1 lie below the block (down 2) and row 4 above it (up 1).
  // Column 0 is to the left, columns 4 and 5 to the right.
  EXPECT_EQ(ext::GetTrimMaxValue(*t), (ext::TrimMargins{.up = 1, .down = 2, .left = 1, .right = 2}));

  // A margin of -1 asks for it to be measured, while 0 leaves that side as it is.
  auto trimmed = ext::TrimCustom(*t, -1, -1, -1, -1);
  ASSERT_NE(trimmed, nullptr);
  EXPECT_EQ(trimmed->width(), 3);
  EXPECT_EQ(trimmed->height(), 2);
  EXPECT_EQ(trimmed->GetPixel32(0, 0), Color32(1, 2, 0, 255));
  EXPECT_EQ(trimmed->GetPixel32(2, 1), Color32(3, 3, 0, 255));
  EXPECT_EQ(trimmed->name(), "block");

  auto leftOnly = ext::TrimCustom(*t, 0, 0, -1, 0);  // only the left margin measured
  ASSERT_NE(leftOnly, nullptr);
  EXPECT_EQ(leftOnly->width(), 5);
  EXPECT_EQ(leftOnly->height(), 5);
  EXPECT_EQ(leftOnly->GetPixel32(0, 2), Color32(1, 2, 0, 255));

  auto clear = std::make_shared<Texture2D>(3, 3);
  clear->SetPixels32(std::vector<Color32>(9, Color32(0, 0, 0, 0)));
  engine::LogCapture log;
  // With no opaque pixel there is nothing left to keep, so the result is null and a message is
  // logged.
  EXPECT_EQ(ext::TrimCustom(*clear, -1, -1, -1, -1), nullptr);
  EXPECT_EQ(log.Count("TrimCustom"), 1);
}

TEST(Extensions, AtlasCopiesTheClampedRectangle) {
  auto t = BlockTexture();
  auto piece = ext::CreateTextureFromAtlas(*t, Rect(2, 2, 2, 2), 6, 5);
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(piece->width(), 2);
  EXPECT_EQ(piece->height(), 2);
  EXPECT_EQ(piece->GetPixel32(0, 0), Color32(2, 2, 0, 255));
  EXPECT_EQ(piece->GetPixel32(1, 1), Color32(3, 3, 0, 255));

  auto clamped = ext::CreateTextureFromAtlas(*t, Rect(-2, 3, 5, 10), 6, 5);  // x 0..3, y 3..5
  ASSERT_NE(clamped, nullptr);
  EXPECT_EQ(clamped->width(), 3);
  EXPECT_EQ(clamped->height(), 2);
  // The piece starts at (0, 3) of the source after clamping, so its pixel (1, 0) is source pixel
  // (1, 3).
  EXPECT_EQ(clamped->GetPixel32(1, 0), Color32(1, 3, 0, 255));

  // No area remains in either case: the first has zero width, the second starts at x 7, beyond the
  // width of 6.
  EXPECT_EQ(ext::CreateTextureFromAtlas(*t, Rect(2, 2, 0, 3), 6, 5), nullptr);
  EXPECT_EQ(ext::CreateTextureFromAtlas(*t, Rect(7, 0, 2, 2), 6, 5), nullptr);
}

TEST(Extensions, ResizeResamplesAndScaleOnlyShrinks) {
  auto t = std::make_shared<Texture2D>(2, 2);
  t->SetPixels32(
      {Color32(0, 0, 0, 255), Color32(200, 0, 0, 255), Color32(0, 100, 0, 255), Color32(200, 100, 0, 255)});
  t->SetName("quad");

  auto one = ext::Resize(*t, 1, 1);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->GetPixel32(0, 0), Color32(100, 50, 0, 255));  // the average
  EXPECT_EQ(one->name(), "quad");

  auto big = ext::Resize(*t, 4, 4);
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->GetPixel32(0, 0), Color32(0, 0, 0, 255));  // corners keep their colour
  EXPECT_EQ(big->GetPixel32(3, 3), Color32(200, 100, 0, 255));
  // Sampling at pixel centres puts pixel 1 of 4 at 1.5 * 2 / 4 - 0.5 = 0.25 of the source, and
  // 0.25 * 200 = 50.
  EXPECT_EQ(big->GetPixel32(1, 0).r, 50);  // a quarter of the way across

  engine::LogCapture log;
  auto half = ext::Scale(t, 0.5f);
  ASSERT_NE(half, nullptr);
  EXPECT_EQ(half->width(), 1);
  // Scale 1 hands back the same texture silently; a scale above 1 also hands it back, but logs an
  // error.
  EXPECT_EQ(ext::Scale(t, 1.0f), t);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(ext::Scale(t, 2.0f), t);
  EXPECT_TRUE(log.Contains("Error scale"));
  EXPECT_EQ(ext::Resize(*t, 0, 3), nullptr);
}

TEST(Extensions, SafeEncodePngRoundTrips) {
  auto t = BlockTexture();
  const std::vector<uint8_t> png = ext::SafeEncodePNG(*t);
  ASSERT_GT(png.size(), 8u);
  // A PNG signature is 8 bytes long and has the letters "PNG" from its second byte on.
  EXPECT_EQ(png[1], 'P');
  Texture2D back;
  ASSERT_TRUE(back.LoadImage(png));
  EXPECT_EQ(back.GetPixels32(), t->GetPixels32());
}

TEST(Extensions, BestFitCentresTheAspect) {
  Texture2D wide(200, 100), tall(50, 100);
  // The wide texture is halved to 100x50, leaving 50 rows to share, so y is 25. The tall one fits
  // at full size, and its x is 10 + (100 - 50) / 2 = 35.
  EXPECT_EQ(ext::BestFit(wide, 100, 100), Rect(0, 25, 100, 50));
  EXPECT_EQ(ext::BestFit(tall, Rect(10, 10, 100, 100)), Rect(35, 10, 50, 100));
}

TEST(Extensions, ToTextureArrayKeepsPositions) {
  auto tex = std::make_shared<Texture2D>(1, 1);
  auto sprite = engine::Sprite::Create(tex, Rect(0, 0, 1, 1));
  const std::vector<std::shared_ptr<engine::Object>> list{tex, sprite, nullptr};
  const auto textures = ext::ToTextureArray(list);
  ASSERT_EQ(textures.size(), 3u);
  EXPECT_EQ(textures[0], tex);
  // A sprite is not a texture, so its slot becomes null; it is neither skipped nor replaced by the
  // texture it was made from.
  EXPECT_EQ(textures[1], nullptr);
  EXPECT_EQ(textures[2], nullptr);
}

}  // namespace
