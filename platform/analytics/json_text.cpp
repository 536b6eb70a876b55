/*
 * Builds JSON piece by piece at the end of a string the caller owns. Text is walked once: ASCII
 * goes through a switch, the rest through a UTF-8 decoder that decides between copying, escaping
 * and replacing. Doubles are printed in scientific form, split into sign, digits and exponent, and
 * laid out again in plain or E notation. Braces are left to the caller, who also tells AppendKey
 * where a comma is due. GeneralText reuses the double layout but settles non-finite values itself
 * first.
 */
#include "platform/analytics/json_text.h"
#include "engine/char_conv.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

namespace json_text {
namespace {

constexpr char kHex[] = "0123456789abcdef";

// Writes exactly four hex digits, so the unit must fit in 16 bits: 0x1F gives 001f. The callers
// pass ASCII controls, U+0085, U+2028 and U+2029, so surrogate pairs are not needed.
void AppendUnicodeEscape(std::string& out, uint32_t unit) {
  out += "\\u";
  out += kHex[(unit >> 12) & 0xF];
  out += kHex[(unit >> 8) & 0xF];
  out += kHex[(unit >> 4) & 0xF];
  out += kHex[unit & 0xF];
}

// Length of the well-formed UTF-8 sequence at text[i], or 0.
size_t Utf8Length(std::string_view text, size_t i, uint32_t& codePoint) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(text[i + k]); };
  const unsigned char lead = b(0);
  size_t n = 0;
  uint32_t cp = 0;
  // C0 and C1 could start only overlong forms, and leads above F4 would pass U+10FFFF. The lead
  // gives its payload bits and each continuation byte adds six: E2 80 A8 goes 0x2, 0x80, 0x2028.
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3;
    cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4;
    cp = lead & 0x07;
  } else {
    return 0;
  }
  // Must come before the loop, which would otherwise read past the end of a sequence cut short.
  if (i + n > text.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((b(k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(k) & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
  if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  codePoint = cp;
  return n;
}

}  // namespace

void AppendString(std::string& out, std::string_view text) {
  out += '"';
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      switch (c) {
        case '"':
          out += "\\\"";
          break;
        case '\\':
          out += "\\\\";
          break;
        case '\b':
          out += "\\b";
          break;
        case '\f':
          out += "\\f";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        default:
          if (c < 0x20 || c == 0x7F)
            AppendUnicodeEscape(out, c);
          else
            out += static_cast<char>(c);
      }
      ++i;
      continue;
    }
    uint32_t cp = 0;
    const size_t n = Utf8Length(text, i, cp);
    if (n == 0) {
      out += "\xEF\xBF\xBD";  // U+FFFD
      // Skipping a single byte lets a valid character right after a broken one survive. E2 80 at
      // the end of the text therefore yields two replacement characters.
      ++i;
    } else if (cp == 0x85 || cp == 0x2028 || cp == 0x2029) {
      AppendUnicodeEscape(out, cp);
      i += n;
    } else {
      out.append(text.data() + i, n);
      i += n;
    }
  }
  out += '"';
}

void AppendNullable(std::string& out, const std::optional<std::string>& text) {
  if (text)
    AppendString(out, std::string_view(*text));
  else
    out += "null";
}

void AppendInt(std::string& out, int64_t value) {
  char buf[24];
  const auto r = engine::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, r.ptr);
}

void AppendDouble(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // Shortest round-trip digits, read off the scientific form "d.ddde±x".
  char sci[40];
  const auto r = engine::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific);
  const std::string_view s(sci, static_cast<size_t>(r.ptr - sci));
  const size_t e = s.find('e');
  std::string_view mantissa = s.substr(0, e);
  int exponent = 0;
  // The '+' is stepped over because from_chars in its standard form takes a minus sign but no
  // plus: "e+20" is read as 20, "e-05" as -5.
  engine::from_chars(s.data() + e + 1 + (s[e + 1] == '+'), s.data() + s.size(), exponent);
  const bool negative = mantissa.front() == '-';
  if (negative) mantissa.remove_prefix(1);
  std::string digits;
  for (char c : mantissa)
    if (c != '.') digits += c;

  if (negative) out += '-';
  // The exponent belongs to the first digit. 0.0001 (exponent -4) stays plain, while 0.00000015
  // becomes 1.5E-07, its exponent padded to two digits.
  if (exponent >= 15 || exponent < -4) {
    out += digits[0];
    if (digits.size() > 1) {
      out += '.';
      out.append(digits, 1);
    }
    out += exponent < 0 ? "E-" : "E+";
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) out += '0';
    AppendInt(out, magnitude);
    return;
  }
  const int ndigits = static_cast<int>(digits.size());
  // Three plain layouts. 0.05 has digits 5 and exponent -2, so one zero follows "0.". 1200 has
  // digits 12 and exponent 3, so two zeros and ".0" are added. 12.5 has digits 125 and exponent 1,
  // so the point goes after two digits.
  if (exponent < 0) {
    out += "0.";
    out.append(static_cast<size_t>(-exponent - 1), '0');
    out += digits;
  } else if (exponent + 1 >= ndigits) {
    out += digits;
    out.append(static_cast<size_t>(exponent + 1 - ndigits), '0');
    out += ".0";
  } else {
    out.append(digits, 0, static_cast<size_t>(exponent + 1));
    out += '.';
    out.append(digits, static_cast<size_t>(exponent + 1));
  }
}

void AppendKey(std::string& out, std::string_view name, bool first) {
  if (!first) out += ',';
  out += '"';
  out += name;
  out += "\":";
}

}  // namespace json_text

namespace json_text {
std::string GeneralText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  std::string out;
  AppendDouble(out, value);
  // Only whole numbers in plain form end this way: 3.0 becomes 3, while 2.05 and 1E+20 stay as
  // they are.
  if (out.size() > 2 && out.compare(out.size() - 2, 2, ".0") == 0) out.resize(out.size() - 2);
  return out;
}
}  // namespace json_text
