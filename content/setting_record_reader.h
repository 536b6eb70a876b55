// Finding settings records in the resource store, and settings records made
// at run time.
//
//   class SettingReader : public ISettingRecordReader<SettingAsset, SettingReader> {
//    public:
//     std::string RecordAssetNameInResources() const { return "SettingAsset"; }
//     std::string SubGameRecordAssetNameInResources() const { return "SubGameSettingAsset"; }
//   };
//   std::shared_ptr<SettingAsset> s = SettingReader::Record();
//
// A record is a .asset JSON file read with the record's Serialize (see
// engine::Resources::LoadRecord); fields the file leaves out keep the
// record's defaults.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "content/file_helper.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/serialize.h"

// T: the record type; R: the reader, a subclass with a public default
// constructor that names where T lives.
template <class T, class R>
class ISettingRecordReader {
 public:
  // The record: the cached one, else the one named by the sub-game name, else
  // the one named by the main name (logged when neither exists). A miss is
  // tried again on the next read; a hit is kept for the process.
  static std::shared_ptr<T> Record() {
    if (!s_asset) s_asset = LoadNamed(reader().SubGameRecordAssetNameInResources());
    if (!s_asset) {
      const std::string name = reader().RecordAssetNameInResources();
      s_asset = LoadNamed(name);
      if (!s_asset) engine::Debug::LogError("Resources 资源目录中无法找到 配置文件 -> " + name);
    }
    return s_asset;
  }

  // Overlays the cached record with "settingasset.json" from the streaming
  // assets folder: fields present in the file replace the record's, the rest
  // stay. Nothing happens without a cached record or without the file; a
  // malformed file is logged and leaves the record as it was.
  static void ResetToStreamingAssetJson() {
    if (!s_asset) return;
    const std::filesystem::path file =
        std::filesystem::path(Platform::STREAMING_ASSETS_PATH()) / "settingasset.json";
    std::ifstream in(file, std::ios::binary);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    if (text.str().empty()) return;
    std::string error;
    std::optional<engine::Json> json = engine::ParseJsonText(text.str(), error);
    if (!json || !json->is_object()) {
      engine::Debug::LogError("settingasset.json: " + (json ? std::string("not a JSON object") : error));
      return;
    }
    T overlaid = *s_asset;
    try {
      engine::Archive ar(*json, true, nullptr, "settingasset.json");
      overlaid.Serialize(ar);
    } catch (const std::exception& e) {
      engine::Debug::LogError(e.what());
      return;
    }
    *s_asset = std::move(overlaid);
  }

  // The record if one is cached already, without looking for it.
  static std::shared_ptr<T> Cached() { return s_asset; }

  // Forgets the cached record, as at process start (tests).
  static void ResetForTests() { s_asset.reset(); }

 protected:
  static R& reader() {
    if (!s_reader) s_reader = std::make_unique<R>();
    return *s_reader;
  }

 private:
  static std::shared_ptr<T> LoadNamed(const std::string& name) {
    if (name.empty()) return nullptr;
    std::optional<T> loaded = engine::Resources::LoadRecord<T>(name);
    return loaded ? std::make_shared<T>(std::move(*loaded)) : nullptr;
  }

  static inline std::unique_ptr<R> s_reader;
  static inline std::shared_ptr<T> s_asset;
};

// The start-up hook of records made at run time.
class IInitialize {
 public:
  virtual ~IInitialize() = default;
  virtual void OnCreatedRuntime() {}
};

// A settings record that is made at run time instead of being found in the
// resource store. Nothing in this game derives from it.
template <class T>
class BaseSettingAsset : public IInitialize {
 public:
  // The held record (a fresh T when none is held); its OnCreatedRuntime runs
  // on every read.
  static std::shared_ptr<T> Instance() {
    if (!s_instance) s_instance = std::make_shared<T>();
    s_instance->OnCreatedRuntime();
    return s_instance;
  }
  static void SetInstance(std::shared_ptr<T> instance) { s_instance = std::move(instance); }

 private:
  static inline std::shared_ptr<T> s_instance;
};
