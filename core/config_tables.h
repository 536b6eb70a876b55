// The seven configuration tables: their records (field names as the content
// stores them) and their containers. Missing fields keep the defaults below.
#pragma once

#include <cstdint>
#include <string>

#include "core/template_data.h"
#include "engine/serialize.h"

// One row per item kind, keyed by the ItemType name.
struct ItemsTemplate {
  std::string key;
  std::string remark;
  std::string ItemPath;  // placed-model prefix; the model is ItemPath + key
  std::string RedPath;   // ghost prefix; the ghost is RedPath + key + "Red"
  int32_t Length = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  float Weight = 0;
  int32_t Skin = 0;  // alternative looks 1..Skin

  void Serialize(engine::Archive& ar) {
    ar("key", key);
    ar("remark", remark);
    ar("ItemPath", ItemPath);
    ar("RedPath", RedPath);
    ar("Length", Length);
    ar("Width", Width);
    ar("Height", Height);
    ar("Weight", Weight);
    ar("Skin", Skin);
  }
};

// One row per wardrobe of an ordinary level, keyed "<level name>_<1-based wardrobe number>".
struct WardrobeTemplate {
  std::string key;
  int32_t Index = 0;
  int32_t Length = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  bool IgnoreWidth = false;
  bool IgnoreHeight = false;
  bool NeedRv = false;
  float CashHeight = 0;
  bool Task = false;
  int32_t TaskTime = 0;
  float LockHeight = 0;

  void Serialize(engine::Archive& ar) {
    ar("key", key);
    ar("Index", Index);
    ar("Length", Length);
    ar("Width", Width);
    ar("Height", Height);
    ar("IgnoreWidth", IgnoreWidth);
    ar("IgnoreHeight", IgnoreHeight);
    ar("NeedRv", NeedRv);
    ar("CashHeight", CashHeight);
    ar("Task", Task);
    ar("TaskTime", TaskTime);
    ar("LockHeight", LockHeight);
  }
};

// Wardrobes of princess levels: the same columns, keyed the same way.
struct PrincessWardrobeTemplate : WardrobeTemplate {};

// Keyed "level<n>".
struct BasketTemplate {
  std::string key;
  int32_t TaskTime = 0;

  void Serialize(engine::Archive& ar) {
    ar("key", key);
    ar("TaskTime", TaskTime);
  }
};

// One row per alternative look, keyed "<ItemType name>_<skin number from 1>".
struct SkinItemTemplate {
  std::string key;
  int32_t index = 0;  // game-wide skin number
  std::string description;
  std::string iconPath;
  std::string path;  // skinned model; "*" stands for the re-skinned object's name

  void Serialize(engine::Archive& ar) {
    ar("key", key);
    ar("index", index);
    ar("description", description);
    ar("iconPath", iconPath);
    ar("path", path);
  }
};

// Skin offers after a level, keyed "level<n>_<slot 1..3>".
struct ItemsStoreTemplate {
  std::string key;
  std::string item;     // kind the skin belongs to
  int32_t type = 0;     // skin number within that kind
  std::string replace;  // kind of the basket that takes the skin
  bool rv = false;      // obtained by a rewarded video instead of cash
  int32_t price = 0;

  void Serialize(engine::Archive& ar) {
    ar("key", key);
    ar("item", item);
    ar("type", type);
    ar("replace", replace);
    ar("rv", rv);
    ar("price", price);
  }
};

// One row per sound key ("SFX:box", "BGM:bg").
struct SoundTemplate {
  std::string key;
  std::string remark;
  std::string MutexSoundID;
  std::string MutexAndStopSoundID;
  std::string Name;
  float Delay = 0;
  bool IsLoop = false;
  float Volume = 0;

  void Serialize(engine::Archive& ar) {
    ar("key", key);
    ar("remark", remark);
    ar("MutexSoundID", MutexSoundID);
    ar("MutexAndStopSoundID", MutexAndStopSoundID);
    ar("Name", Name);
    ar("Delay", Delay);
    ar("IsLoop", IsLoop);
    ar("Volume", Volume);
  }
};

// clang-format off
class ItemsTemplateData final : public TemplateData<ItemsTemplate, ItemsTemplateData, "Config/ItemsTemplateData"> {};
class WardrobeTemplateData final : public TemplateData<WardrobeTemplate, WardrobeTemplateData, "Config/WardrobeTemplateData"> {};
class PrincessWardrobeTemplateData final : public TemplateData<PrincessWardrobeTemplate, PrincessWardrobeTemplateData, "Config/PrincessWardrobeTemplateData"> {};
class BasketTemplateData final : public TemplateData<BasketTemplate, BasketTemplateData, "Config/BasketTemplateData"> {};
class SkinItemTemplateData final : public TemplateData<SkinItemTemplate, SkinItemTemplateData, "Config/SkinItemTemplateData"> {};
class ItemsStoreTemplateData final : public TemplateData<ItemsStoreTemplate, ItemsStoreTemplateData, "Config/ItemsStoreTemplateData"> {};
class SoundTemplateData final : public TemplateData<SoundTemplate, SoundTemplateData, "Config/SoundTemplateData"> {};
// clang-format on

// Forgets every loaded table, as at process start.
void ResetAllTables();
