/*
 * Passes the bridge's actions to functions supplied by the host page, each of which may be unset.
 * Construction asks for the platform name first, and the channel name is later built from it. The
 * device id is created on first use and kept in the preferences, while the device type is worked
 * out from the screen on each call. Banners need s_started to be set beforehand.
 */
#include "platform/native/vt_native_h5.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <random>
#include <stdexcept>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/player_prefs.h"
#include "platform/native/native_action.h"

using A = VTNativeAction;
namespace keys = native_keys;

namespace {
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}
std::string NewGuid() {
  std::random_device rd;
  std::mt19937_64 gen((static_cast<uint64_t>(rd()) << 32) ^ rd());
  const uint64_t a = gen(), b = gen();
  char text[37];
  // The fixed 4 and the bits forced by 0x8000 mark a random version 4 GUID; the fourth group
  // therefore starts with 8, 9, a or b. The text is 36 characters plus the terminator.
  std::snprintf(text, sizeof text, "%08x-%04x-4%03x-%04x-%012llx", static_cast<unsigned>(a >> 32),
                static_cast<unsigned>((a >> 16) & 0xffff), static_cast<unsigned>(a & 0x0fff),
                static_cast<unsigned>(((b >> 48) & 0x3fff) | 0x8000),
                static_cast<unsigned long long>(b & 0xffffffffffffull));
  return text;
}
}  // namespace

std::string WebDeviceType(int width, int height) {
  if (width <= 0 || height <= 0) return "unknown";
  const float a = static_cast<float>(width) / static_cast<float>(height);
  const float b = static_cast<float>(height) / static_cast<float>(width);
  static const std::pair<float, const char*> kinds[] = {{0.6666667f, "iPhone"},   {0.5633803f, "iPhone5"},
                                                        {0.75f, "iPad"},          {0.69849247f, "iPadPro"},
                                                        {0.46182266f, "iPhoneX"}, {0.46205357f, "iPhoneXR"}};
  // Both orientations are tried and the match is exact: 768 by 1024 and 1024 by 768 give "iPad",
  // but 768 by 1023 gives "unknown".
  for (const auto& [ratio, name] : kinds)
    if (a == ratio || b == ratio) return name;
  return "unknown";
}

VTNative_H5::VTNative_H5(NativeTransport t) : transport(std::move(t)) {
  // The transport member is already filled when this asks. With no ask function the answer is
  // empty, and an empty answer or "0" keeps the default "browser".
  const std::string name = CallAction_Retstr(A::ACTION_RETSTR_WEBGL_PLATFORM, "");
  if (!name.empty() && name != "0") platformName_ = Lower(name);
}

void VTNative_H5::CallAction_Void(int actiontype, const std::string& param) {
  if (transport.send) transport.send(actiontype, param);
}

std::string VTNative_H5::CallAction_Retstr(int actiontype, const std::string& param) {
  return transport.ask ? transport.ask(actiontype, param) : std::string();
}

void VTNative_H5::CallAction_Void_Callback(int actiontype, int callbackTag, const std::string& param,
                                           NativeCallback callbackDelegate) {
  // Stored before sending, so a host that replies during the call finds the callback.
  RememberCallback(std::move(callbackDelegate));
  engine::Debug::Log("CallAction_Void_Callback: " + std::to_string(actiontype) + ", param:" + param);
  if (transport.sendWithTag) transport.sendWithTag(actiontype, callbackTag, param);
}

void VTNative_H5::StartBanner() { throw std::logic_error("VTNative_H5::StartBanner is not implemented"); }

void VTNative_H5::ShowBanner(const std::string& adsId, char adSize, int x, int y) {
  // Showing a banner before the start flag is set quits the application rather than being ignored.
  if (!s_started) {
    engine::Debug::LogError("QSUtils not started, quiting!");
    QuitApplication();
    return;
  }
  engine::Debug::Log("show ads.");
  s_adIsVisible = true;
  // The base builds the parameter text and sends it through this class's own primitive.
  VTNative::ShowBanner(adsId, adSize, x, y);
}

bool VTNative_H5::IsInterstitialReady() {
  // Once ads are removed the host is not asked.
  if (IsAdsRemoved()) return false;
  return CallAction_Retstr(A::ACTION_RETSTR_INTERSTITIAL_READY, "") == "1";
}

void VTNative_H5::ShowInterstitialOnPlayButton() {
  if (!DeviceHelperThrottle().CanClick("playClick", 3)) return;
  const bool firstPlay = engine::PlayerPrefs::GetInt(keys::kFirstPlay, keys::kFirstPlayDefault) == 1;
  // A first play only clears the stored 1. The next accepted press reads 0 and sets the flag,
  // which then stays set; no ad is requested here.
  if (!mIsShowChartboostOnPlayButtonPlayed && !firstPlay) mIsShowChartboostOnPlayButtonPlayed = true;
  if (firstPlay) {
    engine::PlayerPrefs::SetInt(keys::kFirstPlay, 0);
    engine::PlayerPrefs::Save();
  }
}

void VTNative_H5::SaveLastScreenshotToSystemAlbum(const std::string& /*folderName*/) {
  throw std::logic_error("VTNative_H5::SaveLastScreenshotToSystemAlbum is not implemented");
}

std::string VTNative_H5::GetChannelName() {
  // The default platform gets a fixed name; a platform called "demo" would give "DEMO_H5".
  if (platformName_.empty() || platformName_ == "browser") return "VANTO_H5";
  return Upper(platformName_) + "_H5";
}

std::string VTNative_H5::GetDeviceType() {
  return WebDeviceType(engine::Screen::width(), engine::Screen::height());
}

std::string VTNative_H5::GetDeviceUID() {
  std::string id = engine::PlayerPrefs::GetString(keys::kH5DeviceId, "");
  // The new id is saved at once, so later calls and later runs read the same one back.
  if (id.empty()) {
    id = NewGuid();
    engine::PlayerPrefs::SetString(keys::kH5DeviceId, id);
    engine::PlayerPrefs::Save();
  }
  return id;
}
