/*
 * Hands the prompts that Common runs once on to the VTNative instance, with their arguments
 * unchanged and nothing kept here.
 */
#include "platform/strings/strings_native.h"

#include "platform/native/vt_native.h"

namespace StringsNative {

void FirstTimeRating(const std::string& title, const std::string& message, const std::string& rateUrl) {
  VTNative::Instance().FirstTimeRating(title, message, rateUrl);
}

void RegisterNotification() { VTNative::Instance().RegisterNotification(); }

}  // namespace StringsNative
