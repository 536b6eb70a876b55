// The compact JSON text of analytics records (and of the other records sent
// in the same form): every key present, strings escaped, a missing string as
// null, integers in plain decimal, doubles in their shortest round-trip form
// with ".0" appended when the text has neither "." nor "E" (0 → 0.0,
// 1e20 → 1E+20, 0.00001 → 1E-05).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace json_text {

// A quoted, escaped string. Control characters and the line separators
// U+0085, U+2028 and U+2029 become \u escapes; bytes that are not UTF-8
// become U+FFFD.
void AppendString(std::string& out, std::string_view text);
// null for a missing string.
void AppendNullable(std::string& out, const std::optional<std::string>& text);
void AppendInt(std::string& out, int64_t value);
// A value that is not finite has no JSON form and is written as null.
void AppendDouble(std::string& out, double value);
// `"name":` (the name is written as given; it must need no escaping).
void AppendKey(std::string& out, std::string_view name, bool first);

}  // namespace json_text

namespace json_text {
// A double as the game writes it into log lines: the same digits, without the ".0".
std::string GeneralText(double value);
}  // namespace json_text
