// Persisting records (any type with a Serialize(engine::Archive&) member)
// as bytes or as JSON text.
//
//   std::vector<uint8_t> bytes;
//   SimpleBinarySerializer::SerializeToBytes(progress, bytes);            // CBOR
//   std::optional<Progress> back = SimpleBinarySerializer::FromBytes<Progress>(bytes);
//   std::optional<Progress> p = SimpleJsonReader::ReadFromFile<Progress>(path);
//
// The binary form is CBOR (RFC 8949), self-describing. Malformed bytes or
// text, or a value of the wrong shape for the record, give nothing and a log
// line (for FromBytes only when asked).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/serialize.h"

namespace simple_serializers {
// The record as JSON, or nothing (logged) when Serialize throws.
template <class T>
std::optional<engine::Json> ToJson(const T& record) {
  try {
    T copy = record;
    engine::Json node = engine::Json::object();
    engine::Archive ar(node, false, nullptr, "record");
    copy.Serialize(ar);
    return node;
  } catch (const std::exception& e) {
    engine::Debug::LogError(e.what());
    return std::nullopt;
  }
}
// The record read from JSON; nothing for a value that is not such a record.
template <class T>
std::optional<T> FromJson(engine::Json node, std::string& error) {
  if (!node.is_object()) {
    error = "not a record";
    return std::nullopt;
  }
  try {
    T record{};
    engine::Archive ar(node, true, nullptr, "record");
    record.Serialize(ar);
    return record;
  } catch (const std::exception& e) {
    error = e.what();
    return std::nullopt;
  }
}
bool WriteFile(const std::string& fileName, std::span<const uint8_t> bytes);
// The file's bytes; nothing when it does not exist.
std::optional<std::vector<uint8_t>> ReadFile(const std::string& fileName);
std::optional<engine::Json> DecodeCbor(std::span<const uint8_t> bytes, std::string& error);
std::optional<engine::Json> DecodeText(const std::string& text, std::string& error);
void LogError(const std::string& message);
}  // namespace simple_serializers

class SimpleBinarySerializer {
 public:
  template <class T>
  static bool SerializeToBytes(const T& content, std::vector<uint8_t>& bytes) {
    std::optional<engine::Json> node = simple_serializers::ToJson(content);
    if (!node) return false;
    bytes = engine::Json::to_cbor(*node);
    return true;
  }
  // Creates the folder and writes the bytes.
  template <class T>
  static bool WriteToFileByte(const T& json, const std::string& fileName) {
    std::vector<uint8_t> bytes;
    return SerializeToBytes(json, bytes) && simple_serializers::WriteFile(fileName, bytes);
  }
  template <class T>
  static std::optional<T> FromBytes(std::span<const uint8_t> bytes, bool logError = true) {
    if (bytes.empty()) return std::nullopt;
    std::string error;
    std::optional<engine::Json> node = simple_serializers::DecodeCbor(bytes, error);
    std::optional<T> out = node ? simple_serializers::FromJson<T>(std::move(*node), error) : std::nullopt;
    if (!out && logError) simple_serializers::LogError("SimpleBinarySerializer: " + error);
    return out;
  }
  template <class T>
  static std::optional<T> ReadFromFileByte(const std::string& fileName, bool logError = true) {
    if (fileName.empty()) return std::nullopt;
    std::optional<std::vector<uint8_t>> bytes = simple_serializers::ReadFile(fileName);
    return bytes ? FromBytes<T>(*bytes, logError) : std::nullopt;
  }
};

class SimpleJsonReader {
 public:
  // Empty text: nothing, silently.
  template <class T>
  static std::optional<T> ReadFromString(const std::string& str) {
    if (str.empty()) return std::nullopt;
    std::string error;
    std::optional<engine::Json> node = simple_serializers::DecodeText(str, error);
    std::optional<T> out = node ? simple_serializers::FromJson<T>(std::move(*node), error) : std::nullopt;
    if (!out) simple_serializers::LogError("SimpleJsonReader: " + error);
    return out;
  }
  template <class T>
  static bool ReadFromString(T& data, const std::string& str) {
    std::optional<T> r = ReadFromString<T>(str);
    if (r) data = std::move(*r);
    return r.has_value();
  }
  // A missing file reads as empty text.
  template <class T>
  static std::optional<T> ReadFromFile(const std::string& file_name) {
    if (file_name.empty()) return std::nullopt;
    std::optional<std::vector<uint8_t>> bytes = simple_serializers::ReadFile(file_name);
    return ReadFromString<T>(bytes ? std::string(bytes->begin(), bytes->end()) : std::string());
  }
  template <class T>
  static bool ReadFromFile(T& data, const std::string& file_name) {
    std::optional<T> r = ReadFromFile<T>(file_name);
    if (r) data = std::move(*r);
    return r.has_value();
  }
};

class SimpleJsonWriter {
 public:
  template <class T>
  static bool WriteToString(const T& json, std::string& str) {
    std::optional<engine::Json> node = simple_serializers::ToJson(json);
    if (!node) return false;
    str = node->dump(-1, ' ', false, engine::Json::error_handler_t::replace);
    return true;
  }
  // UTF-8 without a byte-order mark; creates the folder.
  template <class T>
  static bool WriteToFile(const T& json, const std::string& file_name) {
    std::string text;
    return WriteToString(json, text) &&
           simple_serializers::WriteFile(
               file_name, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  }
};
