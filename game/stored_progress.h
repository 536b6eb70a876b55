// The player's stored level, loop count and cash, read the way the game
// plays them. A number stored beyond its range is clamped into it (the level
// into 1..levelCount, the loop count to 0 or more, cash into 0..2^31-1), a
// value stored as text or as a float is read as the number it holds, and a
// value that holds no number reads as the key's default. Reading never
// writes: the store keeps what it holds until the game stores a new value.
// The game manager and the auto-player both read through here, so that the
// auto-player plans the level the game really plays.
#pragma once

#include <cstdint>

namespace engine {
class PrefsStore;
}

namespace stored_progress {

// `report`: log a warning when the stored value is not used as it is.
int32_t Level(const engine::PrefsStore& store, bool report = true);
int32_t Loop(const engine::PrefsStore& store, bool report = true);
int32_t Cash(const engine::PrefsStore& store, bool report = true);

// The same, from the running engine's store.
int32_t Level();
int32_t Loop();
int32_t Cash();

}  // namespace stored_progress
