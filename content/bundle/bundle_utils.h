// Where the bundle library keeps its files, the once-per-version cache wipe,
// the copy of a shipped bundle to its working copy and the network check.
//
// Layout (game = the settings record's GameName in lower case):
//   shipped copies:  streaming-assets folder + "/AssetBundle/" + game + "/" + fileName
//   working copies:  data folder + "/AssetBundle/" + game + "/" + fileName
// A fileName that would leave its folder gives "" (logged) for both paths.
// Bundles missing locally are fetched from RemoteBaseUrl() + fileName.
#pragma once

#include <functional>
#include <string>

#include "engine/routine.h"
#include "engine/stored_key.h"

namespace bundle {

// 1 once the local bundle folder was wiped for the app version in {0}.
inline constexpr StoredIntPattern kIsCacheCleared{"IsCleared_{0}", 0, 0, 1};

class Utils {
 public:
  static constexpr const char* MAIN_MANIFEST_FILE_NAME = "AssetBundle";
  static constexpr const char* RESOURCES_MANIFEST_FILE_NAME = "ResourcesManifest.cfg";
  static constexpr const char* ROOT_FOLDER_NAME = "AssetBundle";
  static constexpr const char* NATIVE_MANIFEST_EXTENSION = ".manifest";

  static std::string INITIAL_PATH();      // streaming-assets folder + "/AssetBundle"
  static std::string LOCAL_RES_PATH();    // data folder + "/AssetBundle"
  static std::string LOCAL_CACHE_PATH();  // LOCAL_RES_PATH + "/Cache" (reserved)
  // The settings record's GameName in lower case.
  static std::string GameFolder();
  // LOCAL_RES_PATH + "/" + game + "/".
  static std::string ResRoot();
  static std::string GetFileFullName(const std::string& file);
  static std::string GetInitialFileFullName(const std::string& file);

  // Where bundles and the manifest are fetched from, ending with "/": the
  // override when one is set (the --content-url of the game), else the
  // settings record's GetBaseUrl().
  static std::string RemoteBaseUrl();
  static inline std::string baseUrlOverride;

  // "IsCleared_" + the app's version: 1 once the cache was wiped for it.
  static std::string IsCacheClearedKey();
  // With the settings' IsClearCache on, deletes LOCAL_RES_PATH once per app version.
  static void ClearObsoleteCache();
  // Copies the shipped copy of `local_name` to its working copy.
  static engine::Routine StartCopyInitialFile(std::string local_name);
  // Back to a fresh start (the override, the prompt's answer).
  static void ResetStatics();
  // Waits while the internet is unreachable, offering the retry prompt
  // (AssetBundleDelegates::OnClickRetry) for each new check.
  static engine::Routine CheckNetwork();
  static inline bool hasInput = false;
};

}  // namespace bundle
