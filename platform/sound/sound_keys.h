// The sound manager's mute switches in the settings store (int, 1 = muted,
// absent = 0).
#pragma once

#include "engine/stored_key.h"

// Everything: the listener volume.
inline constexpr StoredIntKey kSound2DMute{"isSound2DMute", 0};
// New sound effects are refused.
inline constexpr StoredIntKey kSound2DMuteSoundEffect{"isSound2DMuteSoundEffect", 0};
// The background music source is muted.
inline constexpr StoredIntKey kSound2DMuteBackground{"isSound2DMuteBackground", 0};
