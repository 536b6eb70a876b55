#include "platform/strings/strings_native.h"

// Until the bridge exists the prompts reach nothing, as in its test mode.
namespace StringsNative {

void FirstTimeRating(const std::string&, const std::string&, const std::string&) {}
void RegisterNotification() {}

}  // namespace StringsNative
