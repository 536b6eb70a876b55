/*
 * Holds the non-template steps that the serializer templates call: reading and writing files,
 * decoding, and logging. The decoders log nothing here and pass a reason back in `error`, leaving
 * the template to decide whether to report it.
 */
#include "content/archive/simple_serializers.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "content/file_helper.h"
#include "content/json_limits.h"
#include "engine/log.h"

namespace simple_serializers {

bool WriteFile(const std::string& fileName, std::span<const uint8_t> bytes) {
  return FileHelper::WriteBytesToFile(fileName, bytes);
}

std::optional<std::vector<uint8_t>> ReadFile(const std::string& fileName) {
  std::error_code ec;
  // Folders count as missing too. An empty file gives an empty vector, which FromBytes turns into
  // nothing without logging.
  if (!std::filesystem::is_regular_file(fileName, ec)) return std::nullopt;
  std::ifstream in(fileName, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::optional<engine::Json> DecodeCbor(std::span<const uint8_t> bytes, std::string& error) {
  return json_limits::ParseCbor(bytes, error);
}

std::optional<engine::Json> DecodeText(const std::string& text, std::string& error) {
  return json_limits::ParseText(text, error);
}

void LogError(const std::string& message) { engine::Debug::LogError(message); }

}  // namespace simple_serializers
