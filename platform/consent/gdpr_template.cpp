/*
 * Holds the texts of the consent pages as keyed rows and finds them by language. Build fills the
 * table on the first lookup, and Get hands the same table to each later one until ResetForTests
 * drops it. Single texts go through Find, which falls back bucket by bucket for each key; whole
 * lists go through Dic, which picks one bucket and stays with it. Row pointers and references
 * handed out point into the table, so they must not be kept across a reset.
 */
#include "platform/consent/gdpr_template.h"

#include <optional>

#include "core/config_constants.h"
#include "engine/run_state.h"

namespace {

// Bucket name -> bucket.
using Index = std::map<std::string, GDPRTemplate::Bucket, std::less<>>;

// A static inside the function exists by the time of its first use, whatever order the program's
// globals start in. The optional tells "not built yet" from a built table, which lets a reset
// force a new build.
std::optional<Index>& Table() {
  static std::optional<Index> table;
  return table;
}

Index Build() {
  // The typographic apostrophe (’) and the no-break spaces (\u00A0) are part
  // of the texts.
  const GDPRTemplate rows[] = {
      {"@1001", "page 1 title", "Make <color=#ff5590>Lumora</color> better and keep it free!"},
      {"@1002", "page 1 body",
       "Hi! We hope you\u2019re excited to play <Lumora>. Before you get started, we want to let you "
       "know that upon getting your consent, we\u2019re going to improve our game with your data. "
       "Specifically, we will be using your data to optimize the gameplay mechanics, performance, and "
       "relevant advertising. "},
      {"@1003", "accept button", "Awesome! I support that!"},
      {"@1004", "settings button", "Manage Data Settings"},
      {"@1005", "page 2 title", "How your data makes <color=#ff5590>Lumora</color> better!"},
      {"@1006", "page 2 intro",
       "Thanks for learning more.\u00A0 Here\u2019s what sharing your data will help us do:"},
      {"@1007", "page 2 point 1",
       "Figure out which level(s) people can\u2019t pass which can cause them to quit the app and then "
       "optimize those bad experiences out of the game.\u00A0"},
      {"@1008", "page 2 point 2",
       "Allow us to fix bugs and problems that occur on people\u2019s devices with ease"},
      {"@1009", "page 2 point 3", "Deliver more relevant advertisements"},
      {"@1010", "next button", "Next"},
      {"@1011", "page 3 intro", "Here's the controls below to adjust which data we can utilize:"},
      {"@1012", "analytics switch", "<       Analytics & Support"},
      {"@1013", "analytics partners", "Adjust and Quillon"},
      {"@1014", "advertising switch", "<       Advertising"},
      {"@1015", "advertising partners", "AppLovin and AdMob"},
      {"@1016", "links intro", "Here's a link to our partners' privacy policy:"},
      {"@1017", "privacy link", GDPRTemplate::Link(GdprSettings::privacyUrl)},
      {"@1018", "accept button", "Accept"},
      {"@1019", "back button", "Back"},
      {"@1020", "page 4 body",
       "If you don't give us consent to use your data, you will be making our ability to support the "
       "application harder. We may not be able to discover what's causing issues within the game, and "
       "will even need to show more ads since our ad partners are paying us less."},
      {"@1021", "back to settings", "Let me update my settings"},
      {"@1022", "refuse and play", "I understand."},
      {"@1023", "top banner",
       "You are limiting our ability to maintain the game. If you want to fix this issue, please tap "
       "here."},
      {"@1024", "partner privacy link", GDPRTemplate::Link(GdprSettings::partnerPrivacyUrl)},
      {"@1025", "more links", ""},
  };
  // The two link rows have copied their GdprSettings addresses by now, so a later change of an
  // address shows only after ResetForTests.
  Index index;
  GDPRTemplate::Bucket& english = index["english"];
  // The row's own key is the map key too. Were a key listed twice, emplace would keep the first
  // row and drop the second.
  for (const GDPRTemplate& row : rows) english.emplace(row.key, row);
  return index;
}

const Index& Get() {
  if (!Table()) Table() = Build();
  return *Table();
}

// Gives nullptr for an unknown bucket, which FindIn accepts, so Find can chain its attempts
// without checks of its own.
const GDPRTemplate::Bucket* BucketNamed(const Index& index, const std::string& name) {
  auto it = index.find(name);
  return it == index.end() ? nullptr : &it->second;
}

const GDPRTemplate* FindIn(const GDPRTemplate::Bucket* bucket, const std::string& key) {
  if (!bucket) return nullptr;
  auto it = bucket->find(key);
  return it == bucket->end() ? nullptr : &it->second;
}

}  // namespace

std::string GDPRTemplate::Join(std::initializer_list<std::string_view> parts) {
  std::string key;
  bool first = true;
  for (std::string_view p : parts) {
    // A flag rather than a test for an empty key, so that an empty first part still counts: "a"
    // and "b" give "a:b", while "" and "b" give ":b".
    if (!first) key += ':';
    key += p;
    first = false;
  }
  return key;
}

std::string GDPRTemplate::Link(const std::string& address) {
  // The address stands twice: once as the target that a click reports, once as the text the player
  // reads.
  return "<link=" + address + ">" + address + "</link>";
}

const GDPRTemplate* GDPRTemplate::Find(const std::string& key) {
  const Index& index = Get();
  if (const std::string& custom = ConfigConstants::customKey; !custom.empty())
    if (const GDPRTemplate* row = FindIn(BucketNamed(index, custom), key)) return row;
  // Reached also when the custom bucket exists but lacks this key, so a partly filled bucket still
  // gets its other texts from the language or from "english".
  if (const GDPRTemplate* row = FindIn(BucketNamed(index, CurrentLanguageBucket()), key)) return row;
  return FindIn(BucketNamed(index, "english"), key);
}

const GDPRTemplate::Bucket& GDPRTemplate::Dic() {
  const Index& index = Get();
  if (const std::string& custom = ConfigConstants::customKey; !custom.empty())
    if (const Bucket* b = BucketNamed(index, custom)) return *b;
  if (const Bucket* b = BucketNamed(index, CurrentLanguageBucket())) return *b;
  // Safe to dereference because Build creates the "english" bucket every time.
  return *BucketNamed(index, "english");
}

std::vector<const GDPRTemplate*> GDPRTemplate::List(const std::string& joined) {
  const std::string prefix = joined + ":";
  std::vector<const GDPRTemplate*> rows;
  // The colon added on both sides makes whole parts match: "a" finds "a" and "a:b" but not "ab".
  // Rows come out in key order, as the map is sorted.
  for (const auto& [key, row] : Dic())
    if ((key + ":").starts_with(prefix)) rows.push_back(&row);
  return rows;
}

std::string GDPRTemplate::TextOf(std::string_view key) {
  const GDPRTemplate* row = Find(std::string(key));
  return row ? row->text : std::string();
}

void GDPRTemplate::ResetForTests() { Table().reset(); }

TN_RUN_STATE("GDPRTemplate", [] { GDPRTemplate::ResetForTests(); });
