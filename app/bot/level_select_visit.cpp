// The auto-player's visit to the level selection (--bot-select-level): it
// opens the selection from the HUD's level button, turns the pages with the
// arrow buttons to the page of the wanted displayed level, looks at it for a
// moment, taps its tile (a level without a star plays its video first) and
// ends the run once that level's title shows.
#include <functional>
#include <string>

#include "app/bot/auto_player.h"
#include "app/bot/scene_probe.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/routine.h"
#include "engine/transform.h"

namespace bot {

namespace {

constexpr const char* kPanel = "StageSelect(Clone)";
constexpr int kTilesPerPage = 12;
// Game seconds the bot looks at the page before it chooses.
constexpr float kLookSeconds = 1;

// The page label ("8 / 10") as a number, 0 when unreadable.
int ShownPage() {
  const std::string label = TextOf("Page");
  try {
    return label.empty() ? 0 : std::stoi(label);
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

engine::Routine AutoPlayer::VisitLevelSelect() {
  if (options.selectLevel == 0 || current_ != 0) co_return;
  const int wanted = options.selectLevel;
  const int page = (wanted - 1) / kTilesPerPage + 1;
  co_await TapButton("LevelSelect");
  const std::function<bool()> open = [] { return FindActive(kPanel) != nullptr && ShownPage() > 0; };
  Expect("the level selection");
  co_await WaitFor(&open);
  Report("Bot: the level selection shows page " + std::to_string(ShownPage()));
  while (ShownPage() != page && !done_) {
    const int before = ShownPage();
    co_await TapButton(before < page ? "right" : "left");
    const std::function<bool()> turned = [before] { return ShownPage() != before; };
    Expect("page " + std::to_string(before) + " to turn");
    co_await WaitFor(&turned);
  }
  Report("Bot: the level selection shows page " + std::to_string(page) + " at " +
         std::to_string(engine::Engine::Current().time().time) + " s");
  engine::WaitForSeconds look(kLookSeconds);
  co_await look;
  const std::string tile = "Level" + std::to_string((wanted - 1) % kTilesPerPage + 1);
  co_await TapButton(tile.c_str());
  Report("Bot: chose level " + std::to_string(wanted) + " in the level selection");
  const std::string title = "LEVEL " + std::to_string(wanted);
  const engine::Ref<engine::GameObject> before(FindActive("LevelText"));
  const std::function<bool()> shown = [before, title] {
    return !before && FindActive("LevelText") && TextOf("LevelText") == title;
  };
  Expect("the level selection's level " + std::to_string(wanted));
  co_await WaitFor(&shown);
  Finish(0, "Bot: the level selection opened " + title);
}

}  // namespace bot
