// std::to_chars / std::from_chars for every arithmetic type, also with a
// standard library that has them only for integers (the browser build's):
// there the floating-point forms are read with strtod and written with the
// fewest printf digits that read back as the same value.
#pragma once

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

namespace engine {

#if defined(__cpp_lib_to_chars)
inline constexpr bool kStdFloatCharConv = true;
#else
inline constexpr bool kStdFloatCharConv = false;
#endif

namespace char_conv_detail {

template <class T>
T ReadBack(const char* text) {
  if constexpr (std::is_same_v<T, float>)
    return std::strtof(text, nullptr);
  else if constexpr (std::is_same_v<T, double>)
    return std::strtod(text, nullptr);
  else
    return std::strtold(text, nullptr);
}

// The shortest "%.*g" or "%.*e" text that reads back as `value`.
template <class T>
std::to_chars_result Shortest(char* first, char* last, T value, bool scientific) {
  char text[64];
  int length = 0;
  for (int digits = 1; digits <= 21; ++digits) {
    length = scientific ? std::snprintf(text, sizeof text, "%.*Le", digits - 1, static_cast<long double>(value))
                        : std::snprintf(text, sizeof text, "%.*Lg", digits, static_cast<long double>(value));
    if (ReadBack<T>(text) == value) break;
  }
  if (length <= 0 || length > last - first) return {last, std::errc::value_too_large};
  std::memcpy(first, text, static_cast<size_t>(length));
  return {first + length, std::errc()};
}

}  // namespace char_conv_detail

template <class T>
std::to_chars_result to_chars(char* first, char* last, T value) {
  if constexpr (std::is_floating_point_v<T> && !kStdFloatCharConv)
    return char_conv_detail::Shortest(first, last, value, false);
  else
    return std::to_chars(first, last, value);
}

template <class T>
std::to_chars_result to_chars(char* first, char* last, T value, std::chars_format format) {
  if constexpr (!kStdFloatCharConv) {
    if (format != std::chars_format::scientific) return char_conv_detail::Shortest(first, last, value, false);
    return char_conv_detail::Shortest(first, last, value, true);
  } else {
    return std::to_chars(first, last, value, format);
  }
}

template <class T>
std::from_chars_result from_chars(const char* first, const char* last, T& value) {
  if constexpr (std::is_floating_point_v<T> && !kStdFloatCharConv) {
    // The general format only: no leading blanks or '+', no hexadecimal.
    if (first == last || *first == '+' || std::isspace(static_cast<unsigned char>(*first)))
      return {first, std::errc::invalid_argument};
    const std::string text(first, last);
    if (text.find_first_of("xX") != std::string::npos) return {first, std::errc::invalid_argument};
    char* end = nullptr;
    errno = 0;
    const T read = char_conv_detail::ReadBack<T>(text.c_str());
    if constexpr (std::is_same_v<T, float>)
      (void)std::strtof(text.c_str(), &end);
    else
      (void)std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = read;
    return {stop, std::errc()};
  } else {
    return std::from_chars(first, last, value);
  }
}

}  // namespace engine
