// The game's localised strings: one row per key with a text per language,
// built into the code on first use.
#pragma once

#include <map>
#include <string>
#include <string_view>

struct StringsTemplate {
  std::string key;
  std::string text_zh;   // Chinese
  std::string text_en;   // English
  std::string text_jp;   // Japanese
  std::string text_kr;   // Korean
  std::string text_fr;   // French
  std::string text_de;   // German
  std::string text_ru;   // Russian
  std::string text_es;   // Spanish
  std::string text_pt;   // Portuguese
  std::string text_ar;   // Arabic
  std::string text_cht;  // traditional Chinese

  // The row whose key is the parts joined with ":", or nullptr.
  template <class... Parts>
  static const StringsTemplate* Tem(const Parts&... parts) {
    std::string key;
    bool first = true;
    ((key += first ? "" : ":", key += std::string_view(parts), first = false), ...);
    auto it = Dic().find(key);
    return it == Dic().end() ? nullptr : &it->second;
  }
  static const std::map<std::string, StringsTemplate, std::less<>>& Dic();

  // The text for a lower-cased language name ("french" ...), English when
  // that language has none.
  const std::string& TextFor(std::string_view language) const;
};
