// Localised strings by key and language, the store table and the
// once-only prompts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "content/setting_asset.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/player_prefs.h"
#include "engine/ui/text.h"
#include "platform/sound/common.h"
#include "platform/strings/prompt_keys.h"
#include "platform/strings/store_template.h"
#include "platform/strings/strings_template.h"

namespace {

const std::string kThirdDayEn = "Hey mate!\U0001F604 Come have some fun now!\U0001F604";
const std::string kThirdDayZh = "朋友\U0001F604，来游戏中获得乐趣吧！\U0001F604";

// Builds a small content root with an English setting and one prefab, then starts the engine on
// it. The setting record outlives a single test, so it is reset before the engine starts and again
// afterwards; otherwise a language set by one test would reach the next.
class StringsTest : public ::testing::Test {
 protected:
  StringsTest() {
    root_ = std::filesystem::temp_directory_path() / ("tn_strings_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "prefabs");
    std::ofstream(root_ / "settingasset.asset") << R"({"Language": "English"})";
    // One marked text, inactive and holding "x", and one plain text: filling must reach the first
    // and leave the second as it is.
    std::ofstream(root_ / "prefabs" / "reminder.prefab") << R"({
      "name": "Reminder", "transform": {"type": "RectTransform"},
      "children": [
        {"name": "@thirdday", "active": false, "transform": {"type": "RectTransform"},
         "components": [{"type": "Text", "fields": {"text": "x"}}]},
        {"name": "Plain", "transform": {"type": "RectTransform"},
         "components": [{"type": "Text", "fields": {"text": "kept"}}]}
      ]})";
    SettingReader::ResetForTests();
    engine::EngineConfig config;
    config.assetsRoot = root_;
    // Keeps the engine's data inside the root, which is removed before and after each test, so
    // nothing stored there carries over.
    config.dataDir = root_ / "data";
    engine_ = std::make_unique<engine::Engine>(config);
  }
  ~StringsTest() override {
    // The engine goes before its files are removed. The error code form keeps a failed removal
    // from throwing out of the destructor, which would end the process.
    engine_.reset();
    SettingReader::ResetForTests();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  // Changes the loaded record in memory and not the file, so GetString sees the new language on
  // its next call without a reload.
  static void SetLanguage(SystemLanguage language) { SettingReader::Record()->Language = language; }

  std::filesystem::path root_;
  std::unique_ptr<engine::Engine> engine_;
};

TEST_F(StringsTest, GetStringPicksTheLanguagesTextOrEnglish) {
  struct Case {
    SystemLanguage language;
    std::string thirdday;
  };
  const Case cases[] = {
      {SystemLanguage::English, kThirdDayEn},
      {SystemLanguage::Chinese, kThirdDayZh},
      // Languages without texts, and names that are not exactly "chinese", get English.
      {SystemLanguage::French, kThirdDayEn},
      {SystemLanguage::Japanese, kThirdDayEn},
      {SystemLanguage::ChineseSimplified, kThirdDayEn},
      {SystemLanguage::ChineseTraditional, kThirdDayEn},
      {SystemLanguage::Unknown, kThirdDayEn},
  };
  for (const Case& c : cases) {
    SetLanguage(c.language);
    EXPECT_EQ(Common::GetString("thirdday"), c.thirdday) << SystemLanguageName(c.language);
    // An unknown key gives an empty text in each of these languages, not the key itself.
    EXPECT_EQ(Common::GetString("nosuchkey"), "") << SystemLanguageName(c.language);
  }
}

TEST_F(StringsTest, TheRemindersHoldTheirVariants) {
  const StringsTemplate* next = StringsTemplate::Tem("nextday");
  ASSERT_NE(next, nullptr);
  // The field holds three variants joined by "|||", the separator that ReminderVariants splits at.
  EXPECT_EQ(next->text_en,
            "A brand new day with brand new challenges!\U0001F604 What are you waiting for?\U0001F604|||"
            "Hey mate!\U0001F604 Come have some fun now!\U0001F604|||"
            "What a busy day!\U0001F604 Come on play and relax now!\U0001F604");
  // The Chinese text has a blank before its first separator.
  EXPECT_NE(next->text_zh.find("\U0001F604 |||"), std::string::npos);
  EXPECT_EQ(StringsTemplate::Tem("fourthday")->text_en,
            "What a busy day!\U0001F604 Come on play and relax now!\U0001F604");
  EXPECT_EQ(StringsTemplate::Dic().size(), 3u);
  // The French field exists but is empty, and French gets the English text from GetString.
  EXPECT_TRUE(StringsTemplate::Tem("thirdday")->text_fr.empty());
}

TEST_F(StringsTest, TheStoreTableHasTheRemoveAdsRow) {
  const StoreTemplate* row = StoreTemplate::Tem("NoAds");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Icon, "Store_ads");
  EXPECT_EQ(row->IapId, StoreTemplate::noAdsProductId);
  EXPECT_EQ(row->GetCoin, 0);
  EXPECT_EQ(StoreTemplate::Tem("Other"), nullptr);
}

TEST_F(StringsTest, PromptsAreMadeOnceEver) {
  EXPECT_TRUE(Common::ShowFirstTimeRate());
  EXPECT_EQ(engine::PlayerPrefs::GetInt(PromptKeys::kFirstRateShow), 1);
  EXPECT_FALSE(Common::ShowFirstTimeRate());
  // The two prompts have separate keys, so having shown the rating prompt does not use up this
  // one.
  EXPECT_TRUE(Common::RegisterNotification());
  EXPECT_FALSE(Common::RegisterNotification());
  EXPECT_EQ(engine::PlayerPrefs::GetInt(PromptKeys::kRegisterNotification), 1);
}

// A marked text gets GetString of its whole object name, "@" included; the
// reminder keys have none, so here it is emptied.
TEST_F(StringsTest, InstantiateDumpFillsMarkedTextsInactiveOnesToo) {
  engine::GameObject& parent = engine::GameObject::Create("Parent");
  // The lookup ignores case: this path finds prefabs/reminder.prefab.
  engine::GameObject* go = Common::InstantiateDump("Prefabs/Reminder", &parent.transform());
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(&go->transform().parent()->gameObject(), &parent);
  // The empty string replaces the "x" from the prefab, which shows that the inactive object was
  // reached.
  EXPECT_EQ(go->transform().Find("@thirdday")->gameObject().GetComponent<engine::Text>()->text(),
            Common::GetString("@thirdday"));
  EXPECT_EQ(Common::GetString("@thirdday"), "");
  EXPECT_EQ(go->transform().Find("Plain")->gameObject().GetComponent<engine::Text>()->text(), "kept");
  EXPECT_EQ(Common::InstantiateDump("Prefabs/Missing", &parent.transform()), nullptr);
}

}  // namespace
