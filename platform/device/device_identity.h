// The device's own identifier, as the engine would report it: stable for
// one machine, derived from its machine id (never the id itself).
#pragma once

#include <string>

namespace device {

// 32 hex digits; "unknown" when the machine has no id to derive it from.
std::string DeviceIdentifier();

}  // namespace device
