// The once-only prompts' markers in the settings store.
#pragma once

namespace PromptKeys {

// int, default 0: 1 once the first-time rating prompt has been made.
inline constexpr const char* kFirstRateShow = "first_rate_show";
// int, default 0: 1 once the notification registration has been made.
inline constexpr const char* kRegisterNotification = "register_notification";

}  // namespace PromptKeys
