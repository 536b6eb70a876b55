// The desktop stand-in for the app's host activity. It answers the game's
// ad requests with the callbacks a real host sends, in a real host's order,
// and keeps the analytics records and milestones in the data folder:
//
//   "onEvent"     each record's JSON as one line of analytics.jsonl
//   "trackEvent"  each milestone name as one line of milestones.txt
//
// Both files are flushed per line. Ads run in one of three modes:
//   overlay  a test video with a countdown, a skip control before its end and
//            a close control after it (closing then rewards); an interstitial
//            with a close control; a slim banner strip along the bottom edge
//   instant  every ad shows and closes at once; a video always rewards
//   never    every load fails; nothing is ever shown or rewarded
// The reward callback comes from a thread of the host's own, as on a phone.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/object.h"
#include "platform/host/host_activity.h"

class TestAdOverlay;

enum class AdsMode { Overlay, Instant, Never };

// "overlay", "instant", "never"; none for anything else.
std::optional<AdsMode> ParseAdsMode(const std::string& text);
const char* ToString(AdsMode mode);

class DesktopHost : public HostActivity, public std::enable_shared_from_this<DesktopHost> {
 public:
  // How the host reaches the ad-callback component: by method name, with no
  // argument or one string. `send` runs on the main thread; `sendFromHostThread`
  // is what the host calls from its own threads.
  using Callback = std::function<void(const std::string& method, const std::optional<std::string>& param)>;
  struct Options {
    AdsMode mode = AdsMode::Instant;
    std::filesystem::path dataDir;
    Callback send;
    Callback sendFromHostThread;
    // Seconds of the test video before it may be closed with its reward.
    float videoSeconds = 5;
  };

  static constexpr const char* kAnalyticsFile = "analytics.jsonl";
  static constexpr const char* kMilestonesFile = "milestones.txt";

  explicit DesktopHost(Options options);
  ~DesktopHost() override;

  bool Call(std::string_view method, std::optional<std::string_view> arg) override;
  std::string CallString(std::string_view method) override;
  int32_t CallInt(std::string_view method) override;

  AdsMode mode() const { return options_.mode; }

  // --- the overlay's controls (main thread) ---
  // The video overlay was closed; `watched` after its countdown.
  void VideoClosed(bool watched);
  void InterstitialClosed();

 private:
  class LineFile {
   public:
    explicit LineFile(std::filesystem::path path) : path_(std::move(path)) {}
    ~LineFile();
    void Append(std::string_view line);

   private:
    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
  };

  void Send(const char* method, const std::optional<std::string>& param = {});
  void ShowRewardVideo();
  void ShowInterstitial();
  void LoadBanner();
  void LoadOnly(const char* request, const char* loaded, const char* failed);

  Options options_;
  std::mutex filesMutex_;
  LineFile analytics_;
  LineFile milestones_;
  engine::Ref<TestAdOverlay> video_;
  engine::Ref<TestAdOverlay> interstitial_;
  engine::Ref<TestAdOverlay> banner_;
};
