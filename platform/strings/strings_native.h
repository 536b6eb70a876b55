// What the strings' prompts ask of the native bridge.
#pragma once

#include <string>

namespace StringsNative {

void FirstTimeRating(const std::string& title, const std::string& message, const std::string& rateUrl);
void RegisterNotification();

}  // namespace StringsNative
