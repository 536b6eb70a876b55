/*
 * Holds the string table and picks a row's text by language. Tem searches the map that Dic()
 * builds through Build(), and TextFor then chooses a column of the row found. Build() fills only
 * the Chinese and English columns, so every other language ends up with the English text.
 */
#include "platform/strings/strings_template.h"

namespace {

// The smiling face U+1F604.
#define TN_SMILE "\U0001F604"

std::map<std::string, StringsTemplate, std::less<>> Build() {
  std::map<std::string, StringsTemplate, std::less<>> rows;
  auto add = [&rows](std::string key, std::string zh, std::string en) {
    StringsTemplate row;
    // Copied, not moved, because key is still needed as the map key below.
    row.key = key;
    row.text_zh = std::move(zh);
    row.text_en = std::move(en);
    // emplace keeps the first row of a duplicate key and silently drops a later one.
    rows.emplace(std::move(key), std::move(row));
  };
  // The reminders: "|||" separates variants, one of which is picked at random.
  add("nextday",
      "新的一天，新的挑战！" TN_SMILE "你还在等待什么？" TN_SMILE " |||朋友" TN_SMILE
      "，来游戏中获得乐趣吧！" TN_SMILE "|||繁忙的一天结束了" TN_SMILE "，来游戏放松一下吧！" TN_SMILE,
      "A brand new day with brand new challenges!" TN_SMILE " What are you waiting for?" TN_SMILE
      "|||Hey mate!" TN_SMILE " Come have some fun now!" TN_SMILE "|||What a busy day!" TN_SMILE
      " Come on play and relax now!" TN_SMILE);
  add("thirdday", "朋友" TN_SMILE "，来游戏中获得乐趣吧！" TN_SMILE,
      "Hey mate!" TN_SMILE " Come have some fun now!" TN_SMILE);
  add("fourthday", "繁忙的一天结束了" TN_SMILE "，来游戏放松一下吧！" TN_SMILE,
      "What a busy day!" TN_SMILE " Come on play and relax now!" TN_SMILE);
  return rows;
}

#undef TN_SMILE

}  // namespace

const std::map<std::string, StringsTemplate, std::less<>>& StringsTemplate::Dic() {
  // Built once and const from then on, so the row pointers that Tem hands out stay valid until the
  // program's static objects are destroyed.
  static const std::map<std::string, StringsTemplate, std::less<>> rows = Build();
  return rows;
}

const std::string& StringsTemplate::TextFor(std::string_view language) const {
  const std::pair<std::string_view, const std::string StringsTemplate::*> columns[] = {
      {"chinese", &StringsTemplate::text_zh},    {"chinesetraditional", &StringsTemplate::text_cht},
      {"japanese", &StringsTemplate::text_jp},   {"korean", &StringsTemplate::text_kr},
      {"french", &StringsTemplate::text_fr},     {"german", &StringsTemplate::text_de},
      {"russian", &StringsTemplate::text_ru},    {"spanish", &StringsTemplate::text_es},
      {"portuguese", &StringsTemplate::text_pt}, {"arabic", &StringsTemplate::text_ar},
  };
  for (const auto& [name, column] : columns)
    if (language == name) {
      const std::string& text = this->*column;
      // An empty column falls back to English, not to a related language: "chinesetraditional"
      // finds text_cht empty and returns text_en, not text_zh.
      return text.empty() ? text_en : text;
    }
  return text_en;
}
