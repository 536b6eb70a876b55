// Device and platform information, local reminders and the files under the
// app's persistent data folder.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "platform/native/native_action.h"
#include "platform/native/reminder_schedule.h"
#include "platform/native/vt_native.h"

namespace fs = std::filesystem;
using A = VTNativeAction;

// ---------------------------------------------------------- device answers

std::string NativeDeviceIdentifier() {
  // A digest of the machine's id, so the raw id never leaves the machine.
  static const std::string id = [] {
    // The file is read once, on the first call, because the result is a static. If it is missing
    // or its first line is empty, the id is "unknown" for the rest of the run.
    std::ifstream in("/etc/machine-id");
    std::string machine;
    std::getline(in, machine);
    if (machine.empty()) return std::string("unknown");
    uint64_t h = 1469598103934665603ull;
    // Each byte is mixed in by an exclusive or and a multiplication that wraps around, which is
    // well defined for unsigned numbers. Changing either constant would change the id of every
    // machine.
    for (unsigned char c : machine) h = (h ^ c) * 1099511628211ull;
    // Sixteen hex digits, padded with zeros, plus the terminator.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return std::string(text);
  }();
  return id;
}

std::string VTNative::CachedChannelName() {
  // Only a name that is not empty is kept, so an empty answer is asked for again on the next call.
  if (_mCachedChannelName.empty()) _mCachedChannelName = GetChannelName();
  return _mCachedChannelName;
}

std::string VTNative::GetPlatformStoreName() { return ""; }
std::string VTNative::GetChannelName() { return ""; }
std::string VTNative::GetPackageName() {
  return CallAction_Retstr(A::_ACTION_RETSTR_GET_ANDROID_PACKAGENAME, "");
}
std::string VTNative::GetAppBundleID() {
  return CallAction_Retstr(A::_ACTION_RETSTR_GET_ANDROID_PACKAGENAME, "");
}
std::string VTNative::GetDeviceType() { return "unknown"; }
std::string VTNative::GetDeviceModel() { return CallAction_Retstr(A::ACTION_RETSTR_GET_DEVICE_MODEL, ""); }
bool VTNative::IsIPhone() { return false; }
bool VTNative::IsIPad() { return false; }
bool VTNative::IsIphoneXSeries() { return false; }
bool VTNative::IsIosRetina() { return false; }
bool VTNative::IsIPhone5() { return false; }
bool VTNative::IsIosLowPerformanceDevice() { return false; }
bool VTNative::IsIosLowPerformanceDeviceIPad2() { return false; }
bool VTNative::IsIosLowPerformanceDeviceIPad2Mini1() { return false; }
float VTNative::getIOSDisplayScaleTimes() { return 1.0f; }
float VTNative::GetDeviceOSVersion() { return 0.0f; }

bool VTNative::IsAndroidNotchSupport() {
  // True for portrait screens narrower than 9:16. 1080 by 2340 gives about 0.46 and passes; 1080
  // by 1920 gives exactly 0.5625 and does not. The height test prevents a division by zero.
  const int h = engine::Screen::height();
  return h > 0 && static_cast<float>(engine::Screen::width()) / static_cast<float>(h) < 0.5625f;
}

std::string VTNative::GetQuillonBIStyleDeviceType() { return ""; }
std::string VTNative::GetDeviceOSFullname() { return ""; }
std::string VTNative::GetDeviceUID() { return NativeDeviceIdentifier(); }
bool VTNative::HasIDFA() { return false; }
std::string VTNative::GetLocaleCountryCode() {
  return CallAction_Retstr(A::_ACTION_RETSTR_LOCALE_COUNTRY_CODE, "");
}

bool VTNative::IsNetworkAvailable() {
  return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

bool VTNative::IsWifiNetworkAvailable() {
  // Carrier data gives false here although IsNetworkAvailable gives true.
  return engine::Application::internetReachability() ==
         engine::NetworkReachability::ReachableViaLocalAreaNetwork;
}

bool VTNative::CheckPermission(const std::string& /*permission*/) { return false; }
void VTNative::RequestCameraPermission() {}
void VTNative::InstallShortcut(const std::string& /*msg*/) {}
void VTNative::CheckShortcutInstalled() {}

// ---------------------------------------------------------------- reminders

void VTNative::AddCommonLocalNotifications(const std::string& morrowMsg, const std::string& day357Msg,
                                           const std::string& day468Msg) {
  // The order matters: each reminder's message number indexes this array, so it must stay within 0
  // to 2.
  const std::vector<std::string> texts[3] = {ReminderVariants(morrowMsg), ReminderVariants(day357Msg),
                                             ReminderVariants(day468Msg)};
  const std::time_t t = std::time(nullptr);
  std::tm now{};
  localtime_r(&t, &now);
  for (const Reminder& r : ReminderSchedule(now)) {
    const auto& variants = texts[r.message];
    engine::Engine* e = engine::Engine::CurrentOrNull();
    // Without a running engine, or with a single variant, the first text is taken and no random
    // number is used up. The list must hold at least one text, since an entry is read either way.
    const int pick = e && variants.size() > 1 ? e->random().Range(0, static_cast<int>(variants.size())) : 0;
    // Passing false for the clear flag keeps each reminder from asking to clear the ones added
    // before it in this loop.
    AddLocalNotification(variants[pick], static_cast<float>(r.delay), false, "notifi.mp3");
  }
}

std::string NativeNotificationParam(const std::string& text, float waitSecond, bool clearAll,
                                    const std::string& soundName) {
  // Seconds lose their fraction by truncation: "Hi" after 90.7 seconds starts "Hi|90|", followed
  // by the clear flag and the sound name.
  return text + "|" + std::to_string(static_cast<long long>(waitSecond)) + "|" + NativeBool(clearAll) + "|" +
         soundName;
}

// -------------------------------------------------------------------- files

namespace {

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  // The search resumes where the replacement was made, so "///" shrinks to "//" and then "/". It
  // would never end if the new text contained the old one.
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at))
    s.replace(at, from.size(), to);
}

// The full path of a path under the data folder; nothing (logged) for one
// that would lead outside it.
std::optional<fs::path> UnderDataFolder(std::string path) {
  const std::string root = engine::Application::persistentDataPath();
  if (root.empty()) {
    engine::Debug::LogError("No persistent data folder; file access refused: " + path);
    return std::nullopt;
  }
  const fs::path base = fs::path(root).lexically_normal();
  // A path that already contains the root text is used as it is; anything else is appended to the
  // root. Normalising then resolves the dots, so with root "/data" the path "a/../b.txt" becomes
  // "/data/b.txt".
  fs::path full = path.find(root) != std::string::npos ? fs::path(path) : fs::path(root + "/" + path);
  full = full.lexically_normal();
  const fs::path rel = full.lexically_relative(base);
  // With root "/data", "../x" normalises to "/x", whose relative form starts with ".." and is
  // refused. The data folder itself gives "." and is accepted. The comparison works on text, so
  // the target need not exist yet.
  if (rel.empty() || *rel.begin() == "..") {
    engine::Debug::LogError("Path outside the data folder refused: " + path);
    return std::nullopt;
  }
  return full;
}

bool EnsureParent(const fs::path& file) {
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  // The error code decides, because create_directories also returns false when the folder already
  // exists.
  return !ec;
}

}  // namespace

bool VTNative::IsPathExist(const std::string& path, bool /*useDefault*/) {
  std::string p = path;
  ReplaceAll(p, "//", "/");
  const auto full = UnderDataFolder(p);
  std::error_code ec;
  // A folder counts as existing too, and a refused path simply reads as absent.
  return full && fs::exists(*full, ec);
}

bool VTNative::WriteFile(const std::string& path, const std::vector<uint8_t>& bytes, bool /*useDefault*/) {
  const auto full = UnderDataFolder(path);
  // Both checks come before the file is opened, since opening it truncates what was there.
  if (!full || !EnsureParent(*full)) return false;
  std::ofstream out(*full, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream in a failed state, so the write does nothing and this returns
  // false.
  return static_cast<bool>(out);
}

bool VTNative::WriteFileString(const std::string& path, const std::string& content) {
  return WriteFile(path, std::vector<uint8_t>(content.begin(), content.end()));
}

std::optional<std::vector<uint8_t>> VTNative::ReadFile(const std::string& path, int /*length*/,
                                                       bool /*useDefault*/) {
  const auto full = UnderDataFolder(path);
  if (!full) return std::nullopt;
  std::error_code ec;
  std::ifstream in(*full, std::ios::binary);
  // A stream can open on a folder on some systems, so the file type is checked as well. The length
  // argument is ignored and the whole file is read.
  if (!fs::is_regular_file(*full, ec) || !in) {
    engine::Debug::LogError("FILE NOT EXIST:" + full->string());
    return std::nullopt;
  }
  // Buffer iterators copy raw bytes, whitespace included. An empty file gives an empty vector, not
  // nullopt.
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<std::string> VTNative::ReadFileString(const std::string& path) {
  auto bytes = ReadFile(path);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

void VTNative::DeleteFile(const std::string& path) {
  const auto full = UnderDataFolder(path);
  std::error_code ec;
  // The type check matters because remove would also delete an empty folder.
  if (full && fs::is_regular_file(*full, ec)) fs::remove(*full, ec);
}

bool VTNative::CreatePath(const std::string& path, bool /*useDefault*/) {
  const auto full = UnderDataFolder(path);
  if (!full) return false;
  std::error_code ec;
  fs::create_directories(*full, ec);
  // An existing folder counts as success, as no error is set for it.
  return !ec;
}

std::string VTNative::GetWritableFolderPath(const std::string& folder, bool /*useDefault*/) {
  std::string result = engine::Application::persistentDataPath() + "/" + folder;
  // An empty name returns the root with its slash and creates nothing. For "save" the folder is
  // created and the result ends in "/save/", so callers can append a file name directly. A refused
  // name gives an empty string.
  if (folder.empty()) return result;
  const auto full = UnderDataFolder(folder);
  if (!full) return "";
  std::error_code ec;
  fs::create_directories(*full, ec);
  if (result.back() != '/') result += '/';
  return result;
}

std::string VTNative::GetCachesFolderPath(const std::string& folder) { return GetWritableFolderPath(folder); }
