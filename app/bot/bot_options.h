// What the auto-player is asked to do, from the command line (--bot and its
// companions; see AddBotOptions for their help texts).
#pragma once

#include <string>
#include <vector>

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

struct BotOptions {
  int levels = 0;  // levels to play; 0: no auto-player
  FinishMode finish = FinishMode::Full;
  bool restartOnce = false;  // presses restart once in the first level, after its first stroke
  // In the first level: once the first star lights, sends items back in
  // revert mode until it goes out again, then places them again.
  bool revertOnce = false;
  // In the first level: opens the skin collection from the HUD, unlocks the
  // first locked skin the cash pays for and closes it again.
  bool collectionOnce = false;
  // In the first level, once it has started: opens the settings panel, taps
  // these toggles ("vibrate", "sound", "music") in order and closes it
  // again; "look" only opens and closes it, "hold" keeps it open for good.
  std::vector<std::string> settings;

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
