// What the auto-player is asked to do, from the command line (--bot and its
// companions; see AddBotOptions for their help texts).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/math.h"

namespace CLI {
class App;
}

namespace bot {

// How the auto-player ends each level.
enum class FinishMode {
  Full,      // fills every wardrobe; the level ends by itself at 100 %
  Complete,  // stops once the complete button shows (75 %) and presses it
  Next,      // stops once the next button shows (55 %) and presses it
};

enum class PointerPhase { Move, Down, Up };

struct BotOptions {
  int levels = 0;  // levels to play; 0: no auto-player
  FinishMode finish = FinishMode::Full;
  // presses restart once, after the first stroke of the first level that offers
  // it (the guided first levels do not)
  bool restartOnce = false;
  // In the first level: once the first star lights, sends items back in
  // revert mode until it goes out again, then places them again.
  bool revertOnce = false;
  // In the first level: opens the skin collection from the HUD, unlocks the
  // first locked skin the cash pays for and closes it again.
  bool collectionOnce = false;
  // Lets every timed task run out: after a task announcement it stops
  // playing until the more-time offer opens, then declines it.
  bool loseTasks = false;
  // Accepts the princess offers (and plays their bonus levels) instead of refusing them.
  bool princess = false;
  // In the first level, once it has started: opens the settings panel, taps
  // these toggles ("vibrate", "sound", "music") in order and closes it
  // again; "look" only opens and closes it, "hold" keeps it open for good.
  std::vector<std::string> settings;
  // Once its first level has started: opens the hidden debug panel by its
  // corner gesture, enters this level (1..30) and ends the run in it; 0: no.
  int debugLevel = 0;
  // With --bot-debug: keep the panel open instead of entering the level.
  bool debugHold = false;
  // On the first success screen that asks a video for the multiplied reward,
  // taps it once first (the tip says when no video can come).
  bool videoTip = false;
  // Once its first level has started: opens the level selection from the
  // HUD, turns to the page of this displayed level (1..120), chooses it and
  // ends the run once it shows; 0: no.
  int selectLevel = 0;

  // Where the pointer input goes. Unset: straight into the engine's input, as
  // the window would feed it. Set: handed to a device's own input path (the
  // browser build passes every event to the page, which sends it back as a
  // real touch).
  std::function<void(PointerPhase, engine::Vector2)> relay;

  bool enabled() const { return levels > 0; }
};

const char* ToString(FinishMode mode);

// A line of the run's progress (one per level as it is planned and played):
// logged, and on standard output even without --verbose.
void Report(const std::string& line);

// Adds --bot[=N], --bot-finish=full|complete|next, --bot-restart, --bot-revert,
// --bot-settings and --bot-collection.
void AddBotOptions(CLI::App& app, BotOptions& options);

}  // namespace bot
