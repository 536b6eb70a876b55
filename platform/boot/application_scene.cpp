/*
 * Runs the start-up as one coroutine that awaits two others: the poll of the ads layer, then the
 * configuration request, whose outcome comes back through pointers. Either the server's reply or
 * the defaults are stored before AppInitializeOver is set, so code waiting on that flag finds
 * settings in place. A capped ads wait and the fallback for a failed request let the boot go on
 * without either service. Progress is kept in statics, which ResetStatics clears along with those
 * of the base class.
 */
#include "platform/boot/application_scene.h"

#include <chrono>
#include <ctime>
#include <memory>
#include <thread>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/main_thread.h"
#include "engine/player_prefs.h"
#include "engine/run_state.h"
#include "engine/serialize.h"
#include "engine/web_request.h"
#include "game/game_manager.h"
#include "platform/ads/ad_keys.h"
#include "platform/boot/boot_links.h"
#include "platform/boot/remote_config.h"
#include "platform/sound/qs_sound2d.h"

namespace {

// "yyyy/MM/dd HH:mm:ss" in local time.
std::string LocalDateTime() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &local);
  return text;
}

// On the simulated clock a run must not depend on how fast the server
// answers: the reply is awaited within the frame (the request's own timeout
// bounds it), and its delivery is run at once.
void AwaitWithinFrame(engine::WebRequest& request) {
  using Clock = std::chrono::steady_clock;
  // Five seconds beyond the request's own timeout, so that timeout should end the wait first and
  // this deadline, followed by Abort, is the backstop.
  const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(remote_config::kTimeoutSeconds + 5);
  while (!request.isDone()) {
    // This loop holds up the frame, so queued main-thread work has to be run from here; a reply
    // delivered through that queue would otherwise not arrive before the deadline.
    engine::MainThread::Drain();
    if (request.isDone()) break;
    if (Clock::now() >= giveUp) {
      request.Abort();
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace

void ApplicationScene::Serialize(engine::Archive& ar) { ar("gamePackage", gamePackage); }

bool ApplicationScene::SuperOnAwake() {
  // The console log stays as the command line set it (--verbose).
  if (!QSApplication::SuperOnAwake()) return false;
  StartCoroutine(Boot());
  return true;
}

std::string ApplicationScene::ConfigBaseUrl() {
  if (!configUrlOption.empty()) return configUrlOption;
  return engine::PlayerPrefs::GetString(remote_config::kConfigUrlKey, "");
}

engine::Routine ApplicationScene::Boot() {
  QSSound2D::isLoadFromResources = true;
  boot_links::StartNativeBridge();
  engine::Debug::Log("RemoteConfig Not Inited. Delay Init.");
  co_await AdLayerWait();

  std::string error;
  bool stored = false;
  // The pointers refer to locals of this coroutine, which live on in its frame while it is
  // suspended. They are read only after FetchConfig has finished.
  co_await FetchConfig(&error, &stored);
  if (!stored) {
    engine::Debug::Log("request error: " + error);
    // A server that was asked for and failed is worth a line on the console;
    // without one the defaults are the plan.
    if (error.rfind("no configuration server", 0) != 0)
      engine::Debug::LogWarning("The configuration server gave no usable answer (" + error +
                                "); the game plays with its built-in switches and countdowns");
    remote_config::StoreDefaults();
  }

  // Read after Store or StoreDefaults has run, so a value written by either is the one that
  // counts.
  if (ReadInt(kIsOpenLog) == 1) {
    boot_links::MarkAppOpen();
    co_await engine::WaitForSeconds(0.5f);
    boot_links::MarkLoadingStart();
  }
  engine::PlayerPrefs::SetInt(kIsStartKey, 0);
  // Comes last because Loading waits for it before it opens the game; a step with a wait placed
  // below could overlap the game's start.
  AppInitializeOver = true;
}

engine::Routine ApplicationScene::AdLayerWait() {
  // Counting from 0 with a layer that never gets ready, this makes 16 polls and 15 waits of 1 s,
  // then the boot goes on.
  while (!boot_links::IsMaxSDKInitialized() && delayCount < kMaxAdLayerWaits) {
    ++delayCount;
    co_await engine::WaitForSeconds(1);
  }
  Inited = true;
  GameManager::LoadTemplate();
}

engine::Routine ApplicationScene::FetchConfig(std::string* error, bool* stored) {
  const std::string body = remote_config::RequestBody(gamePackage);
  WriteInt(kCuntDown, 0);
  const std::string url = remote_config::EndpointUrl(ConfigBaseUrl(), *error);
  // Leaves before anything is sent, with *stored still false, so Boot falls back to the defaults.
  if (url.empty()) co_return;

  std::shared_ptr<engine::WebRequest> request =
      engine::WebRequest::Post(url, body, remote_config::kContentType);
  request->SetRequestHeader("Content-Type", remote_config::kContentType);
  request->timeout = remote_config::kTimeoutSeconds;
  std::shared_ptr<engine::WebRequestAsyncOperation> sent = request->SendWebRequest();
  // On the virtual clock the reply is awaited in place, and the co_await below is skipped once the
  // request is done. On the real clock the coroutine suspends there instead.
  if (engine::Engine::Current().config().virtualClock) AwaitWithinFrame(*request);
  if (!request->isDone()) co_await sent;

  if (request->result() != engine::WebRequestResult::Success) {
    *error = request->error().empty() ? "the request failed" : request->error();
    co_return;
  }
  std::optional<remote_config::Reply> reply = remote_config::ParseReply(request->text(), *error);
  if (!reply) {
    *error = "unreadable reply from " + url + ": " + *error;
    co_return;
  }
  remote_config::Store(*reply);
  engine::Debug::Log(reply->text);
  *stored = true;
}

void ApplicationScene::Update() {
  // The base method stamps the frame time that Busy measures from. Without this call the stamp
  // would go stale and Busy would soon stay true.
  QSApplication::Update();
  if (engine::Input::GetKeyUp(engine::KeyCode::Escape) && !engine::Input::GetKeyUp(engine::KeyCode::Menu))
    boot_links::ConfirmQuit();
}

void ApplicationScene::OnApplicationFocus(bool focused) {
  // Runs on gaining and on losing focus, so reminders from an earlier loss are cleared before new
  // ones are added.
  boot_links::ClearAllLocalNotifications();
  if (!focused) boot_links::AddCommonLocalNotifications();
  engine::Debug::Log(
      std::string(focused ? "ApplicationScene--------进入前台 " : "ApplicationScene--------进入后台 ") +
      LocalDateTime());
}

void ApplicationScene::ResetStatics() {
  QSApplication::ResetStatics();
  AppInitializeOver = false;
  Inited = false;
  delayCount = 0;
  configUrlOption.clear();
  boot_links::ResetForTests();
}

TN_RUN_STATE("ApplicationScene", [] { ApplicationScene::ResetStatics(); });
