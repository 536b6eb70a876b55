/*
 * Keeps the pointer to the current game manager, which callers must test for nullptr and the
 * run-state hook clears again, and turns guidance steps into names, with "" outside 0 to 10.
 */
#include "core/game_manager_hooks.h"

#include "engine/run_state.h"

namespace {
IGameManager* g_instance = nullptr;  // not owned: the game manager registers itself
}

IGameManager* GameManagerInstance() { return g_instance; }
void SetGameManagerInstance(IGameManager* instance) { g_instance = instance; }

const char* ToString(GuideStep step) {
  static constexpr const char* kNames[] = {"None",  "Step1", "Step2", "Step3", "Step4", "Step5",
                                           "Step6", "Step7", "Step8", "Step9", "Step10"};
  auto i = static_cast<int32_t>(step);
  return i >= 0 && i <= 10 ? kNames[i] : "";
}

TN_RUN_STATE("IGameManager", [] { SetGameManagerInstance(nullptr); });
