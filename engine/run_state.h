// Run state: everything process-wide that outlives a scene (the game
// manager's level, loop and toggles, the service singletons, cached tables,
// queued main-thread work...). Each piece registers its reset once, in the
// source file that defines it:
//
//   TN_RUN_STATE("GameManager", [] { GameManager::ResetStatics(); });
//
// ResetRunState() runs every registered reset, bringing the process back to
// how a fresh start finds it; tests call it instead of keeping lists of
// statics. A binary holds the resets of exactly the code it links, so a
// piece of state is never left behind for being forgotten in a list.
// RunStateNames() lists what is registered (`grep -rn TN_RUN_STATE` lists
// the places).
#pragma once

#include <string>
#include <vector>

namespace engine {

struct RunStateRegistration {
  RunStateRegistration(const char* name, void (*reset)());
};

// Runs every registered reset, in the order they registered.
void ResetRunState();
// The names of the registered pieces, in registration order.
std::vector<std::string> RunStateNames();

}  // namespace engine

#define TN_RUN_STATE_JOIN2(a, b) a##b
#define TN_RUN_STATE_JOIN(a, b) TN_RUN_STATE_JOIN2(a, b)
#define TN_RUN_STATE(name, reset) \
  static const ::engine::RunStateRegistration TN_RUN_STATE_JOIN(tnRunState_, __LINE__) { name, reset }
