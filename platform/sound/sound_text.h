// Small text helpers of the sound players.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sound_text {

// Splits at `sep`, keeping empty parts ("a::b" has three parts, "" has one).
inline std::vector<std::string> Split(std::string_view text, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t at = text.find(sep); at != std::string_view::npos; at = text.find(sep, start)) {
    parts.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
  parts.emplace_back(text.substr(start));
  return parts;
}

// The comma-separated keys of a mutex list, trimmed, without empty ones.
inline std::vector<std::string> Keys(std::string_view list) {
  std::vector<std::string> keys;
  for (std::string& k : Split(list, ',')) {
    const size_t b = k.find_first_not_of(" \t");
    if (b == std::string::npos) continue;
    const size_t e = k.find_last_not_of(" \t");
    keys.push_back(k.substr(b, e - b + 1));
  }
  return keys;
}

// "{0}" and "{1}" of `format` replaced by a and b.
inline std::string Format2(std::string format, const std::string& a, const std::string& b) {
  if (size_t at = format.find("{0}"); at != std::string::npos) format.replace(at, 3, a);
  if (size_t at = format.find("{1}"); at != std::string::npos) format.replace(at, 3, b);
  return format;
}

inline constexpr const char* kNoClipInDescription = "没有指定的音效资源-播放失败:";
inline constexpr const char* kRefusedByMutex = "播放声音失败[被互斥掉了!]: ";
inline constexpr const char* kClipNotFound = "未找到  Audio Clip :{0} 和 {1}";

}  // namespace sound_text
