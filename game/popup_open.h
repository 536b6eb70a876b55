// What the game's small popups share: opening a layout by content path
// under a parent, and the common button feedback.
#pragma once

#include <functional>
#include <string>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class UIEvent;

// The layout at `path` instantiated under `parent` (placed at its origin).
// A missing or unreadable layout gives nullptr and one log line per path
// for the whole run; the game goes on without the popup.
engine::GameObject* OpenPopupLayout(const std::string& path, engine::Transform* parent);

// Pressing scales the button to 0.875 and releasing back to 1 (0.15 s
// each); a click gives haptic feedback 1 and "Common:button", then runs
// `onClick` (when the button still exists).
void WirePopupButton(UIEvent* button, std::function<void()> onClick);

// Forgets which layouts were reported missing (a new run).
void ResetPopupReports();
