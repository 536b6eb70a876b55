/*
 * Ties the bundle manager to the program's start and exit. Begin sets the overrides and then
 * creates the manager, ManagerDone and ManagerFailure read its state, and Finish stops the
 * transfers before closing the bundles.
 */
#include "app/bundle_start.h"

#include <chrono>
#include <thread>

#include "content/bundle/asset_bundle_helper.h"
#include "content/bundle/asset_bundle_manager.h"
#include "content/bundle/base_downloader.h"
#include "content/bundle/bundle_logger.h"
#include "content/bundle/bundle_utils.h"
#include "content/bundle/game_launch.h"
#include "content/bundle/http_web_request_downloader.h"
#include "content/setting_asset.h"
#include "engine/log.h"
#include "engine/run_state.h"

TN_RUN_STATE("BundleStart", [] { BundleStart::ResetStatics(); });

bool BundleStart::Enabled() {
  std::shared_ptr<SettingAsset> settings = SettingReader::Record();
  // Must run before the flag is read, so that the overlaid value decides.
  SettingReader::ResetToStreamingAssetJson();
  return settings && settings->isLoadFromAssetBundle;
}

void BundleStart::Begin(const std::string& contentUrl, const std::string& firstScene) {
  RegisterBundleComponents();
  // Both overrides are set before Instance() starts the manager.
  if (!contentUrl.empty()) bundle::Utils::baseUrlOverride = contentUrl;
  GameLaunch::firstSceneOverride = firstScene;
  engine::Debug::Log("Content from bundles: " + bundle::Utils::RemoteBaseUrl());
  AssetBundleManager::Instance();
}

bool BundleStart::ManagerDone() {
  AssetBundleManager* m = AssetBundleManager::Existing();
  // A missing manager counts as done, so that waiting ends; ManagerFailure then reports it.
  return !m || m->isReady || m->launchDone;
}

std::string BundleStart::ManagerFailure() {
  AssetBundleManager* m = AssetBundleManager::Existing();
  if (m && m->isReady) return "";
  if (!m) return "the bundle manager is gone";
  return Logger::lastError().empty() ? "the bundle manager did not become ready" : Logger::lastError();
}

void BundleStart::PaceDownloads() {
  // With no transfer running or queued, frames are not slowed.
  if (BaseDownloader::Progressing().empty() && BaseDownloader::Prepared().empty()) return;
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

void BundleStart::Finish() {
  // Cancelling first lets the workers end early. A timeout is only logged, and the bundles are
  // closed regardless.
  BaseDownloader::ClearAllDownloads();
  if (!HttpWebRequestDownloader::WaitForWorkers(std::chrono::seconds(10)))
    engine::Debug::LogWarning("Downloads still running at exit");
  AssetBundleHelper::CloseAll();
}

void BundleStart::ReportGiveUps() {
  GameLaunch::onGiveUp = [](const std::string& reason) { failure_ = reason; };
}
