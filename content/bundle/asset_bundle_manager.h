// The run-time owner of the bundle store: a process-wide component under the
// persistent "Boot" object. When it starts it launches: wipes the obsolete
// cache (once per app version, when the settings ask), takes the manifest
// (the resource "ResourcesManifest.cfg", else fetched from the content
// server), and copies the shipped bundles into the data folder. Once ready
// it answers asset requests from bundles opened (with their dependencies)
// from local files, and fetches missing bundles for the try and promise
// forms.
//
// While it exists it is also where the engine's resource store looks for
// files the content root does not have, so every load by path (scenes,
// prefabs and the assets they name, tables, sounds) reaches the bundles.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/component_singleton.h"
#include "content/bundle/asset_bundle.h"
#include "content/bundle/resources_manifest.h"
#include "content/promise.h"
#include "engine/resources.h"
#include "engine/routine.h"

// The frame's start time; Busy once 16 ms of it are spent.
struct Updater {
  double RealTimeAtFrameStartSinceStartup = 0;
  // Seconds since start: the simulated clock in headless runs, else real time.
  static double Now();
  void FrameStart() { RealTimeAtFrameStartSinceStartup = Now(); }
  bool Busy() const { return Now() - RealTimeAtFrameStartSinceStartup > 0.016; }
};

class AssetBundleManager : public base::ComponentSingleton<AssetBundleManager> {
  TN_COMPONENT(AssetBundleManager)

 public:
  using ObjectPtr = std::shared_ptr<engine::Object>;
  using RetryHandler = std::function<void(std::function<void(bool)>)>;

  bool isReady = false;
  bool isFailed = false;
  bool isLaunching = false;
  bool launchDone = false;  // the launch routine has ended (ready or not)

  // The instance if there is one, without making one.
  static AssetBundleManager* Existing() { return mInstance.get(); }
  // Lets the loading facade reach the bundle store (once, at start).
  static void InstallFacade();

  void Init() override;
  void Dispose() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override;

  std::shared_ptr<ResourcesManifest> resourcesManifest();
  void SetResourcesManifest(std::shared_ptr<ResourcesManifest> manifest);
  Updater& updater() { return updater_; }

  bool WaitForLaunch() const { return isReady || isFailed; }
  // Forgets the failed launch (errors, open bundles, manifest) and launches again.
  void Relaunch();

  // Local files only; nullptr before the launch is done.
  ObjectPtr LoadAsset(const std::string& assetPath, engine::AssetKind kind, bool logError);
  template <class T>
  std::shared_ptr<T> LoadAsset(const std::string& assetPath, bool logError = true) {
    return std::dynamic_pointer_cast<T>(LoadAsset(assetPath, engine::AssetKindOf<T>::value, logError));
  }
  // What is there locally; otherwise starts fetching the asset's bundles.
  ObjectPtr TryLoadAsset(const std::string& asset, engine::AssetKind kind);
  Promise<ObjectPtr> LoadAssetPromise(const std::string& asset, engine::AssetKind kind,
                                      RetryHandler onClickRetry, int retryCount);
  Promise<std::shared_ptr<AssetBundle>> LoadAssetBundleFromWebPromise(const AssetBundleInfoPtr& info);

  // The bundles holding `asset` and the path it is stored under. An asset
  // asked for without its extension is found under each of `extensions`.
  AssetLookup FindAllAssetBundleNameByAsset(const std::string& asset,
                                            const std::vector<std::string>& extensions = {});
  std::shared_ptr<AssetBundle> LoadAssetBundleAndDependencies(const AssetBundleInfoPtr& info, bool logError);
  // Whether the scene's bundle and all it depends on open. A scene the
  // manifest does not list counts as ready (it loads from the content root).
  bool CheckIsSceneReady(const std::string& sceneName, const std::vector<std::string>& extraDeps);

  engine::Routine LoadResourcesManifest();
  virtual engine::Routine CopyAllInitialFiles(std::shared_ptr<ResourcesManifest> current);

 private:
  engine::Routine Launch();
  engine::Routine FetchManifest();
  ObjectPtr LoadFromBundles(const std::string& path, engine::AssetKind kind,
                            const std::vector<std::string>& extensions, bool logError);
  // The engine store's hooks for files the content root does not have.
  ObjectPtr LoadForStore(const std::string& key, engine::AssetKind kind,
                         const std::vector<std::string>& extensions);
  std::optional<std::filesystem::path> FindForStore(const std::string& key,
                                                    const std::vector<std::string>& extensions);

  std::shared_ptr<ResourcesManifest> manifest_;
  Updater updater_;
};
