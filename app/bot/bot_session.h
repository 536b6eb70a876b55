// The auto-player's part of a run of the game binary: plans the levels
// before the game's engine starts, then puts the auto-player into the
// running engine, and says how the run ended.
#pragma once

#include <memory>
#include <string>

#include "app/bot/auto_player.h"
#include "app/bot/bot_options.h"
#include "app/bot/level_plans.h"

namespace bot {

class BotSession {
 public:
  // Plans the run (no engine may be running); nullptr with `error` when a
  // level cannot be planned.
  static std::unique_ptr<BotSession> Prepare(const BotOptions& options, const PlanRequest& request,
                                             std::string& error);

  // Adds the auto-player to the running engine on an object that survives
  // scene loads. `paced`: a person watches, so it acts at a person's pace.
  void Start(bool paced);
  // Whether the auto-player has come to an end.
  bool done() const { return result_->exitCode >= 0; }
  // The auto-player's exit code once it is done, else `otherwise`.
  int ExitCode(int otherwise) const { return done() ? result_->exitCode : otherwise; }

 private:
  BotOptions options_;
  std::vector<LevelPlan> plans_;
  std::shared_ptr<BotResult> result_ = std::make_shared<BotResult>();
};

}  // namespace bot
