/*
 * Converts languages between enum number, name and JSON through one name table indexed by the
 * enum's number. Writing looks the name up by index, while reading searches the table for a string
 * or range-checks an integer. Input that fits neither form is reported through the archive's Fail.
 */
#include "content/system_language.h"

#include <array>

namespace {
// Entry i must be the name of the enum member numbered i, from Afrikaans at 0 to Unknown at 42. A
// new language needs the enum, this list and the size 43 changed together; a size larger than the
// list would leave null pointers that the name search would then read.
constexpr std::array<const char*, 43> kNames = {"Afrikaans",
                                                "Arabic",
                                                "Basque",
                                                "Belarusian",
                                                "Bulgarian",
                                                "Catalan",
                                                "Chinese",
                                                "Czech",
                                                "Danish",
                                                "Dutch",
                                                "English",
                                                "Estonian",
                                                "Faroese",
                                                "Finnish",
                                                "French",
                                                "German",
                                                "Greek",
                                                "Hebrew",
                                                "Hungarian",
                                                "Icelandic",
                                                "Indonesian",
                                                "Italian",
                                                "Japanese",
                                                "Korean",
                                                "Latvian",
                                                "Lithuanian",
                                                "Norwegian",
                                                "Polish",
                                                "Portuguese",
                                                "Romanian",
                                                "Russian",
                                                "SerboCroatian",
                                                "Slovak",
                                                "Slovenian",
                                                "Spanish",
                                                "Swedish",
                                                "Thai",
                                                "Turkish",
                                                "Ukrainian",
                                                "Vietnamese",
                                                "ChineseSimplified",
                                                "ChineseTraditional",
                                                "Unknown"};
}  // namespace

const char* SystemLanguageName(SystemLanguage language) {
  const int i = static_cast<int>(language);
  // The index is checked on both sides before use: 10 gives "English", while -1 and 43 both give
  // "Unknown".
  return i >= 0 && i < static_cast<int>(kNames.size()) ? kNames[static_cast<size_t>(i)] : "Unknown";
}

// Compares names in table order, and the position found is the enum number. Case matters, so
// "english" gives nullopt, whereas "Unknown" is a real entry and parses successfully as 42.
std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (name == kNames[i]) return static_cast<SystemLanguage>(i);
  return std::nullopt;
}

namespace engine {

// A value outside the enum is stored as "Unknown" and so reads back as 42, not as its original
// number.
void Serializer<SystemLanguage>::Write(Archive&, Json& out, const SystemLanguage& v) {
  out = SystemLanguageName(v);
}

void Serializer<SystemLanguage>::Read(Archive& ar, const Json& in, SystemLanguage& v) {
  if (in.is_string()) {
    std::optional<SystemLanguage> parsed = ParseSystemLanguage(in.get<std::string>());
    // The dereference on the next line relies on Fail not returning, because `parsed` is empty in
    // this case.
    if (!parsed) ar.Fail("unknown language \"" + in.get<std::string>() + "\"");
    v = *parsed;
    return;
  }
  // Only whole JSON numbers enter here; 10 is read as English, but 10.0 is a floating-point value
  // and falls through to the final Fail.
  if (in.is_number_integer()) {
    const long long n = in.get<long long>();
    // The range is tested before the cast, so `v` gets only listed members. The upper limit relies
    // on Unknown staying the highest number.
    if (n < 0 || n > static_cast<long long>(SystemLanguage::Unknown)) ar.Fail("language number out of range");
    v = static_cast<SystemLanguage>(n);
    return;
  }
  // Reached by null, booleans, fractions, arrays and objects.
  ar.Fail("expected a language name");
}

}  // namespace engine
