/*
 * Registers the five task components by type and gathers the reset of their static state into one
 * function, which the run-state entry "Tasks" calls.
 */
#include "game/task_components.h"

#include "engine/component_registry.h"
#include "engine/run_state.h"
#include "game/count_down.h"
#include "game/get_more_time.h"
#include "game/get_more_time_total.h"
#include "game/level_panel.h"
#include "game/popup_open.h"
#include "game/time_challenge.h"

void RegisterTaskComponents() {
  engine::ComponentRegistry::Register<CountDown>();
  engine::ComponentRegistry::Register<GetMoreTimeTotal>();
  engine::ComponentRegistry::Register<TimeChallenge>();
  engine::ComponentRegistry::Register<GetMoreTime>();
  engine::ComponentRegistry::Register<LevelPanel>();
}

// A component with statics of its own needs a line here too, or its state outlives the reset.
void ResetTaskStatics() {
  CountDown::ResetStatics();
  GetMoreTimeTotal::ResetStatics();
  TimeChallenge::ResetStatics();
  GetMoreTime::ResetStatics();
  LevelPanel::ResetStatics();
  ResetPopupReports();
}

TN_RUN_STATE("Tasks", [] { ResetTaskStatics(); });
