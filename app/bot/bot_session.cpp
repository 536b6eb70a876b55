/*
 * Planning happens in Prepare, and Start hands the finished plans and options to an AutoPlayer
 * component. Start also passes on the result object that done() and ExitCode() read, so the
 * session can report an ending that the component wrote.
 */
#include "app/bot/bot_session.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"

namespace bot {

std::unique_ptr<BotSession> BotSession::Prepare(const BotOptions& options, const PlanRequest& request,
                                                std::string& error) {
  auto session = std::unique_ptr<BotSession>(new BotSession());
  session->options_ = options;
  if (!PlanLevels(request, session->plans_, error)) return nullptr;
  return session;
}

void BotSession::Start(bool paced) {
  engine::GameObject& host = engine::GameObject::Create("AutoPlayer");
  // The start scene loads only at the end of the first frame.
  engine::DontDestroyOnLoad(host);
  AutoPlayer* player = host.AddComponent<AutoPlayer>();
  player->options = options_;
  player->plans = plans_;
  player->paced = paced;
  player->result = result_;
  std::string levels;
  for (const LevelPlan& p : plans_) levels += (levels.empty() ? "" : ", ") + p.plan.level;
  engine::Debug::Log("Bot: playing " + levels + " (finish: " + ToString(options_.finish) + ")");
}

}  // namespace bot
