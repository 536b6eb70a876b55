// The start of a run that takes its content from bundles: the settings
// record's isLoadFromAssetBundle, as overlaid by "settingasset.json" in the
// streaming-assets folder, turns them on. Then the bundle manager launches
// first (manifest from the content server, shipped bundles copied into the
// data folder), and the start scene is the launch scene "Launch", which
// fetches the rest and opens the game's first scene.
#pragma once

#include <optional>
#include <string>

namespace engine {
class Engine;
}

class BundleStart {
 public:
  static constexpr const char* kLaunchScene = "Launch";

  // Reads the settings record and overlays settingasset.json; whether bundles are on.
  static bool Enabled();
  // Registers the bundle components, points the downloads at `contentUrl`
  // (when not empty) and starts the bundle manager. `firstScene` is the
  // scene the launch scene opens when it is done.
  static void Begin(const std::string& contentUrl, const std::string& firstScene);
  // Whether the bundle manager's launch has ended (ready or failed).
  static bool ManagerDone();
  // "" once the manager is ready; else why it is not.
  static std::string ManagerFailure();
  // The launch scene's give-up reason, once it gave up (headless runs).
  static const std::optional<std::string>& failure() { return failure_; }
  // Headless: the launch scene reports giving up here instead of prompting.
  static void ReportGiveUps();
  static void ResetStatics() { failure_.reset(); }
  // Headless, the simulated clock would run through minutes of game time
  // while a download is in flight: waits a little of wall time per frame
  // then, so the content arrives within as many frames as a person's
  // device would need, not in a burst of frames.
  static void PaceDownloads();
  // Cancels the transfers in flight and waits (up to 10 s) for their worker
  // threads, then closes the open bundles: neither may outlive the engine.
  static void Finish();

 private:
  static inline std::optional<std::string> failure_;
};
