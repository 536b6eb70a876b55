// The device utilities the native bridge answers with, and browser links.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "platform/device/open_url.h"
#include "platform/device/vt_device_helper.h"

namespace {

namespace fs = std::filesystem;

class DeviceHelperTest : public ::testing::Test {
 protected:
  DeviceHelperTest() {
    // Named by the process id alone, so the cases of one run share the path; it is emptied before
    // each case and removed after it.
    root_ = fs::temp_directory_path() / ("tn_device_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    // The helper keeps state in statics, such as the click times and the list of paths, so it is
    // reset before and after each case.
    VTDeviceHelper::ResetStatics();
    engine::EngineConfig config;
    config.dataDir = root_ / "data";
    // Twice the 160 dpi at which one density-independent pixel equals one pixel; the conversion
    // test depends on this factor of 2.
    config.screenDpi = 320;
    engine_ = std::make_unique<engine::Engine>(config);
  }
  ~DeviceHelperTest() override {
    engine_.reset();
    VTDeviceHelper::ResetStatics();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // Creates the folders on the way and writes in binary, so the bytes on disk are exactly those
  // given.
  void Write(const fs::path& relative, const std::string& text) {
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative, std::ios::binary) << text;
  }
  fs::path root_;
  std::unique_ptr<engine::Engine> engine_;
};

TEST_F(DeviceHelperTest, ParsesTheBannerSizeAnswer) {
  struct Case {
    const char* answer;
    float w, h;
  };
  // The first and last characters are dropped as if they were parentheses, without a check:
  // "320,50" loses its 3 and its 0 and gives 20 and 5. Each half is then read on its own, so
  // "(x,50)" keeps its 50. A half that is not a number as a whole, like 12abc, or that is out of
  // range, like 1e999, becomes 0.
  const Case cases[] = {{"(320.5,50)", 320.5f, 50},
                        {"320,50", 20, 5},
                        {"unknown", 0, 0},
                        {",50)", 0, 0},
                        {"", 0, 0},
                        {"(x,50)", 0, 50},
                        {"(1,", 1, 0},
                        {"(,)", 0, 0},
                        {"(1e999,2)", 0, 2},
                        {"(12abc,7)", 0, 7}};
  for (const Case& c : cases) {
    const engine::Vector2 v = VTDeviceHelper::ParsePositionString(c.answer);
    EXPECT_FLOAT_EQ(v.x, c.w) << c.answer;
    EXPECT_FLOAT_EQ(v.y, c.h) << c.answer;
  }
}

TEST_F(DeviceHelperTest, ParsesVectorTexts) {
  engine::Vector2 v2 = VTDeviceHelper::ParseVector2String("(1.5, -2)");
  EXPECT_FLOAT_EQ(v2.x, 1.5f);
  EXPECT_FLOAT_EQ(v2.y, -2);
  engine::Vector3 v3 = VTDeviceHelper::ParseVector3String("(1, 2.25, 3)");
  EXPECT_FLOAT_EQ(v3.x, 1);
  EXPECT_FLOAT_EQ(v3.y, 2.25f);
  EXPECT_FLOAT_EQ(v3.z, 3);
  // Malformed texts must come back without an exception. The x may be 1 only because "(1,2,3"
  // lacks just its closing parenthesis; the others have no number to offer.
  for (const char* bad : {"", "(", ")", "junk", "(a, b, c)", ", , ,", "(1,2,3"}) {
    v3 = VTDeviceHelper::ParseVector3String(bad);
    v2 = VTDeviceHelper::ParseVector2String(bad);
    EXPECT_TRUE(v3.x == 0 || v3.x == 1) << bad;
  }
  // Components fail one by one: the unreadable first and last become 0 and the 5 in the middle
  // survives.
  v3 = VTDeviceHelper::ParseVector3String("(a, 5, c)");
  EXPECT_FLOAT_EQ(v3.x, 0);
  EXPECT_FLOAT_EQ(v3.y, 5);
  EXPECT_FLOAT_EQ(v3.z, 0);
}

TEST_F(DeviceHelperTest, TheClickThrottleRefusesWithinItsTimeAndDoesNotExtendIt) {
  EXPECT_TRUE(VTDeviceHelper::CanClick("k", 3));
  engine_->RunSeconds(2);
  EXPECT_FALSE(VTDeviceHelper::CanClick("k", 3));
  EXPECT_TRUE(VTDeviceHelper::CanClick("other", 3));
  // Now 3.1 seconds after the accepted click. Had the refused click at 2 seconds restarted the
  // wait, the key would stay blocked until 5.
  engine_->RunSeconds(1.1);
  EXPECT_TRUE(VTDeviceHelper::CanClick("k", 3));
  // The form without a key does not share the time of "k", which was accepted just above.
  EXPECT_TRUE(VTDeviceHelper::CanClick(0.5f));
  EXPECT_FALSE(VTDeviceHelper::CanClick(0.5f));
}

TEST_F(DeviceHelperTest, ConvertsDensityIndependentPixels) {
  EXPECT_FLOAT_EQ(VTDeviceHelper::Dp2Pixel(10.0f), 20);
  EXPECT_FLOAT_EQ(VTDeviceHelper::Pixel2Dp(20.0f), 10);
  // The depth is scaled as well: 3 becomes 6.
  EXPECT_FLOAT_EQ(VTDeviceHelper::Dp2Pixel(engine::Vector3(1, 2, 3)).z, 6);
  EXPECT_FLOAT_EQ(VTDeviceHelper::Pixel2Dp(engine::Vector2(4, 8)).y, 4);
}

TEST_F(DeviceHelperTest, ReadsWholeTextsAndReportsMissingFiles) {
  // The two escaped bytes are one UTF-8 letter and must come back unchanged, as must the line
  // break.
  Write("a.txt", "h\xC3\xA9llo\nworld");
  EXPECT_EQ(VTDeviceHelper::ReadFileAllText((root_ / "a.txt").string()), "h\xC3\xA9llo\nworld");
  EXPECT_EQ(VTDeviceHelper::ReadFileAllText("file://" + (root_ / "a.txt").string()), "h\xC3\xA9llo\nworld");
  engine::LogCapture log;
  const std::string missing = (root_ / "none.txt").string();
  EXPECT_EQ(VTDeviceHelper::ReadFileAllText(missing), "");
  EXPECT_TRUE(log.Contains("File not exist at: " + missing));
  // The prefix is taken off before the file is looked for; a missing file and a folder both end in
  // an empty text, so callers cannot tell them from an empty file by the result.
  EXPECT_EQ(VTDeviceHelper::ReadFileAllText("file://" + missing), "");
  EXPECT_EQ(VTDeviceHelper::ReadFileAllText(root_.string()), "");  // a folder
}

TEST_F(DeviceHelperTest, DateStampsHaveTheirForms) {
  const std::string full = VTDeviceHelper::GetSystemYMDHMS(), day = VTDeviceHelper::GetSystemYMD();
  // Eight digits of date followed by six of time, with no separators.
  EXPECT_EQ(full.size(), 14u);
  EXPECT_EQ(day.size(), 8u);
  EXPECT_EQ(full.find_first_not_of("0123456789"), std::string::npos);
  EXPECT_TRUE(full.starts_with(day) || full.substr(8) == "000000");
}

TEST_F(DeviceHelperTest, ListsFilesByTheMetaRules) {
  Write("root/a.png", "");
  Write("root/a.png.meta", "");
  Write("root/sub/b.txt", "");
  Write("root/sub.meta", "");
  Write("root/skip/c.txt", "");
  const std::string r = (root_ / "root").string();
  // Turns the answer into a set of relative paths, so the order in which the folders are walked
  // does not matter.
  auto names = [&r](const std::vector<std::string>& paths) {
    std::set<std::string> out;
    for (const std::string& p : paths) out.insert(fs::relative(p, r).string());
    return out;
  };
  EXPECT_EQ(names(VTDeviceHelper::QueryAllFilePaths(r, false, {"skip"})),
            (std::set<std::string>{"a.png", "sub/b.txt"}));
  // With the flag set, the meta file of a.png is listed, but sub.meta is still left out: it
  // belongs to a folder, not to a file. The skipped folder stays out in both modes.
  EXPECT_EQ(names(VTDeviceHelper::QueryAllFilePaths(r, true, {"skip"})),
            (std::set<std::string>{"a.png", "a.png.meta", "sub/b.txt"}));
  const auto& list = VTDeviceHelper::QueryAllFilePaths(r, false, {});
  // Both calls return the same list by reference. The second refills it, and since its folder does
  // not exist, the first result is empty too; callers must copy what they want to keep.
  EXPECT_EQ(&list, &VTDeviceHelper::QueryAllFilePaths((root_ / "nowhere").string(), false, {}));
  EXPECT_TRUE(list.empty());
}

TEST_F(DeviceHelperTest, TellsTheDiskSpaceOfTheDataFolder) {
  const int64_t total = VTDeviceHelper::GetTotalDiskSpace(), free = VTDeviceHelper::GetFreeDiskSpace();
  EXPECT_GT(total, 0);
  EXPECT_GE(free, 0);
  EXPECT_LE(free, total);
  // Other processes write to the same file system meanwhile (a build beside
  // the tests can move gigabytes between two reads), so the figure is compared
  // with readings taken just before and just after it: in a quiet moment, when
  // those two agree, it is exactly the file system's available space.
  const fs::path data = engine::Application::persistentDataPath();
  bool quiet = false;
  int64_t before = 0, got = 0, after = 0;
  for (int attempt = 0; attempt < 10000 && !quiet; ++attempt) {
    before = static_cast<int64_t>(fs::space(data).available);
    got = VTDeviceHelper::GetFreeDiskSpace();
    after = static_cast<int64_t>(fs::space(data).available);
    // Both neighbouring readings and the helper's own must agree; otherwise the round is repeated,
    // up to 10000 times.
    quiet = before == after && got == before;
  }
  EXPECT_TRUE(quiet) << got << " against " << before << " and " << after;
  // The capacity does not change as files are written, so one comparison is enough here.
  EXPECT_EQ(total, static_cast<int64_t>(fs::space(engine::Application::persistentDataPath()).capacity));
}

TEST_F(DeviceHelperTest, ReadsNestedDictionaries) {
  const nlohmann::json o =
      nlohmann::json::parse(R"({"a": {"b": {"s": "x", "f": 1.5, "i": 7, "big": 1e12}}})");
  EXPECT_EQ(VTDeviceHelper::ReadDictStringByKeys(o, {"a", "b", "s"}), "x");
  EXPECT_EQ(VTDeviceHelper::ReadDictFloatByKeys(o, {"a", "b", "f"}), 1.5f);
  EXPECT_EQ(VTDeviceHelper::ReadDictIntByKeys(o, {"a", "b", "i"}), 7);
  // 1e12 does not fit a 32-bit int, and the answer is then no value instead of a truncated one.
  EXPECT_FALSE(VTDeviceHelper::ReadDictIntByKeys(o, {"a", "b", "big"}));
  EXPECT_FALSE(VTDeviceHelper::ReadDictStringByKeys(o, {"a", "x", "s"}));
  // The path goes on below a string, which has no keys; that gives no value, like the missing key
  // "x" above.
  EXPECT_FALSE(VTDeviceHelper::ReadDictStringByKeys(o, {"a", "b", "s", "deeper"}));
  EXPECT_FALSE(VTDeviceHelper::ReadDictIntByKeys(o, {"a", "b", "s"}));
}

TEST_F(DeviceHelperTest, BoundsHaveTwelveEdgesAndNativeCopiesRoundTrip) {
  // A box has twelve edges, and each is reported once.
  EXPECT_EQ(VTDeviceHelper::DebugDrawBounds(engine::Bounds({0, 0, 0}, {1, 2, 3})).size(), 12u);
  auto copy = VTDeviceHelper::CreateAnsi("text");
  EXPECT_EQ(VTDeviceHelper::AnsiToStr(copy.get()), "text");
  // Takes the owner itself, not the raw pointer, and leaves it null, so the copy cannot be used
  // after its release.
  VTDeviceHelper::ReleaseAnsi(copy);
  EXPECT_EQ(copy, nullptr);
  EXPECT_EQ(VTDeviceHelper::AnsiToStr(nullptr), "");
}

TEST_F(DeviceHelperTest, RayHitsFindTheObject) {
  engine::GameObject& cam = engine::GameObject::Create("Main Camera");
  cam.SetTag("MainCamera");
  cam.AddComponent<engine::Camera>();
  // The camera stands back on the z axis, so the ray through the middle of the screen meets Front
  // at -3 before Box at 0.
  cam.transform().SetPosition({0, 0, -10});
  engine::GameObject& box = engine::GameObject::Create("Box");
  box.AddComponent<engine::BoxCollider>();
  engine::GameObject& front = engine::GameObject::Create("Front");
  front.AddComponent<engine::BoxCollider>();
  front.transform().SetPosition({0, 0, -3});
  engine_->Step();
  const engine::Vector2 middle(engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f);
  engine::RaycastHit hit;
  EXPECT_TRUE(VTDeviceHelper::ScreenPointRaycastClosestPoint(middle, hit, ~0u, 100));
  EXPECT_EQ(&hit.transform()->gameObject(), &front);
  // The short form asks only for the nearest hit, and Front stands before the box. The long form
  // with its last argument true finds the box behind it.
  EXPECT_FALSE(VTDeviceHelper::IsScreenPointHitObject(middle, box));
  EXPECT_TRUE(VTDeviceHelper::IsScreenPointHitObject(middle, box, nullptr, hit, true));
  // The point is the origin, where Box stands, yet Front is reported: what counts is what the
  // camera's ray towards the point meets first.
  EXPECT_TRUE(VTDeviceHelper::IsWorldPointHitObject({0, 0, 0}, front));
  EXPECT_FALSE(VTDeviceHelper::ScreenPointRaycastClosestPoint({1, 1}, hit, ~0u, 100));
}

// Only web addresses reach the browser, each as one argument.
TEST(OpenUrlTest, OpensOnlyWebAddresses) {
  struct Case {
    const char* url;
    bool opens;
  };
  // The scheme may be in capitals but must open the text, so a leading dash is refused. A host has
  // to follow the slashes, and a space or line break anywhere rules the address out.
  const Case cases[] = {{"https://privacy.example.com/p?a=1&b=2", true},
                        {"HTTP://example.com", true},
                        {"http://example.com/$(id);x", true},  // harmless: no shell ever sees it
                        {"file:///etc/passwd", false},
                        {"javascript:alert(1)", false},
                        {"mailto:a@b.c", false},
                        {"-https://example.com", false},
                        {"https://", false},
                        {"https:///path", false},
                        {"https://exa mple.com", false},
                        {"https://example.com/\nnext", false},
                        {"", false}};
  std::vector<std::string> launched;
  device::SetUrlLauncher([&launched](const std::string& url) {
    launched.push_back(url);
    return true;
  });
  for (const Case& c : cases) {
    // Emptied for each case, so the count below tells about this address alone: one launch or
    // none.
    launched.clear();
    EXPECT_EQ(device::OpenURL(c.url), c.opens) << c.url;
    EXPECT_EQ(launched.size(), c.opens ? 1u : 0u) << c.url;
    if (c.opens) {
      // Handed over as it came, capitals and query included.
      EXPECT_EQ(launched[0], c.url);
    }
  }
  // 3020 characters of an otherwise valid address: refused for its length alone, since the
  // launcher would have reported success.
  EXPECT_FALSE(device::OpenURL("https://example.com/" + std::string(3000, 'a')));
  device::SetUrlLauncher({});
}

}  // namespace
