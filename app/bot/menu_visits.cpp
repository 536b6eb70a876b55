// The auto-player's visits to the menus around the puzzle, each asked for on
// the command line: the settings panel (--bot-settings).
#include <functional>
#include <string>

#include "app/bot/auto_player.h"
#include "app/bot/scene_probe.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/ui/image.h"

namespace bot {

namespace {

// "on" or "off" as the toggle's icon shows it (the off sprites end in "2").
std::string IconState(const char* name) {
  engine::GameObject* go = FindActive(name);
  const engine::Image* image = go ? go->GetComponent<engine::Image>() : nullptr;
  if (!image || !image->sprite()) return "?";
  return engine::Resources::PathOf(image->sprite().get()).ends_with("2") ? "off" : "on";
}

void ReportPanel(const std::string& when) {
  Report("Bot: settings " + when + ": vibrate " + IconState("SettingVibrate") + ", sound " +
         IconState("SettingSound") + ", music " + IconState("SettingMusic"));
}

const char* ButtonOf(const std::string& toggle) {
  if (toggle == "vibrate") return "SettingVibrate";
  if (toggle == "sound") return "SettingSound";
  if (toggle == "music") return "SettingMusic";
  return nullptr;
}

}  // namespace

engine::Routine AutoPlayer::VisitSettings() {
  if (options.settings.empty() || settingsVisited_) co_return;
  settingsVisited_ = true;
  co_await TapButton("Setting");
  const std::function<bool()> open = [] { return FindActive("SettingClose") != nullptr; };
  Expect("the settings panel");
  co_await WaitFor(&open);
  ReportPanel("open");
  bool hold = false;
  for (const std::string& toggle : options.settings) {
    hold = hold || toggle == "hold";
    const char* button = ButtonOf(toggle);
    if (!button) continue;
    co_await TapButton(button);
    ReportPanel("after " + toggle);
  }
  if (hold) {
    Report("Bot: keeps the settings panel open");
    const std::function<bool()> never = [] { return false; };
    Expect("nothing (the settings panel stays open)");
    co_await WaitFor(&never);
  }
  co_await TapButton("SettingClose");
  const std::function<bool()> closed = [] { return FindActive("SettingClose") == nullptr; };
  Expect("the settings panel to close");
  co_await WaitFor(&closed);
  Report("Bot: settings panel closed");
}

}  // namespace bot
