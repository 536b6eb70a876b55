/*
 * Sends each log line to the console, the optional log file and every live capture. All of them
 * hang off one process-wide state, whose mutex Write holds from start to end, so lines from
 * different threads don't mix and reach each destination in the same order. Captures register
 * themselves in that state when constructed and leave it when destroyed. Each capture guards its
 * own lines with a second mutex, taken after the state's during a write.
 */
#include "engine/log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>

namespace engine {

struct LogCapture::Impl {
  mutable std::mutex mutex;
  std::vector<LogLine> lines;
};

namespace {
struct LogState {
  std::mutex mutex;
  bool enabled = false;
  std::ofstream file;
  std::vector<LogCapture*> captures;
};
// Built on first use, so logging already works while other static objects are being initialised.
LogState& State() {
  static LogState state;
  return state;
}
const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning:
      return "[warning] ";
    case LogLevel::Error:
      return "[error] ";
    default:
      return "[info] ";
  }
}
}  // namespace

namespace Debug {
void Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Joined into one string first, so console and file get identical text; captures receive the
  // bare message without prefix or newline.
  const std::string line = Prefix(level) + std::string(message) + '\n';
  if (level != LogLevel::Info)
    std::cerr << line << std::flush;
  else if (s.enabled)
    std::cout << line << std::flush;
  if (s.file.is_open()) s.file << line << std::flush;
  for (LogCapture* c : s.captures) c->Add(level, message);
}
void Log(std::string_view message) { Write(LogLevel::Info, message); }
void LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
void LogError(std::string_view message) { Write(LogLevel::Error, message); }
void SetEnabled(bool enabled) {
  std::lock_guard lock(State().mutex);
  State().enabled = enabled;
}
bool enabled() {
  std::lock_guard lock(State().mutex);
  return State().enabled;
}
// The old file is closed before the new one is tried, so after a failed open (false) no file is
// being written. Existing content is kept and appended to.
bool SetLogFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file.is_open()) s.file.close();
  if (path.empty()) return true;
  s.file.open(path, std::ios::app);
  return s.file.is_open();
}
}  // namespace Debug

LogCapture::LogCapture() : impl_(std::make_unique<Impl>()) {
  std::lock_guard lock(State().mutex);
  State().captures.push_back(this);
}

LogCapture::~LogCapture() {
  // Waits for a Write in progress, so once this capture is off the list no thread can still be
  // adding to it.
  std::lock_guard lock(State().mutex);
  auto& v = State().captures;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void LogCapture::Add(LogLevel level, std::string_view text) {
  std::lock_guard lock(impl_->mutex);
  impl_->lines.push_back({level, std::string(text)});
}

std::vector<LogLine> LogCapture::lines() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->lines;
}

std::vector<std::string> LogCapture::texts() const {
  std::vector<std::string> out;
  // Walks the copy that lines() returns, so the capture isn't locked while the texts are
  // collected.
  for (auto& l : lines()) out.push_back(l.text);
  return out;
}

bool LogCapture::Contains(std::string_view exactText) const {
  std::lock_guard lock(impl_->mutex);
  for (auto& l : impl_->lines)
    if (l.text == exactText) return true;
  return false;
}

int LogCapture::Count(std::string_view fragment) const {
  std::lock_guard lock(impl_->mutex);
  int n = 0;
  for (auto& l : impl_->lines)
    if (l.text.find(fragment) != std::string::npos) ++n;
  return n;
}

void LogCapture::Clear() {
  std::lock_guard lock(impl_->mutex);
  impl_->lines.clear();
}

}  // namespace engine
