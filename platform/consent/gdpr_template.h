// The consent pages' texts, built into the code on first use: one bucket,
// "english". A lookup tries the bucket of ConfigConstants::customKey (when
// set), then the current language's bucket, then "english".
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

// The privacy pages behind the links of the texts, and the link check's
// development server.
struct GdprSettings {
  static inline std::string privacyUrl = "https://privacy.lumora.example/policy";
  static inline std::string partnerPrivacyUrl = "https://privacy.lumora.example/partners";
  static inline std::string linkCheckUrl = "http://dev.lumora.example/gdpr/links?platform=";
};

struct GDPRTemplate {
  std::string key;
  std::string remark;
  std::string text;

  using Bucket = std::map<std::string, GDPRTemplate, std::less<>>;

  // The row whose key is the parts joined with ":", or nullptr.
  template <class... Parts>
  static const GDPRTemplate* Tem(const Parts&... parts) {
    return Find(Join({std::string_view(parts)...}));
  }
  // Every row of the chosen bucket whose key followed by ":" begins with the
  // parts joined with ":" followed by ":".
  template <class... Parts>
  static std::vector<const GDPRTemplate*> Lis(const Parts&... parts) {
    return List(Join({std::string_view(parts)...}));
  }
  // The bucket lookups read: customKey's, the language's, else "english".
  static const Bucket& Dic();
  // The text of a key; "" for a key without a row.
  static std::string TextOf(std::string_view key);
  // The link of a text (<link=address>address</link>).
  static std::string Link(const std::string& address);
  // Builds the table again on next use (tests change the addresses).
  static void ResetForTests();

 private:
  static std::string Join(std::initializer_list<std::string_view> parts);
  static const GDPRTemplate* Find(const std::string& key);
  static std::vector<const GDPRTemplate*> List(const std::string& prefix);
};
