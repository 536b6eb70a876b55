// The bundle library's error log: every error goes to the engine log, and
// the significant ones leave their code behind (ErrorCode), on which the
// bundle manager's readiness depends. Once set, the code stays.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class ErrorCode : int32_t {
  None = 0,
  HttpOrNetworkError = 1,
  NotFound = 2,
  ManifestNull = 3,
  ExceptionError = 4,
  NotDefined = 5,
  NotInitialized = 6,
};

struct ErrorInfo {
  ErrorCode code = ErrorCode::None;
  std::string msg;
};

class Logger {
 public:
  // Records `code` unless it is None or NotDefined, logs `msg` as an engine
  // error and, while the engine log is enabled, keeps (code, msg).
  static void LogError(ErrorCode code, const std::string& msg);
  static void LogError(const std::string& msg) { LogError(ErrorCode::NotDefined, msg); }
  static void Log(const std::string& msg);
  static void LogWarning(const std::string& msg);

  static ErrorCode errorCode() { return s_errorCode; }
  static const std::vector<ErrorInfo>& ErrorInfos() { return s_errorInfos; }
  // The text of the last error logged, "" for none.
  static const std::string& lastError() { return s_lastError; }
  // Back to no error (tests, and a launch that starts over).
  static void Reset();

 private:
  static inline ErrorCode s_errorCode = ErrorCode::None;
  static inline std::vector<ErrorInfo> s_errorInfos;
  static inline std::string s_lastError;
};
