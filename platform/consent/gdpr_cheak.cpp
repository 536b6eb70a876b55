/*
 * Compares the privacy links in the consent texts with a list from a server and logs the
 * differences. Start launches the Check coroutine, which fetches the list and passes the body with
 * the local texts to HandleReply; that unpacks the addresses for Compare. Nothing is stored or
 * changed, so the log is the whole result.
 */
#include "platform/consent/gdpr_cheak.h"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/serialize.h"
#include "engine/web_request.h"
#include "platform/consent/gdpr_template.h"

namespace {

// Quotes count as blanks, since a link may be quoted inside its tag. For a string of blanks alone
// the first erase removes everything and the second has nothing left to do.
std::string Trim(std::string s) {
  const char* blanks = " \t\r\n\"'";
  s.erase(0, s.find_first_not_of(blanks));
  s.erase(s.find_last_not_of(blanks) + 1);
  return s;
}

// Trims first, so that a slash just inside a closing quote is at the end when it is tested. One
// slash is removed, not a run of them.
std::string Normalised(std::string url) {
  url = Trim(std::move(url));
  if (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

bool Contains(const std::vector<std::string>& list, const std::string& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

}  // namespace

void GDPRCheak::Serialize(engine::Archive& ar) { ar("platform", platform); }

std::vector<std::string> GDPRCheak::LinksIn(const std::string& text) {
  std::vector<std::string> links;
  // In <link="x/"> the match is at 1, `at` moves to 6 and ">" is at 10; the four characters
  // between become x after normalising. The search resumes at the ">".
  for (size_t at = text.find("link="); at != std::string::npos; at = text.find("link=", at)) {
    at += 5;
    const size_t end = text.find('>', at);
    // An unclosed tag ends the search; the links found before it are kept.
    if (end == std::string::npos) break;
    links.push_back(Normalised(text.substr(at, end - at)));
    at = end;
  }
  return links;
}

// Checks both directions on normalised links, so quotes or a final slash do not count as a
// difference. A link that occurs twice on one side and is missing on the other is logged twice.
void GDPRCheak::Compare(const std::vector<std::string>& listed, const std::string& texts) {
  const std::vector<std::string> local = LinksIn(texts);
  for (const std::string& url : listed)
    if (!Contains(local, Normalised(url))) engine::Debug::Log("<color=red>GDPR缺少链接:" + url + "</color>");
  std::vector<std::string> normalisedList;
  for (const std::string& url : listed) normalisedList.push_back(Normalised(url));
  for (const std::string& link : local)
    if (!Contains(normalisedList, link))
      engine::Debug::Log("<color=red>GDPR本地未删除链接:" + link + "</color>");
  engine::Debug::Log("<color=red>GDPR链接检测完毕!</color>");
}

void GDPRCheak::HandleReply(const std::string& body, const std::string& texts) {
  // With exceptions switched off, malformed text gives a discarded value, which is not an object
  // and so ends in the same error as a wrong type.
  const nlohmann::json reply = nlohmann::json::parse(body, nullptr, false);
  if (!reply.is_object()) {
    engine::Debug::LogError("GDPRCheak: the reply is not a JSON object");
    return;
  }
  auto field = [&reply](const char* name) {
    auto it = reply.find(name);
    if (it == reply.end()) return std::string();
    // Values other than strings are written out as JSON, so a code of 200 matches whether it is
    // sent as a number or as a string.
    return it->is_string() ? it->get<std::string>() : it->dump();
  };
  const std::string code = field("code"), message = field("message");
  if (code != "200" || message != "SUCCESS") {
    engine::Debug::LogError("code : " + code + ",message : " + message);
    return;
  }
  std::vector<std::string> listed;
  // Without a "data" array the list stays empty, and the comparison then reports each local link
  // as absent from the server.
  if (auto data = reply.find("data"); data != reply.end() && data->is_array()) {
    for (const nlohmann::json& entry : *data)
      if (entry.is_object())
        if (auto url = entry.find("url"); url != entry.end() && url->is_string()) listed.push_back(*url);
  }
  Compare(listed, texts);
}

void GDPRCheak::Start() { StartCoroutine(Check()); }

engine::Routine GDPRCheak::Check() {
  const std::string url = GdprSettings::linkCheckUrl + platform;
  std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(url);
  co_await request->SendWebRequest();
  if (request->result() != engine::WebRequestResult::Success) {
    engine::Debug::LogError("url : " + url + " ------------Post error is :" + request->error());
    co_return;
  }
  // The second text depends on the platform: exactly "ios" takes one, and other values, the
  // default "android" included, take the other.
  const char* second = platform == "ios" ? "@1024" : "@1025";
  HandleReply(request->text(), GDPRTemplate::TextOf("@1017") + GDPRTemplate::TextOf(second));
}
