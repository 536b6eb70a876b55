/*
 * Stands in for a phone's native side on the desktop: it takes bridge calls by name, appends event
 * lines to two record files and plays out ad requests as a series of named callbacks. An ad
 * request only posts a task to the main thread; the task sends the callbacks in order and, in
 * overlay mode, puts up a test ad whose closing sends the rest. The tasks and overlays hold the
 * host weakly, so it must be owned by a shared_ptr, and once it is gone they do nothing.
 */
#include "platform/host/desktop_host.h"

#include <thread>
#include <utility>

#include "engine/log.h"
#include "engine/main_thread.h"
#include "platform/host/test_ad_overlay.h"

namespace {
// What the test network reports with a shown ad.
constexpr const char* kRewardedParam =
    R"({"eCPM":12.5,"adnName":"TidyNestTestNetwork","ritId":"test-rewarded"})";
constexpr const char* kInterstitialParam =
    R"({"eCPM":6.25,"adnName":"TidyNestTestNetwork","ritId":"test-interstitial"})";
constexpr const char* kBannerParam = R"({"eCPM":0.5,"adnName":"TidyNestTestNetwork","ritId":"test-banner"})";
// The parameter of the failure callbacks in Never mode.
constexpr const char* kNoFill = "no fill: the desktop host runs with --ads=never";
}  // namespace

// The spelling is exact and case counts; the words have to stay the same as in ToString.
std::optional<AdsMode> ParseAdsMode(const std::string& text) {
  if (text == "overlay") return AdsMode::Overlay;
  if (text == "instant") return AdsMode::Instant;
  if (text == "never") return AdsMode::Never;
  return std::nullopt;
}

const char* ToString(AdsMode mode) {
  switch (mode) {
    case AdsMode::Overlay:
      return "overlay";
    case AdsMode::Instant:
      return "instant";
    case AdsMode::Never:
      return "never";
  }
  return "?";
}

// ---------------------------------------------------------------- record files

DesktopHost::LineFile::~LineFile() {
  // The file is opened only by the first Append, so it may still be null here, which fclose does
  // not accept.
  if (file_) std::fclose(file_);
}

// Opens the file on the first line and adds to what earlier runs left. After one failed open,
// failed_ stops further tries, so the error is logged once and later lines are dropped. There is
// no lock inside: Call holds filesMutex_ around it.
void DesktopHost::LineFile::Append(std::string_view line) {
  if (!file_ && !failed_) {
    std::error_code ec;
    // The error code is not looked at, because a folder that could not be made shows up as a
    // failed open just below.
    std::filesystem::create_directories(path_.parent_path(), ec);
    file_ = std::fopen(path_.c_str(), "ab");
    if (!file_) {
      failed_ = true;
      engine::Debug::LogError("DesktopHost: cannot append to " + path_.string() + "; its lines are dropped");
    }
  }
  if (!file_) return;
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fputc('\n', file_);
  // Flushed for each line, so lines already written are not lost in the stdio buffer if the
  // process dies.
  std::fflush(file_);
}

// ---------------------------------------------------------------- host

DesktopHost::DesktopHost(Options options)
    : options_(std::move(options)),
      analytics_(options_.dataDir / kAnalyticsFile),
      milestones_(options_.dataDir / kMilestonesFile) {}

DesktopHost::~DesktopHost() = default;

// True means the name is known, not that an ad was shown or a line written; the outcome of an ad
// comes later through the callbacks. False is for unknown names.
bool DesktopHost::Call(std::string_view method, std::optional<std::string_view> arg) {
  if (method == "onEvent" || method == "trackEvent") {
    // One mutex covers both record files, so events may come from several threads without mixing
    // their lines. A missing argument writes an empty line.
    std::lock_guard lock(filesMutex_);
    (method == "onEvent" ? analytics_ : milestones_).Append(arg.value_or(""));
    return true;
  }
  // The ad requests come from the game's main thread.
  if (method == "showRewardVideoAd") {
    ShowRewardVideo();
  } else if (method == "showInterstitialAd") {
    ShowInterstitial();
  } else if (method == "loadBannerAd") {
    LoadBanner();
  } else if (method == "loadRewardVideoAd") {
    LoadOnly("onRewardVideoAdRequest", "onRewardVideoAdLoad", "onRewardVideoAdFailed");
  } else if (method == "loadInterstitialAd") {
    LoadOnly("onInterstitialAdRequest", "onInterstitialAdReady", "onInterstitialAdFailed");
  } else if (method == "onBackPressed") {
    engine::Debug::Log("DesktopHost: back pressed");
  } else {
    return false;
  }
  return true;
}

std::string DesktopHost::CallString(std::string_view method) {
  if (method == "getAppPackageName") return "org.tidynest.desktop";
  if (method == "getAppVersionName") return "1.1.7";
  return "";
}

int32_t DesktopHost::CallInt(std::string_view method) { return method == "getAppVersionCode" ? 117 : 0; }

// Without a send callback the message is dropped.
void DesktopHost::Send(const char* method, const std::optional<std::string>& param) {
  if (options_.send) options_.send(method, param);
}

// The callbacks follow the request by a frame, as they would from a real SDK.
void DesktopHost::ShowRewardVideo() {
  // The task may run after the host is gone, so it holds a weak pointer and gives up if lock()
  // finds nothing. While it runs, self keeps the host alive.
  std::weak_ptr<DesktopHost> weak = weak_from_this();
  engine::MainThread::Post([weak] {
    std::shared_ptr<DesktopHost> self = weak.lock();
    if (!self) return;
    self->Send("onRewardVideoAdRequest");
    if (self->options_.mode == AdsMode::Never) {
      self->Send("onRewardVideoAdFailed", kNoFill);
      return;
    }
    // A second request while a video is up gets an error and leaves the first one running.
    if (self->video_) {
      self->Send("onRewardVideoAdPlayError", "a test video is already showing");
      return;
    }
    self->Send("onRewardVideoAdLoad");
    self->Send("onRewardVideoAdShow");
    self->Send("onRewardVideoAdPlaySuccess", kRewardedParam);
    // Instant mode counts as watched to the end, so the reward and the close follow in this same
    // task with no overlay.
    if (self->options_.mode == AdsMode::Instant) {
      self->VideoClosed(true);
      return;
    }
    // The overlay reports later whether the video was watched; video_ stays set until then and
    // marks a video as showing.
    self->video_ = &TestAdOverlay::CreateVideo(self->options_.videoSeconds, [weak](bool watched) {
      if (std::shared_ptr<DesktopHost> host = weak.lock()) host->VideoClosed(watched);
    });
  });
}

// video_ is cleared first; left set, it would have the next request refused. A video not watched
// to the end sends only the close.
void DesktopHost::VideoClosed(bool watched) {
  video_.reset();
  if (watched) {
    // The SDK reports the reward on a thread of its own.
    Callback fromThread = options_.sendFromHostThread;
#ifdef __EMSCRIPTEN__
    // A page has no threads of its own: the reward takes the same way in from here.
    if (fromThread) fromThread("onRewardVideoAdReward", std::nullopt);
#else
    // The thread gets its own copy of the callback, and an empty callback drops the reward.
    std::thread sdk([fromThread] {
      if (fromThread) fromThread("onRewardVideoAdReward", std::nullopt);
    });
    // Waiting here puts the reward callback before onRewardVideoAdClose. That callback must not
    // wait for the main thread, which is blocked until it returns.
    sdk.join();
#endif
  }
  Send("onRewardVideoAdClose");
}

void DesktopHost::ShowInterstitial() {
  std::weak_ptr<DesktopHost> weak = weak_from_this();
  engine::MainThread::Post([weak] {
    std::shared_ptr<DesktopHost> self = weak.lock();
    if (!self) return;
    self->Send("onInterstitialAdRequest");
    if (self->options_.mode == AdsMode::Never) {
      self->Send("onInterstitialAdFailed", kNoFill);
      return;
    }
    if (self->interstitial_) {
      self->Send("onInterstitialAdShowFailed", "a test interstitial is already showing");
      return;
    }
    self->Send("onInterstitialAdReady");
    self->Send("onInterstitialAdShow");
    self->Send("onInterstitialAdShowSuccess", kInterstitialParam);
    if (self->options_.mode == AdsMode::Instant) {
      self->InterstitialClosed();
      return;
    }
    // The overlay's flag is ignored, since an interstitial gives no reward and closing is all that
    // counts.
    self->interstitial_ = &TestAdOverlay::CreateInterstitial([weak](bool) {
      if (std::shared_ptr<DesktopHost> host = weak.lock()) host->InterstitialClosed();
    });
  });
}

void DesktopHost::InterstitialClosed() {
  interstitial_.reset();
  Send("onInterstitialAdClose");
}

void DesktopHost::LoadBanner() {
  std::weak_ptr<DesktopHost> weak = weak_from_this();
  engine::MainThread::Post([weak] {
    std::shared_ptr<DesktopHost> self = weak.lock();
    if (!self) return;
    self->Send("onBannerAdRequest");
    if (self->options_.mode == AdsMode::Never) {
      self->Send("onBannerAdFailed", kNoFill);
      return;
    }
    self->Send("onBannerAdReady");
    self->Send("onBannerAdShow");
    self->Send("onBannerAdShowSuccess", kBannerParam);
    // Repeated loads send the callbacks again but keep the one banner. Instant mode sends the same
    // callbacks and draws nothing.
    if (self->options_.mode == AdsMode::Overlay && !self->banner_)
      self->banner_ = &TestAdOverlay::CreateBanner();
  });
}

// The three names are kept as bare pointers until the task runs, so they must outlive this call,
// as string literals do. Nothing is remembered about the load, and showing an ad does not require
// one.
void DesktopHost::LoadOnly(const char* request, const char* loaded, const char* failed) {
  std::weak_ptr<DesktopHost> weak = weak_from_this();
  engine::MainThread::Post([weak, request, loaded, failed] {
    std::shared_ptr<DesktopHost> self = weak.lock();
    if (!self) return;
    self->Send(request);
    if (self->options_.mode == AdsMode::Never)
      self->Send(failed, kNoFill);
    else
      self->Send(loaded);
  });
}
