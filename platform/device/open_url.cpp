/*
 * Checks a web address and passes it to whatever opens pages here. OpenURL refuses a bad address
 * first, then tries a launcher set through SetUrlLauncher, then the headless log, and last the
 * browser. In a web build that is a new tab, elsewhere a spawned xdg-open process.
 */
#include "platform/device/open_url.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <cctype>
#include <thread>
#include <utility>
#include <vector>

#include "engine/application.h"
#include "engine/log.h"

#ifndef __EMSCRIPTEN__
// POSIX leaves this declaration to the program; it is passed on so that xdg-open inherits the
// environment.
extern char** environ;
#endif

namespace device {
namespace {

constexpr size_t kMaxUrlLength = 2048;

std::function<bool(const std::string&)>& Launcher() {
  static std::function<bool(const std::string&)> launcher;
  return launcher;
}

// Only the characters of `s` are lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(const std::string& s, const char* prefix) {
  for (size_t i = 0; prefix[i]; ++i)
    if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

#ifdef __EMSCRIPTEN__
// In a page: a new tab (the address is checked before it gets here).
// clang-format off
EM_JS(int, OpenInNewTab, (const char* url), { return window.open(UTF8ToString(url), '_blank', 'noopener') ? 1 : 0; });
// clang-format on

bool SpawnXdgOpen(const std::string& url) {
  OpenInNewTab(url.c_str());
  return true;
}
#else
bool SpawnXdgOpen(const std::string& url) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child gets /dev/null for its input and both outputs, so it neither reads the game's
  // terminal nor writes to it.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::string program = "xdg-open";
  std::string argument = url;
  // argv wants writable, null-terminated strings, hence the local copies.
  std::vector<char*> argv = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error code itself instead of setting errno. Success means only that
  // the process started, not that a page opened.
  if (error != 0) {
    engine::Debug::LogError("OpenURL: xdg-open could not start (" + std::to_string(error) + ")");
    return false;
  }
  // Reaped in the background so that no zombie stays behind.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}
#endif

}  // namespace

bool IsWebAddress(const std::string& url) {
  if (url.size() > kMaxUrlLength) return false;
  size_t rest = 0;
  if (StartsWithNoCase(url, "https://")) {
    rest = 8;
  } else if (StartsWithNoCase(url, "http://")) {
    rest = 7;
  } else {
    return false;
  }
  // For https `rest` is 8, so an address of just those 8 characters has no host, nor has one with
  // a third slash there.
  if (rest >= url.size() || url[rest] == '/') return false;  // no host
  // Compared as unsigned, so UTF-8 bytes from 0x80 up pass and only blanks and control characters
  // are refused.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

bool OpenURL(const std::string& url) {
  if (!IsWebAddress(url)) {
    engine::Debug::LogWarning("OpenURL: only http and https addresses are opened; refused \"" + url + "\"");
    return false;
  }
  // Asked after the address check and before the headless test, so a test's launcher sees accepted
  // addresses even in headless runs.
  if (Launcher()) return Launcher()(url);
  if (engine::Application::isHeadless()) {
    engine::Debug::Log("OpenURL (headless, not opened): " + url);
    return true;
  }
  return SpawnXdgOpen(url);
}

void SetUrlLauncher(std::function<bool(const std::string&)> launcher) { Launcher() = std::move(launcher); }

}  // namespace device
