/*
 * Launches the bundle store and then answers asset requests from it. Launch gets a manifest,
 * copies the shipped bundles and sets isReady only when no error code was recorded on the way. A
 * request is lower-cased, looked up in the manifest's asset table, and served by the first listed
 * bundle that opens together with its dependencies. When none opens, LoadAsset gives null, while
 * TryLoadAsset and LoadAssetPromise start a download. The manifest is shared with
 * AssetBundleHelper, so it has to be replaced through SetResourcesManifest.
 */
#include "content/bundle/asset_bundle_manager.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <set>

#include "content/bundle/asset_bundle_delegates.h"
#include "content/bundle/asset_bundle_download_helper.h"
#include "content/bundle/asset_bundle_helper.h"
#include "content/bundle/base_downloader.h"
#include "content/bundle/bundle_logger.h"
#include "content/bundle/bundle_utils.h"
#include "content/file_helper.h"
#include "content/resources_manager.h"
#include "engine/engine.h"
#include "engine/run_state.h"
#include "engine/text_asset.h"
#include "engine/time.h"
#include "engine/web_request.h"

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string s) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values other than
  // EOF, which non-ASCII bytes can be where char is signed.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The dot counts only after the last slash. "ui/icon.png" has its slash at 2 and its dot at 7, so
// it has an extension; "v1.2/icon" has its dot at 2 and its slash at 4, so it has none.
bool HasExtension(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

}  // namespace

TN_RUN_STATE("AssetBundleDelegates", [] { AssetBundleDelegates::ResetForTests(); });
TN_RUN_STATE("AssetBundleManager", [] { AssetBundleManager::ResetForTests(); });

double Updater::Now() {
  engine::Engine* e = engine::Engine::CurrentOrNull();
  if (e && e->config().virtualClock) return engine::Time::realtimeSinceStartup();
  using namespace std::chrono;
  // Set on the first call that gets here, so real time counts from that call. The steady clock
  // does not jump when the system time is changed.
  static const steady_clock::time_point start = steady_clock::now();
  return duration<double>(steady_clock::now() - start).count();
}

// ---------------------------------------------------------------- lifecycle

void AssetBundleManager::InstallFacade() {
  // Questions that must not bring the manager into being use Existing() and answer false, null or
  // an empty string without it. The try and promise forms may have to start a download, so they
  // ask for Instance().
  BundleStoreCalls calls;
  calls.isReady = [] {
    AssetBundleManager* m = Existing();
    return m && m->isReady;
  };
  calls.LoadAsset = [](const std::string& path, engine::AssetKind kind, bool logError) -> ObjectPtr {
    AssetBundleManager* m = Existing();
    return m ? m->LoadAsset(path, kind, logError) : nullptr;
  };
  calls.TryLoadAsset = [](const std::string& path, engine::AssetKind kind) -> ObjectPtr {
    AssetBundleManager* m = Instance();
    return m ? m->TryLoadAsset(path, kind) : nullptr;
  };
  calls.LoadAssetPromise = [](const std::string& path, engine::AssetKind kind,
                              BundleStoreCalls::RetryHandler retry, int retryCount) -> Promise<ObjectPtr> {
    AssetBundleManager* m = Instance();
    if (!m) return Promise<ObjectPtr>::Rejected("AssetBundleManager is gone");
    return m->LoadAssetPromise(path, kind, std::move(retry), retryCount);
  };
  calls.manifestBasePath = []() -> std::string {
    AssetBundleManager* m = Existing();
    return m && m->manifest_ ? m->manifest_->assetBundleLocateBasePath : std::string();
  };
  ResourcesManager::bundleStore = std::move(calls);
}

void AssetBundleManager::Init() {
  // Only the registered instance may take the store's hooks; a duplicate component leaves them
  // alone. The lambdas hold a plain `this`, so Dispose must remove them before the component goes
  // away.
  if (Existing() != this) return;
  engine::ResourceStore::ExternalFiles files;
  files.load = [this](const std::string& key, engine::AssetKind kind,
                      const std::vector<std::string>& extensions) {
    return LoadForStore(key, kind, extensions);
  };
  files.find = [this](const std::string& key, const std::vector<std::string>& extensions) {
    return FindForStore(key, extensions);
  };
  if (engine::ResourceStore* store = engine::Resources::Store()) store->SetExternalFiles(std::move(files));
}

void AssetBundleManager::Dispose() {
  if (engine::ResourceStore* store = engine::Resources::Store()) store->SetExternalFiles({});
}

void AssetBundleManager::OnDestroy() {
  // A duplicate being destroyed must not remove the hooks of the live instance.
  if (Existing() == this) Dispose();
  ComponentSingleton::OnDestroy();
}

void AssetBundleManager::Start() { StartCoroutine(Launch()); }

void AssetBundleManager::Update() {
  // Sets the start time that Busy() measures from. Without this call in each frame, a routine
  // waiting for Busy() to end would go on waiting.
  updater_.FrameStart();
  BaseDownloader::UpdateAll();
}

std::shared_ptr<ResourcesManifest> AssetBundleManager::resourcesManifest() {
  // Until a manifest is loaded, a clone of the default one is used, so callers get a manifest even
  // after a failed load.
  if (!manifest_) SetResourcesManifest(ResourcesManifest::Instance()->Clone());
  return manifest_;
}

// The helper resolves bundle names in its own static pointer, so both are set here to keep them on
// the same manifest.
void AssetBundleManager::SetResourcesManifest(std::shared_ptr<ResourcesManifest> manifest) {
  manifest_ = std::move(manifest);
  AssetBundleHelper::manifest = manifest_;
}

// The order matters: the copying step walks the bundle list of the manifest loaded just before it.
// Failures are not returned by the steps but read from the logger's error code at the end. isReady
// is set before launchDone, so whoever waits for launchDone sees the final result.
engine::Routine AssetBundleManager::Launch() {
  isLaunching = true;
  bundle::Utils::ClearObsoleteCache();
  co_await LoadResourcesManifest();
  co_await CopyAllInitialFiles(resourcesManifest());
  isLaunching = false;
  isReady = Logger::errorCode() == ErrorCode::None;
  launchDone = true;
  if (!isReady) Logger::Log("AssetBundleManager: the launch ended with an error; bundles stay off");
}

void AssetBundleManager::Relaunch() {
  // Routines and downloads are stopped first, so that nothing from the old launch goes on working
  // with the state cleared below.
  StopAllCoroutines();
  BaseDownloader::ClearAllDownloads();
  AssetBundleHelper::ResetForTests();
  // Launch judges success by the recorded error code, so the old error has to be cleared or the
  // new launch would end as not ready too.
  Logger::Reset();
  manifest_.reset();
  ResourcesManifest::SetInstance(nullptr);
  isReady = isFailed = launchDone = false;
  StartCoroutine(Launch());
}

// ---------------------------------------------------------------- manifest

engine::Routine AssetBundleManager::LoadResourcesManifest() {
  std::shared_ptr<engine::TextAsset> text;
  if (engine::ResourceStore* store = engine::Resources::Store())
    text = store->LoadText(bundle::Utils::RESOURCES_MANIFEST_FILE_NAME, {"cfg"});
  // The server is asked only when there is no local text. A local manifest that does not parse is
  // logged as an error, which keeps isReady false, and is not replaced by a fetched one.
  if (text) {
    auto loaded = std::make_shared<ResourcesManifest>();
    std::string error;
    if (loaded->Overlay(text->text(), &error)) {
      ResourcesManifest::SetInstance(loaded);
      SetResourcesManifest(loaded);
    } else {
      Logger::LogError(ErrorCode::ManifestNull, "ResourcesManifest.cfg: " + error);
    }
  } else {
    co_await FetchManifest();
  }
  // Runs after a failure as well, in which case it builds the clone of the default manifest.
  co_await resourcesManifest()->Build();
}

engine::Routine AssetBundleManager::FetchManifest() {
  const std::string address = bundle::Utils::RemoteBaseUrl() + bundle::Utils::RESOURCES_MANIFEST_FILE_NAME;
  // Goes round again only when the request failed and the user chose to retry. A response that
  // arrives but does not parse ends the routine at once.
  for (;;) {
    auto request = engine::WebRequest::Get(address);
    co_await request->SendWebRequest();
    if (request->result() == engine::WebRequestResult::Success) {
      auto loaded = std::make_shared<ResourcesManifest>();
      std::string error;
      if (loaded->Overlay(request->text(), &error)) {
        ResourcesManifest::SetInstance(loaded);
        SetResourcesManifest(loaded);
        Logger::Log("ResourcesManifest loaded from " + address);
        co_return;
      }
      Logger::LogError(ErrorCode::ManifestNull, "Not ResourcesManifest Loaded: " + address + ": " + error);
      co_return;
    }
    if (request->responseCode() == 404)
      Logger::LogError(ErrorCode::NotFound, "404: " + address);
    else
      Logger::LogError(ErrorCode::HttpOrNetworkError, address + "  \n" + request->error());
    if (!AssetBundleDelegates::OnClickRetry) break;
    // -1 means not answered yet, 0 means no and 1 means yes. The value is shared because the
    // callback may be called long after OnClickRetry has returned.
    auto answer = std::make_shared<int>(-1);
    AssetBundleDelegates::OnClickRetry([answer](bool retry) { *answer = retry ? 1 : 0; });
    co_await engine::WaitUntil([answer] { return *answer >= 0; });
    if (*answer == 0) break;
    Logger::LogWarning("Retry ---> :" + address);
    // Clears the error of the failed attempt; otherwise a successful retry would still leave the
    // launch not ready.
    Logger::Reset();
  }
  Logger::LogError(ErrorCode::ManifestNull, "Not ResourcesManifest Loaded");
}

// Spread over several frames: before each copy it yields for as long as the current frame has used
// up its 16 ms. The manifest is taken by value, so the routine keeps it alive while suspended.
engine::Routine AssetBundleManager::CopyAllInitialFiles(std::shared_ptr<ResourcesManifest> current) {
  Logger::Log("   => CopyAllInitialFiles : copy assetbundle");
  std::set<std::string> created;
  // A copy of the list, so a change to the manifest's own list during a suspension cannot disturb
  // the loop.
  const AssetBundleInfoList bundles = current->assetBundleInfos;
  for (const AssetBundleInfoPtr& info : bundles) {
    Logger::Log("    => CopyAllInitialFiles : " + info->assetBundleName);
    if (info->fileName.empty()) continue;
    const std::string working = bundle::Utils::GetFileFullName(info->fileName);
    if (working.empty()) continue;
    const std::string dir = fs::path(working).parent_path().string();
    // Removes what an earlier run left in a directory, once per directory. With bundles "ui/a" and
    // "ui/b", the first wipes and recreates "ui"; the second finds it in `created` and leaves the
    // fresh "a" in place.
    if (!dir.empty() && FileHelper::Exists(dir) && !created.count(dir)) {
      Logger::Log("   Delete directory:" + dir);
      FileHelper::DeleteDirectory(dir);
    }
    // Also true right after the deletion above, so a wiped directory is made again and recorded.
    if (!FileHelper::Exists(dir)) {
      FileHelper::ConfirmDirectory(dir);
      created.insert(dir);
    }
    while (updater_.Busy()) co_await engine::NextFrame{};
    // Bundles that do not ship with the app are fetched when they are needed.
    if (FileHelper::Exists(bundle::Utils::GetInitialFileFullName(info->fileName)))
      co_await bundle::Utils::StartCopyInitialFile(info->fileName);
  }
  Logger::Log(" => CopyAllInitialFiles End");
}

// ---------------------------------------------------------------- assets

AssetLookup AssetBundleManager::FindAllAssetBundleNameByAsset(const std::string& asset,
                                                              const std::vector<std::string>& extensions) {
  if (!manifest_) {
    Logger::LogError("ResourceManifest is null, can not load " + asset);
    return {};
  }
  if (manifest_->AssetDict().empty()) return manifest_->GetAllAssetBundleInfo(asset);  // logs the empty table
  // Given extensions are tried even when the path seems to have one, since a dot may be part of
  // the name: "ui/icon.v2" with "png" is looked up as "ui/icon.v2.png" first. If nothing matches,
  // the path is looked up as it stands.
  if (!HasExtension(asset) || !extensions.empty()) {
    const std::string remapped = manifest_->RemapEnableVariantAssetPath(asset);
    for (const std::string& ext : extensions) {
      const std::string candidate = remapped + "." + ext;
      // The first extension that matches wins, so their order sets the priority. The result points
      // into the manifest's table and is usable only while that manifest lives.
      if (const AssetBundleInfoList* list = manifest_->AssetDict().Find(candidate)) return {list, candidate};
    }
  }
  return manifest_->GetAllAssetBundleInfo(asset);
}

std::shared_ptr<AssetBundle> AssetBundleManager::LoadAssetBundleAndDependencies(
    const AssetBundleInfoPtr& info, bool logError) {
  if (!info || info->assetBundleName.empty()) {
    Logger::LogError("assetbundlename is null!");
    return nullptr;
  }
  std::shared_ptr<ResourcesManifest> manifest = resourcesManifest();
  // Dependencies are opened before the bundle itself, and the first required one that does not
  // open ends the attempt. Those opened by then stay open in the helper's table.
  for (const AssetBundleInfoPtr& dep : manifest->GetAllDependencyInfos(*info)) {
    if (AssetBundleHelper::LoadAssetBundle(*dep, "")) continue;
    // A dependency that does not open counts as a failure only if the manifest holds it to be
    // valid; others are skipped.
    if (manifest->CheckValid(*dep)) {
      if (logError)
        Logger::LogError(info->assetBundleName + "'s Dependency AssetBundle can't find. Name is " +
                         dep->ToString() + "!");
      return nullptr;
    }
  }
  return AssetBundleHelper::LoadAssetBundle(*info, "");
}

AssetBundleManager::ObjectPtr AssetBundleManager::LoadFromBundles(const std::string& path,
                                                                  engine::AssetKind kind,
                                                                  const std::vector<std::string>& extensions,
                                                                  bool logError) {
  // Exceptions from the lookup or the opening become a logged error and a null result, so they do
  // not reach the engine's store or other callers.
  try {
    const AssetLookup found = FindAllAssetBundleNameByAsset(Lower(path), extensions);
    if (!found) return nullptr;
    // The first bundle that opens decides: if the asset does not load from it, null is returned
    // and the later bundles are not tried.
    for (const AssetBundleInfoPtr& info : *found.bundles)
      if (std::shared_ptr<AssetBundle> open = LoadAssetBundleAndDependencies(info, logError))
        return open->LoadAsset(found.storedPath, kind);
  } catch (const std::exception& e) {
    Logger::LogError(ErrorCode::ExceptionError, e.what());
  }
  return nullptr;
}

AssetBundleManager::ObjectPtr AssetBundleManager::LoadAsset(const std::string& assetPath,
                                                            engine::AssetKind kind, bool logError) {
  if (!isReady) return nullptr;
  return LoadFromBundles(assetPath, kind, engine::ResourceStore::ExtensionsOf(kind), logError);
}

AssetBundleManager::ObjectPtr AssetBundleManager::TryLoadAsset(const std::string& asset,
                                                               engine::AssetKind kind) {
  const AssetLookup found =
      FindAllAssetBundleNameByAsset(Lower(asset), engine::ResourceStore::ExtensionsOf(kind));
  if (!found) return nullptr;
  for (const AssetBundleInfoPtr& info : *found.bundles)
    if (std::shared_ptr<AssetBundle> open = LoadAssetBundleAndDependencies(info, true))
      return open->LoadAsset(found.storedPath, kind);
  // Nothing waits for this download. The caller gets null now and finds the asset by asking again
  // once the bundles have arrived.
  StartCoroutine(
      AssetBundleDownloadHelper::PreloadGivenAssetBundlesCoroutine(*found.bundles, {}, {}, {}, false));
  return nullptr;
}

// Turns the callback form of the download into a promise: the success callback resolves it and the
// failure callback rejects it.
Promise<std::shared_ptr<AssetBundle>> AssetBundleManager::LoadAssetBundleFromWebPromise(
    const AssetBundleInfoPtr& info) {
  Promise<std::shared_ptr<AssetBundle>> out;
  StartCoroutine(AssetBundleDownloadHelper::PreloadAssetBundleWithDependenciesCoroutine(
      info, [out](std::shared_ptr<AssetBundle> b) { out.Resolve(std::move(b)); },
      [out](const std::string& e) { out.Reject(e); }, {}));
  return out;
}

Promise<AssetBundleManager::ObjectPtr> AssetBundleManager::LoadAssetPromise(const std::string& asset,
                                                                            engine::AssetKind kind,
                                                                            RetryHandler onClickRetry,
                                                                            int /*retryCount*/) {
  // The handler is shared by the whole process and the first one set stays, so a handler passed
  // later does not replace it.
  if (!AssetBundleDelegates::OnClickRetry && onClickRetry) AssetBundleDelegates::OnClickRetry = onClickRetry;
  Promise<ObjectPtr> out;
  if (!isReady) {
    out.Reject(std::string(engine::AssetKindName(kind)) + " is NOT ready");
    return out;
  }
  const std::string path = Lower(asset);
  const AssetLookup found = FindAllAssetBundleNameByAsset(path, engine::ResourceStore::ExtensionsOf(kind));
  if (!found) {
    out.Reject("can NOT find asset's assetbundles:" + path);
    return out;
  }
  // Copied because the callbacks below run after this function has returned, when the lookup
  // result is gone.
  const std::string stored = found.storedPath;
  for (const AssetBundleInfoPtr& info : *found.bundles) {
    if (std::shared_ptr<AssetBundle> open = LoadAssetBundleAndDependencies(info, true)) {
      // The path as requested comes first, then the one it is stored under. For a request of
      // "ui/icon" the second could be "ui/icon.png".
      ObjectPtr a = open->LoadAsset(path, kind);
      if (!a) a = open->LoadAsset(stored, kind);
      if (a)
        out.Resolve(a);
      else
        out.Reject("Failed load asset from assetbundle:" + path);
      return out;
    }
  }
  // The download below takes the front of the list, which an empty list does not have.
  if (found.bundles->empty()) {
    out.Reject("can NOT find asset's assetbundles:" + path);
    return out;
  }
  // The user may answer the retry question after this component is gone, so the callback holds a
  // Ref that it tests before use, not a plain `this`.
  engine::Ref<AssetBundleManager> self(this);
  LoadAssetBundleFromWebPromise(found.bundles->front())
      .Then(
          [out, stored, path, kind](const std::shared_ptr<AssetBundle>& b) {
            if (!b) return;  // nothing to resolve with
            if (ObjectPtr a = b->LoadAsset(stored, kind))
              out.Resolve(a);
            else
              out.Reject("Failed load asset from assetbundle:" + path);
          },
          [out, stored, kind, onClickRetry, self](const std::string& error) {
            if (!AssetBundleDelegates::OnClickRetry) {
              out.Reject(error);
              return;
            }
            AssetBundleDelegates::OnClickRetry([out, stored, kind, onClickRetry, self](bool retry) {
              if (!retry || !self) return;
              // A retry is a whole new request, and its outcome is passed on to the first promise,
              // so the caller keeps the one it was given.
              self->LoadAssetPromise(stored, kind, onClickRetry, 0)
                  .Then([out](const ObjectPtr& a) { out.Resolve(a); },
                        [out](const std::string& e) { out.Reject(e); });
            });
          });
  return out;
}

// Answers by really opening the bundles, which then stay open for the load that follows. A missing
// dependency is a normal answer here, so it is not logged as an error.
bool AssetBundleManager::CheckIsSceneReady(const std::string& sceneName,
                                           const std::vector<std::string>& extraDeps) {
  std::shared_ptr<ResourcesManifest> manifest = resourcesManifest();
  SceneInfoPtr scene = manifest->GetSceneInfoBySceneName(sceneName);
  if (!scene) return true;
  scene->SetExtraDependencies(extraDeps);
  AssetBundleInfoPtr info = manifest->FindAssetBundleByScene(scene);
  return info && !info->assetBundleName.empty() && LoadAssetBundleAndDependencies(info, false) != nullptr;
}

// ---------------------------------------------------------------- the engine store's hooks

AssetBundleManager::ObjectPtr AssetBundleManager::LoadForStore(const std::string& key, engine::AssetKind kind,
                                                               const std::vector<std::string>& extensions) {
  if (!isReady || !manifest_) return nullptr;
  if (kind == engine::AssetKind::Scene) {
    // Scenes are found by their path in the scene index.
    for (const SceneInfoPtr& scene : manifest_->sceneInfos) {
      // Only the manifest's side is lower-cased, so the base path and the key must already be in
      // lower case to match.
      if (Lower(scene->scenePath) != ResourcesManager::BASE_PATH() + key + ".scene") continue;
      AssetBundleInfoPtr info = manifest_->FindAssetBundleByScene(scene);
      // The first scene with this path decides; if its bundle does not open, the search ends with
      // null.
      std::shared_ptr<AssetBundle> open = info ? LoadAssetBundleAndDependencies(info, true) : nullptr;
      return open ? open->LoadAsset(Lower(scene->scenePath), kind) : nullptr;
    }
    return nullptr;
  }
  return LoadFromBundles(ResourcesManager::BASE_PATH() + key, kind, extensions, true);
}

// Only tells where a file would come from and opens nothing. The path is made up of the bundle's
// file name followed by the asset's name, so it does not name a file on disk: key "icons/a" with
// "png" in bundle file "ui.ab" gives "ui.ab/icons/a.png".
std::optional<fs::path> AssetBundleManager::FindForStore(const std::string& key,
                                                         const std::vector<std::string>& extensions) {
  if (!isReady || !manifest_) return std::nullopt;
  const std::string path = ResourcesManager::BASE_PATH() + key;
  for (const std::string& ext : extensions) {
    // Scenes are looked up in the scene index, not the asset table. If none matches, the search
    // goes on with the next extension.
    if (ext == "scene") {
      for (const SceneInfoPtr& scene : manifest_->sceneInfos)
        if (Lower(scene->scenePath) == path + ".scene")
          if (AssetBundleInfoPtr info = manifest_->FindAssetBundleByScene(scene))
            return fs::path(info->fileName) / (scene->sceneLevelName + ".scene");
      continue;
    }
    // An asset listed without bundles counts as not found, which also keeps front() off an empty
    // list.
    if (const AssetBundleInfoList* list = manifest_->AssetDict().Find(path + "." + ext);
        list && !list->empty())
      return fs::path(list->front()->fileName) / (key + "." + ext);
  }
  return std::nullopt;
}
