/*
 * Derives local bundle paths and the remote base address from the settings record, and runs the
 * start-up steps that depend on them. The full-name functions go through Inside, which places a
 * file under the game's folder or answers with an empty string. CheckNetwork and the callback it
 * hands to the retry prompt communicate through the static hasInput.
 */
#include "content/bundle/bundle_utils.h"

#include <algorithm>
#include <cctype>

#include "content/bundle/asset_bundle_delegates.h"
#include "content/bundle/resources_manifest.h"
#include "content/file_helper.h"
#include "content/setting_asset.h"
#include "engine/application.h"
#include "engine/log.h"
#include "engine/run_state.h"


namespace bundle {

void Utils::ResetStatics() {
  baseUrlOverride.clear();
  hasInput = false;
}
TN_RUN_STATE("bundle::Utils", [] { Utils::ResetStatics(); });

std::string Utils::INITIAL_PATH() { return Platform::STREAMING_ASSETS_PATH() + "/" + ROOT_FOLDER_NAME; }
std::string Utils::LOCAL_RES_PATH() { return Platform::PERSISTENT_DATA_PATH() + "/" + ROOT_FOLDER_NAME; }
std::string Utils::LOCAL_CACHE_PATH() { return LOCAL_RES_PATH() + "/Cache"; }

std::string Utils::GameFolder() {
  // Looking the record up may ask the bundle store, which asks for this folder.
  static bool looking = false;
  std::shared_ptr<SettingAsset> settings = SettingReader::Cached();
  // `looking` ends the recursion: a nested call skips the lookup and takes the GameName of a
  // default SettingAsset, while the outer call goes on to use the record it gets.
  if (!settings && !looking) {
    looking = true;
    settings = SettingReader::Record();
    looking = false;
  }
  std::string game = settings ? settings->GameName : SettingAsset().GameName;
  // A GameName of "MyGame" gives "mygame". The unsigned char parameter matters, because tolower is
  // undefined for negative char values.
  std::transform(game.begin(), game.end(), game.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return game;
}

std::string Utils::ResRoot() { return LOCAL_RES_PATH() + "/" + GameFolder() + "/"; }

// `file` under `folder` + "/" + game; "" (logged) when it would leave it:
// absolute, ".." steps, or a symbolic link on the way.
static std::string Inside(const std::string& folder, const std::string& file) {
  if (!IsSafeBundleFileName(file)) return {};
  // Callers must test for the empty string, as StartCopyInitialFile does.
  std::optional<std::string> full = FileHelper::ResolveInside(folder + "/" + Utils::GameFolder(), file);
  return full ? *full : std::string();
}

std::string Utils::GetFileFullName(const std::string& file) { return Inside(LOCAL_RES_PATH(), file); }

std::string Utils::GetInitialFileFullName(const std::string& file) { return Inside(INITIAL_PATH(), file); }

std::string Utils::RemoteBaseUrl() {
  std::string base = baseUrlOverride;
  if (base.empty()) {
    std::shared_ptr<SettingAsset> settings = SettingReader::Record();
    base = settings ? settings->GetBaseUrl() : SettingAsset().GetBaseUrl();
  }
  // File names are appended directly, so "host/v1" becomes "host/v1/"; an empty base stays empty
  // and does not turn into "/".
  if (!base.empty() && base.back() != '/') base += '/';
  return base;
}

std::string Utils::IsCacheClearedKey() { return kIsCacheCleared.For(engine::Application::version()).key; }

void Utils::ClearObsoleteCache() {
  std::shared_ptr<SettingAsset> settings = SettingReader::Record();
  if (!settings || !settings->IsClearCache) return;
  // The key contains the app version, so going from 1.2 to 1.3 reads a fresh key, still 0, and
  // wipes once more.
  if (ReadInt(kIsCacheCleared.For(engine::Application::version())) != 0) return;
  const bool exists = FileHelper::Exists(LOCAL_RES_PATH());
  engine::Debug::Log(std::string("Delete cached assetbundle: ") + (exists ? "True" : "False"));
  if (exists) FileHelper::DeleteDirectory(LOCAL_RES_PATH());
  // Written after the deletion, so a run that ends halfway through wipes again next time. It is
  // also written when there was no folder to delete.
  WriteInt(kIsCacheCleared.For(engine::Application::version()), 1);
}

// The name is taken by value because the coroutine can outlive the caller's string.
engine::Routine Utils::StartCopyInitialFile(std::string local_name) {
  const std::string from = GetInitialFileFullName(local_name);
  const std::string to = GetFileFullName(local_name);
  // A refused name ends the routine without copying.
  if (from.empty() || to.empty()) co_return;
  co_await FileHelper::CopyStreamingAssetsToFile(from, to);
}

engine::Routine Utils::CheckNetwork() {
  for (;;) {
    if (engine::Application::internetReachability() != engine::NetworkReachability::NotReachable) co_return;
    if (AssetBundleDelegates::OnClickRetry)
      AssetBundleDelegates::OnClickRetry([](bool answer) {
        hasInput = true;
        engine::Debug::Log(std::string("Clicked: ") + (answer ? "True" : "False"));
      });
    // Either answer ends the wait: its value is only logged, and the loop then tests the network
    // again.
    co_await engine::WaitUntil([] { return hasInput; });
    // Cleared so that the next round waits for a new answer.
    hasInput = false;
  }
}

}  // namespace bundle
