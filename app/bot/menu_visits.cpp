// The auto-player's visits to the menus around the puzzle, each asked for on
// the command line: the settings panel (--bot-settings) and the hidden debug
// panel (--bot-debug), a video reward with no video to come (--bot-video-tip).
#include <functional>
#include <string>

#include "app/bot/auto_player.h"
#include "app/bot/scene_probe.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

namespace bot {

namespace {

// "on" or "off" as the toggle's icon shows it (the off sprites end in "2").
std::string IconState(const char* name) {
  engine::GameObject* go = FindActive(name);
  const engine::Image* image = go ? go->GetComponent<engine::Image>() : nullptr;
  // A toggle that is not on show, or has no image or sprite, reads as "?", so the report still
  // names all three.
  if (!image || !image->sprite()) return "?";
  return engine::Resources::PathOf(image->sprite().get()).ends_with("2") ? "off" : "on";
}

// Reads the icons on the screen and not the stored settings, so the line tells what a tap visibly
// changed.
void ReportPanel(const std::string& when) {
  Report("Bot: settings " + when + ": vibrate " + IconState("SettingVibrate") + ", sound " +
         IconState("SettingSound") + ", music " + IconState("SettingMusic"));
}

// Null for any other word, "hold" among them, which makes VisitSettings skip the tap.
const char* ButtonOf(const std::string& toggle) {
  if (toggle == "vibrate") return "SettingVibrate";
  if (toggle == "sound") return "SettingSound";
  if (toggle == "music") return "SettingMusic";
  return nullptr;
}

}  // namespace

// Runs once: the flag is set before the first wait, so a later call returns at once. The close
// button stands for the whole panel, its presence meaning open and its absence closed.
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
    // "hold" works from any place in the list: with "hold, sound" the sound button is still tapped
    // before the panel is held open.
    hold = hold || toggle == "hold";
    const char* button = ButtonOf(toggle);
    if (!button) continue;
    co_await TapButton(button);
    ReportPanel("after " + toggle);
  }
  if (hold) {
    Report("Bot: keeps the settings panel open");
    // WaitFor is given the address of the predicate, so it must be a named local that lives in the
    // coroutine while it is suspended. As this one stays false, the wait has no end of its own.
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

// Only on the first level of the run, and only with a level asked for. It ends the run itself
// through Finish once the wanted title shows.
engine::Routine AutoPlayer::VisitDebugPanel() {
  if (options.debugLevel == 0 || current_ != 0) co_return;
  const float w = static_cast<float>(engine::Screen::width()),
              h = static_cast<float>(engine::Screen::height());
  const float e = 4;  // pixels in from the edges
  // One round along the edges, corner, middle, corner. On a 1080 by 1920 screen it goes (4, 1916),
  // (540, 1916), (1076, 1916), (1076, 960), (1076, 4), (540, 4), (4, 4), (4, 960).
  const engine::Vector2 gesture[] = {{e, h - e}, {w / 2, h - e}, {w - e, h - e}, {w - e, h / 2},
                                     {w - e, e}, {w / 2, e},     {e, e},         {e, h / 2}};
  Report("Bot: taps the corners and edges for the debug panel");
  for (engine::Vector2 p : gesture) {
    Tap(p);
    // Two frames after each tap keep the taps of the round from falling into the same frame.
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
  }
  co_await TapButton("DebugLevel");
  Report("Bot: debug panel open, device id \"" + TextOf("DebugId") + "\"");
  const std::string number = std::to_string(options.debugLevel);
  // The text goes in after the tap on DebugLevel, and a frame passes before Return, so the number
  // and the key do not arrive together.
  engine::Input::InjectText(number);
  co_await engine::NextFrame{};
  if (options.debugHold) {
    Report("Bot: keeps the debug panel open");
    const std::function<bool()> never = [] { return false; };
    Expect("nothing (the debug panel stays open)");
    co_await WaitFor(&never);
  }
  // Down and up are both injected, so that the key is not left held.
  engine::Input::InjectKey(engine::KeyCode::Return, true);
  engine::Input::InjectKey(engine::KeyCode::Return, false);
  const std::string title = "LEVEL " + number;
  // The title of the scene the panel loads (this one's goes with it).
  const engine::Ref<engine::GameObject> before(FindActive("LevelText"));
  // The old title object must be gone first. Otherwise asking for the level already on show would
  // match its title at once, before the panel had loaded anything.
  const std::function<bool()> shown = [before, title] {
    return !before && FindActive("LevelText") && TextOf("LevelText") == title;
  };
  Expect("the debug panel's level " + number);
  co_await WaitFor(&shown);
  Finish(0, "Bot: the debug panel opened " + title);
}

// Tried once in a run, whatever the answer, as the flag is set before the tap.
engine::Routine AutoPlayer::TryVideoReward() {
  if (!options.videoTip || videoTried_) co_return;
  videoTried_ = true;
  co_await TapButton("RvCash");
  // A video (waited out and closed by WaitFor) or the tip saying none comes.
  const std::function<bool()> answered = [] { return FindActive("RVTipText") || !FindActive("RvCash"); };
  Expect("a video or the tip that none can come");
  co_await WaitFor(&answered);
  // The button decides: if it has left the screen the reward counts as given, if it is still there
  // beside the tip it does not.
  videoRewarded_ = !FindActive("RvCash");
  if (FindActive("RVTipText")) {
    char when[32];
    std::snprintf(when, sizeof when, "%.2f", engine::Engine::Current().time().time);
    Report("Bot: the video tip says \"" + TextOf("RVTipText") + "\" at " + when + " s");
  }
}

}  // namespace bot
