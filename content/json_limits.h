// Parsing outside input (JSON text or CBOR bytes) into engine::Json with a
// nesting limit, so that a hostile file cannot run the parser's recursion
// out of stack. Failures give nothing and a message of at most a couple of
// hundred characters; nothing throws.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/serialize.h"

namespace json_limits {

// Far deeper than any record the game writes.
constexpr int kMaxDepth = 64;

std::optional<engine::Json> ParseText(std::string_view text, std::string& error, int maxDepth = kMaxDepth);
std::optional<engine::Json> ParseCbor(std::span<const uint8_t> bytes, std::string& error,
                                      int maxDepth = kMaxDepth);

}  // namespace json_limits
