// The boot routine of the application component: the wait for the ads
// layer, the tables, the remote configuration (failed, unreadable and good
// replies) and the stored state it leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boot_fixture.h"
#include "engine/application.h"
#include "engine/messages.h"
#include "engine/scene_manager.h"
#include "game/stored_keys.h"

namespace {

using boot_test::BootTest;
using boot_test::ConfigServer;
using remote_config::LevelTimeKey;

// ExpectDefaults walks these four keys. Each default is 1, so a failed request leaves every switch
// on, reporting included.
constexpr const char* kSwitches[] = {kIsOpenLog.key, kIsOpenInterstitial.key, kIsOpenRewardedVideo.key,
                                     kIsOpenBanner.key};

class BootRoutine : public BootTest {
 protected:
  // Stored answers -1 for a key that does not exist, so a default that was not written fails here
  // just like a wrong one. Levels 1 to 120 must each hold 100, and level 121 must have no key,
  // which pins the end of the table as well as its values.
  void ExpectDefaults() {
    for (const char* key : kSwitches) EXPECT_EQ(Stored(key), 1) << key;
    for (int n = 1; n <= 120; ++n) EXPECT_EQ(Stored(LevelTimeKey(n)), 100) << n;
    EXPECT_FALSE(Has(LevelTimeKey(121)));
  }
};

TEST_F(BootRoutine, WithoutAServerTheDefaultsAreStoredAndTheBootFinishes) {
  // Both flags start at 1 so that the zeros checked below can only come from the boot, not from a
  // key that was never set.
  engine::PlayerPrefs::SetInt(kIsStart.key, 1);
  engine::PlayerPrefs::SetInt(kCuntDown.key, 1);
  AddApplication();
  ASSERT_TRUE(RunBoot());
  ExpectDefaults();
  EXPECT_EQ(Stored(kIsStart.key), 0);
  EXPECT_EQ(Stored(kCuntDown.key), 0);
  EXPECT_EQ(log_.Count("request error: no configuration server"), 1);
  EXPECT_TRUE(log_.Contains("RemoteConfig Not Inited. Delay Init."));
}

// No server is set, so the request fails and the log switch takes its default of 1. That is what
// turns reporting on here.
TEST_F(BootRoutine, WithReportingOnTheBootSendsAppOpenAndLoadingStartHalfASecondApart) {
  std::shared_ptr<boot_test::RecordingHost> host = AddAnalytics();
  AddApplication();
  ASSERT_TRUE(RunBoot());
  const auto records = host->records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].eventCode, 2000);
  EXPECT_EQ(records[1].eventCode, 2017);
  // The tolerance of 0.02 s is a little more than one frame at 60 frames a second (about 0.0167
  // s), since a wait can only end on a frame.
  EXPECT_NEAR(records[1].time - records[0].time, 0.5, 0.02);
  EXPECT_EQ(engine::PlayerPrefs::GetString(kGameName.key, ""), "Lumora_GooglePlay");
}

TEST_F(BootRoutine, AReplyWithReportingOffSendsNoRecords) {
  std::shared_ptr<boot_test::RecordingHost> host = AddAnalytics();
  ConfigServer server;
  // The numbers after the table are the log, interstitial, video and banner switches in that
  // order, so only reporting is off.
  server.Answer(boot_test::Reply(R"({"1":30})", 0, 1, 1, 1));
  ApplicationScene::configUrlOption = server.url();
  AddApplication();
  ASSERT_TRUE(RunBoot());
  EXPECT_TRUE(host->records().empty());
}

TEST_F(BootRoutine, TheAdsLayerIsPolledOnceASecondUntilItAnswersAndThenTheTablesLoad) {
  AddApplication();
  EXPECT_FALSE(ApplicationScene::Inited);
  // The limit is counted in frames: 60 * 30 is 30 s of game time at 60 frames a second, well past
  // the 6 s expected.
  ASSERT_TRUE(engine_->RunUntil([] { return ApplicationScene::Inited; }, 60 * 30));
  // The poll answers false six times: six waits of 1 s, then the tables.
  EXPECT_EQ(ApplicationScene::delayCount, 6);
  EXPECT_NEAR(engine_->time().time, 6.0, 0.05);
  ASSERT_TRUE(RunBoot());
  EXPECT_TRUE(QSSound2D::isLoadFromResources);
}

// configUrlOption is left alone, so the address has to come from the "configUrl" preference. The
// request count and the value 11 for level 1 show that the server was really asked and its reply
// used.
TEST_F(BootRoutine, TheStoredAddressIsUsedWhenTheCommandLineGivesNone) {
  ConfigServer server;
  server.Answer(boot_test::Reply(R"({"1":11})", 0, 0, 0, 0));
  engine::PlayerPrefs::SetString("configUrl", server.url());
  AddApplication();
  ASSERT_TRUE(RunBoot());
  EXPECT_EQ(server.requests(), 1);
  EXPECT_EQ(Stored(LevelTimeKey(1)), 11);
}

TEST_F(BootRoutine, AGoodReplyStoresItsSwitchesAndOnlyTheLevelsItMaps) {
  ConfigServer server;
  server.Answer(boot_test::Reply(R"({"1":30,"2":45})", 0, 1, 0, 1));
  // Level 3 is missing from the reply. Its earlier value shows whether a good reply leaves
  // unmapped levels alone or fills them with the default of 100.
  engine::PlayerPrefs::SetInt(LevelTimeKey(3), 77);
  // The address ends in a slash here. The server answers on its one path, so the request arrives
  // only if the slash is not doubled when the path is added.
  ApplicationScene::configUrlOption = server.url() + "/";
  // The package is set after the component was added and still appears in the body, so the request
  // has to be built later than AddComponent. Building it earlier would send the previous value.
  AddApplication().gamePackage = "org.example.closet";
  ASSERT_TRUE(RunBoot());

  // The body is compared as text, so the order of the keys and the explicit null for the
  // countdowns are part of what is checked.
  EXPECT_EQ(
      server.body(),
      R"({"gamePackage":"org.example.closet","gameName":"Lumora","version":"1.1.7","countdownTimePerLevel":null})");
  EXPECT_EQ(server.contentType(), "application/json");
  EXPECT_EQ(Stored(LevelTimeKey(1)), 30);
  EXPECT_EQ(Stored(LevelTimeKey(2)), 45);
  EXPECT_EQ(Stored(LevelTimeKey(3)), 77);  // not in the reply: left as it was
  // The defaults belong to the failure path. After a good reply, levels it does not name must not
  // gain a key.
  for (int n = 4; n <= 120; ++n) EXPECT_FALSE(Has(LevelTimeKey(n))) << n;
  EXPECT_EQ(Stored(kIsOpenLog.key), 0);
  EXPECT_EQ(Stored(kIsOpenInterstitial.key), 1);
  EXPECT_EQ(Stored(kIsOpenRewardedVideo.key), 0);
  EXPECT_EQ(Stored(kIsOpenBanner.key), 1);
  EXPECT_EQ(Stored(kIsStart.key), 0);
  EXPECT_EQ(log_.Count("request error"), 0);
  // The countdown table travels as a string inside the JSON, so its quotes appear escaped in the
  // logged reply.
  EXPECT_EQ(log_.Count(R"("countdownTimePerLevel":"{\"1\":30,\"2\":45}")"), 1) << "the reply is logged";
}

TEST_F(BootRoutine, FailedRequestsStoreTheDefaults) {
  struct Case {
    std::string name;
    int status;
    bool serverUp;
    std::string logged;
  };
  // The last case matches just the prefix, because the rest depends on how the connection failed.
  // Its status of 200 is never sent, as the server is gone before the boot starts.
  const std::vector<Case> cases = {
      {"server error", 500, true, "request error: HTTP/1.1 500"},
      {"not found", 404, true, "request error: HTTP/1.1 404"},
      {"nobody listening", 200, false, "request error: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // AppInitializeOver is process-wide. If it were still true from the previous case, RunBoot
    // would succeed at once without a boot, and preferences left over from that case could pass
    // for fresh defaults.
    ResetAll();
    engine::PlayerPrefs::DeleteAll();
    log_.Clear();
    std::string url;
    {
      auto server = std::make_unique<ConfigServer>();
      // The body is a good one with values unlike the defaults (30 for level 1, all switches 0).
      // If a 500 or 404 reply were parsed anyway, ExpectDefaults would fail.
      server->Answer(boot_test::Reply(R"({"1":30})", 0, 0, 0, 0), c.status);
      url = server->url();
      // The address is taken before the server goes away, so the request goes to a port that was
      // just given up.
      if (!c.serverUp) server.reset();
      ApplicationScene::configUrlOption = url;
      engine::GameObject& go = engine::GameObject::Create("Application");
      go.AddComponent<ApplicationScene>();
      ASSERT_TRUE(RunBoot());
      // A second application component is refused while one lives, so this one has to be gone
      // before the next case adds its own. The extra step lets the destruction take effect.
      engine::Destroy(go);
      engine_->Step();
    }
    ExpectDefaults();
    EXPECT_EQ(log_.Count(c.logged), 1) << ::testing::PrintToString(log_.texts());
  }
}

TEST_F(BootRoutine, AnUnreadableReplyIsAFailedRequestThatChangesNothingButTheDefaults) {
  // Several of these are partly readable. The level case, for instance, also maps level 1 to 30,
  // and that value must not be stored: one bad entry drops the whole reply.
  const std::vector<std::pair<std::string, std::string>> replies = {
      {"not JSON", "Service temporarily unavailable"},
      {"no data", R"({"code":500,"msg":"maintenance"})"},
      {"countdown text not an object", boot_test::Reply("oops", 0, 0, 0, 0)},
      {"a level beyond the game", boot_test::Reply(R"({"1":30,"TidyNest_PlayerLevel":1})", 0, 0, 0, 0)},
      {"a switch as text",
       R"({"data":{"countdownTimePerLevel":"{}","isOpenLog":"0","isOpenInterstitial":0,"isOpenRewardedVideo":0,"isOpenBanner":0}})"},
  };
  ConfigServer server;
  for (const auto& [name, reply] : replies) {
    SCOPED_TRACE(name);
    ResetAll();
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::SetInt(kPlayerLevel.key, 7);
    engine::PlayerPrefs::SetInt(kPlayerCash.key, 321);
    // Level 5 is given a value other than 100, because on a failed request the defaults overwrite
    // stored level times. The player's level and cash above must stay as they are.
    engine::PlayerPrefs::SetInt(LevelTimeKey(5), 42);
    log_.Clear();
    server.Answer(reply);
    ApplicationScene::configUrlOption = server.url();
    engine::GameObject& go = engine::GameObject::Create("Application");
    go.AddComponent<ApplicationScene>();
    ASSERT_TRUE(RunBoot());
    engine::Destroy(go);
    engine_->Step();

    ExpectDefaults();
    EXPECT_EQ(Stored(kPlayerLevel.key), 7);
    EXPECT_EQ(Stored(kPlayerCash.key), 321);
    EXPECT_EQ(log_.Count("request error: unreadable reply from " + server.url() + "/demand/getConfig: "), 1)
        << ::testing::PrintToString(log_.texts());
  }
}

TEST_F(BootRoutine, TheApplicationObjectIsTheOneHostAndSurvivesSceneLoads) {
  // The object is made under another name to show that the component renames it. The native layer
  // addresses its messages to "_VTLibraryHost_", so they depend on that name.
  ApplicationScene& app = AddApplication("Boot Object");
  EXPECT_EQ(app.gameObject().name(), "_VTLibraryHost_");
  EXPECT_EQ(QSApplication::AppInstance.get(), &app);
  EXPECT_NE(app.gameObject().GetComponent<QSSound2D>(), nullptr);
  EXPECT_EQ(engine::Application::targetFrameRate(), 60);

  engine::GameObject& second = engine::GameObject::Create("Second");
  second.AddComponent<ApplicationScene>();
  EXPECT_EQ(
      log_.Count("VTLibrary: There can be only one instance for QSApplication. This gameObject would be "
                 "destroyed"),
      1);
  // The scene load shows two things: the first object is carried over, while the refused second
  // one is gone.
  engine::SceneManager::LoadScene("Fixture1");
  engine_->Step();
  engine_->Step();
  EXPECT_EQ(engine::GameObject::Find("Second"), nullptr);
  EXPECT_EQ(engine::GameObject::Find("_VTLibraryHost_"), &app.gameObject());
  EXPECT_EQ(QSApplication::AppInstance.get(), &app);
  // Only the first one boots.
  ASSERT_TRUE(RunBoot());
  // A second boot routine would write this line again, so a count of one proves that the duplicate
  // did not start its own.
  EXPECT_EQ(log_.Count("RemoteConfig Not Inited. Delay Init."), 1);
}

TEST_F(BootRoutine, TheNativeLayerReachesTheLifeCycleEventsByName) {
  AddApplication();
  int background = 0, foreground = 0;
  QSApplication::onApplicationDidEnterBackground.AddListener([&] { ++background; });
  QSApplication::onApplicationWillEnterForeground.AddListener([&] { ++foreground; });
  // SendMessage finds the object by name and the method by its text. Renaming either one breaks
  // this link without a compile error.
  EXPECT_TRUE(engine::SendMessage("_VTLibraryHost_", "ApplicationDidEnterBackground"));
  EXPECT_TRUE(engine::SendMessage("_VTLibraryHost_", "ApplicationWillEnterForeground"));
  EXPECT_TRUE(engine::SendMessage("_VTLibraryHost_", "Native_Callback", "16#$#0#$#"));
  EXPECT_EQ(background, 1);
  EXPECT_EQ(foreground, 1);
}

TEST_F(BootRoutine, FocusChangesAreLoggedWithTheDateAndTime) {
  AddApplication();
  engine_->SendApplicationFocus(false);
  engine_->SendApplicationFocus(true);
  // The searched texts run into the start of the date, so a line without it would not match. Each
  // text must occur once, which also shows that one focus change does not log both.
  EXPECT_EQ(log_.Count("ApplicationScene--------进入后台 20"), 1);
  EXPECT_EQ(log_.Count("ApplicationScene--------进入前台 20"), 1);
}

}  // namespace
