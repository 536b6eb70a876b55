// The auto-player on a dressing level: the forms are always in view, so the
// plan's strokes are played as they are: a tap on the basket, a press on the
// wall beside the first form and a drag across the forms that want the
// piece, then the success screen as on any level.
#include <functional>
#include <optional>
#include <string>

#include "app/bot/auto_player.h"
#include "app/bot/scene_probe.h"
#include "core/item_basket.h"
#include "core/level_controller.h"
#include "core/special_level_controller.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "tools/solver/level_session.h"

using engine::NextFrame;
using engine::Vector2;

namespace bot {

namespace {
constexpr double kRetrySeconds = 3;
double Now() { return engine::Engine::Current().time().unscaledTime; }
}  // namespace

bool AutoPlayer::NewLevelInScene() const {
  const LevelController* c = FindLevel();
  if (c && c != level_.get()) return true;
  const SpecialLevelController* d = FindDressingLevel();
  return d && d != dressing_.get();
}

engine::Routine AutoPlayer::PlayDressingLevel(int index) {
  const LevelPlan& lp = plans[static_cast<size_t>(index)];
  const std::function<bool()> built = [this] {
    const SpecialLevelController* d = FindDressingLevel();
    return d && d != dressing_.get();
  };
  Expect("the dressing level to be built");
  co_await WaitFor(&built);
  dressing_ = FindDressingLevel();
  level_ = nullptr;
  if (dressing_->LevelName() != lp.plan.level) {
    Finish(kExitStuck,
           "Bot: the scene shows " + dressing_->LevelName() + " where the plan expects " + lp.plan.level);
    co_return;
  }
  stars_ = "000";

  // The first level of a run waits for a tap on the start screen; a level
  // after a success screen starts by itself.
  co_await NextFrame{};
  if (TapPoint("TapToStart")) {
    const std::function<bool()> started = [] { return !TapPoint("TapToStart").has_value(); };
    engine::Debug::Log("Bot: " + LevelLabel() + " waits for a tap to start");
    co_await Pause(0.8f);
    if (const std::optional<Vector2> p = TapPoint("TapToStart")) Tap(*p);
    Expect("the start screen of " + LevelLabel() + " to go");
    co_await WaitFor(&started);
  } else {
    engine::Debug::Log("Bot: " + LevelLabel() + " started by itself");
  }
  LogHud(dressing_->LevelName(), "started");
  // The basket row slides in with the progress bar.
  co_await Pause(0.6f);

  for (const solver::PlanVisit& visit : lp.plan.visits)
    for (const solver::PlanStroke& stroke : visit.strokes) {
      if (done_) co_return;
      co_await SelectDressingBasket(stroke.basket);
      const engine::Camera* camera = engine::Camera::main();
      const std::optional<Vector2> press = camera ? ScreenOf(*camera, stroke.pressWorld) : std::nullopt;
      if (!press) {
        Finish(kExitStuck, "Bot: " + LevelLabel() + ": the wall beside the forms is not on the screen");
        co_return;
      }
      co_await Pause(0.3f);
      Press(*press);
      co_await NextFrame{};
      Vector2 at = *press;
      for (const solver::PlanStep& step : stroke.steps) {
        if (const std::optional<Vector2> p = ScreenOf(*camera, step.world)) at = *p;
        MoveTo(at);
        if (paced)
          co_await Pause(0.25f);
        else
          co_await NextFrame{};
      }
      Release(at);
      for (int f = 0; f < solver::kSettleFrames; ++f) co_await NextFrame{};
      NoteStars();
      if (SpecialLevelController* d = dressing_.get())
        engine::Debug::Log("Bot: " + LevelLabel() + ": " + std::to_string(d->PiecesWorn()) + " of " +
                           std::to_string(d->PiecesToWear()) + " pieces worn after basket " + stroke.kind);
    }
  co_await CollectReward();
  co_await VisitStore();
  co_await NextScene();
}

engine::Routine AutoPlayer::SelectDressingBasket(int basket) {
  const std::string label = "basket " + std::to_string(basket + 1);
  std::optional<Vector2> p;
  double at = 0;
  const std::function<bool()> tappable = [this, basket, &p] {
    return dressing_ && (p = BasketPoint(*dressing_, basket)).has_value();
  };
  const std::function<bool()> selected = [this, basket] {
    const SpecialLevelController* d = dressing_.get();
    return !d || (basket < static_cast<int>(d->baskets.size()) &&
                  d->curSelect.get() == d->baskets[static_cast<size_t>(basket)].get());
  };
  const std::function<bool()> selectedOrLate = [&selected, &at] {
    return selected() || Now() - at > kRetrySeconds;
  };
  while (!selected()) {
    Expect(label + " to be tappable");
    co_await WaitFor(&tappable);
    co_await Pause(0.4f);
    if (!dressing_ || !(p = BasketPoint(*dressing_, basket))) continue;
    Tap(*p);
    at = Now();
    Expect(label + " to be selected");
    co_await WaitFor(&selectedOrLate);
  }
  selected_ = basket;
  co_await engine::WaitForSeconds(static_cast<float>(solver::kRowSettleSeconds));
}

}  // namespace bot
