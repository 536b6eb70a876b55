// The engine log: info, warning and error lines. Warnings and errors always
// go to standard error; info lines reach the console (standard output) only
// once switched on. A log file and test captures see every line regardless.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

namespace Debug {
void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
void Write(LogLevel level, std::string_view message);
// Whether info lines go to the console too (the game's "log enabled"
// setting, --verbose); warnings and errors go to standard error either way.
void SetEnabled(bool enabled);
bool enabled();
// Also append every line to this file ("" closes it).
bool SetLogFile(const std::string& path);
}  // namespace Debug

struct LogLine {
  LogLevel level;
  std::string text;
};

// Collects every line logged (from any thread) while it exists.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  std::vector<LogLine> lines() const;
  std::vector<std::string> texts() const;
  bool Contains(std::string_view exactText) const;
  // Lines containing `fragment`.
  int Count(std::string_view fragment) const;
  void Clear();

 private:
  friend void Debug::Write(LogLevel, std::string_view);
  void Add(LogLevel level, std::string_view text);
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
