/*
 * Forwards messages to the engine log and keeps the error state in statics, which Reset clears
 * together.
 */
#include "content/bundle/bundle_logger.h"

#include "engine/log.h"
#include "engine/run_state.h"

void Logger::LogError(ErrorCode code, const std::string& msg) {
  // A later significant code replaces an earlier one; None and NotDefined leave it as it was.
  if (code != ErrorCode::None && code != ErrorCode::NotDefined) s_errorCode = code;
  engine::Debug::LogError(msg);
  s_lastError = msg;
  if (engine::Debug::enabled()) s_errorInfos.push_back({code, msg});
}

void Logger::Log(const std::string& msg) { engine::Debug::Log(msg); }

void Logger::LogWarning(const std::string& msg) { engine::Debug::LogWarning(msg); }

void Logger::Reset() {
  s_errorCode = ErrorCode::None;
  s_errorInfos.clear();
  s_lastError.clear();
}

TN_RUN_STATE("Logger", [] { Logger::Reset(); });
