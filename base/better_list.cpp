/*
 * Keeps engine headers out of the list template, which needs only frame numbers.
 */
#include "base/better_list.h"

#include "engine/engine.h"
#include "engine/time.h"

namespace base::detail {

int PoolFrameCount() { return engine::Engine::CurrentOrNull() ? engine::Time::frameCount() : 0; }

}  // namespace base::detail
