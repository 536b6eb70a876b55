/*
 * Runs the consent scene and answers questions about the stored choices. The static entry points
 * set pageNum and load the scene; Start then fills the texts, ties the two switches to their
 * stored keys and shows that page. Button clicks arrive through GdprPageButton and Invoke, and
 * either turn the page or end in Accept, which posts the advertising consent and starts the game.
 * The settings store, pageNum and startGame are what carries over from one scene to another.
 */
#include "platform/consent/gdpr.h"

#include <utility>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/player_prefs.h"
#include "engine/run_state.h"
#include "engine/scene_manager.h"
#include "engine/serialize.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "platform/consent/consent_keys.h"
#include "platform/consent/consent_native.h"
#include "platform/consent/gdpr_template.h"
#include "platform/consent/switch_button.h"
#include "platform/consent/top_gdpr_tips.h"
#include "platform/device/device_identity.h"

namespace {

constexpr const char* kGameScene = "GameScene";

bool InConsentScene() { return engine::SceneManager::GetActiveScene().name == Gdpr::kSceneName; }

int32_t Stored(const char* key) { return engine::PlayerPrefs::GetInt(key, ConsentKeys::kDefault); }

}  // namespace

// ---------------------------------------------------------------- entry points

void Gdpr::ShowOnAppLaunch() {
  engine::Debug::Log("---------------:ShowOnAppLaunch");
  // Already in the consent scene, the call changes nothing: neither the region flag nor the page
  // is touched.
  if (InConsentScene()) return;
  engine::PlayerPrefs::SetInt(ConsentKeys::kIsEu, 1);
  engine::PlayerPrefs::Save();
  pageNum = 1;
  engine::SceneManager::LoadScene(kSceneName);
}

void Gdpr::ChangeToThis(int index) {
  engine::Debug::Log("---------------:ChangeToThis");
  if (InConsentScene()) return;
  // Set before the load because Start reads it when the new scene comes up. The index is not
  // checked here; ShowPage turns a value outside 1 to 4 into page 1.
  pageNum = index;
  engine::SceneManager::LoadScene(kSceneName);
}

// With both uses allowed this opens page 2; one refusal is enough for page 3.
void Gdpr::GameSettingButtonGoDGPR() { ChangeToThis(ChartBoostHasCD() ? 2 : 3); }

bool Gdpr::IsEu() { return Stored(ConsentKeys::kIsEu) == 1; }

bool Gdpr::IsUserChoose() { return Stored(ConsentKeys::kUserChoose) == 1; }

// kAllowed equals the default 0, so a key that was never stored counts as allowed here, and
// likewise in GetChoose and MTIsOpen.
bool Gdpr::ChartBoostHasCD() {
  return Stored(ConsentKeys::kAnalytics) == ConsentKeys::kAllowed &&
         Stored(ConsentKeys::kAdvertising) == ConsentKeys::kAllowed;
}

bool Gdpr::GetChoose(const std::string& name) {
  return engine::PlayerPrefs::GetInt(name, ConsentKeys::kDefault) == ConsentKeys::kAllowed;
}

bool Gdpr::MTIsOpen() { return Stored(ConsentKeys::kAnalytics) == ConsentKeys::kAllowed; }

std::string Gdpr::GetEmailDeviceUID() {
  // Both conditions are needed: a player outside the consent region who has refused analytics
  // still gets the native layer's identifier.
  if (IsEu() && !MTIsOpen()) return device::DeviceIdentifier();
  return ConsentNative::GetDeviceUID();
}

void Gdpr::StartGame() {
  if (startGame) {
    // A copy: the completion may replace startGame while it runs.
    std::function<void()> start = startGame;
    start();
    return;
  }
  // Opened without the loading screen (a direct start in the consent scene):
  // the game scene is where accepting leads.
  engine::Debug::LogWarning("Gdpr: no start-game completion; loading " + std::string(kGameScene));
  engine::SceneManager::LoadScene(kGameScene);
}

// Reads the stored value, not the switch, so a choice has to be in the store before this runs.
// BindSwitch sees to that at the moment of the flip.
void Gdpr::PostConsent() {
  ConsentNative::SetAdsConsent(Stored(ConsentKeys::kAdvertising) == ConsentKeys::kAllowed);
}

void Gdpr::ResetStatics() {
  pageNum = 1;
  startGame = nullptr;
}

// ---------------------------------------------------------------- the scene

void Gdpr::Serialize(engine::Archive& ar) {
  ar("bg", bg);
  ar("firstPage", firstPage);
  ar("secondPage", secondPage);
  ar("thirdPage", thirdPage);
  ar("fourthPage", fourthPage);
  ar("switchbutton1", switchbutton1);
  ar("switchbutton2", switchbutton2);
  ar("firsttitle", firsttitle);
  ar("secondtitle", secondtitle);
  ar("thirdtitle", thirdtitle);
  ar("LineText", LineText);
}

void Gdpr::Start() {
  if (TopGdprTips* banner = TopGdprTips::Inst.get()) banner->Close();
  FillTexts();
  // Comes after FillTexts, which would otherwise overwrite the two joined texts with the single
  // one if this object is a child named with "@".
  if (engine::Text* line = LineText.get())
    line->SetText(GDPRTemplate::TextOf(line->gameObject().name()) + "\n" + GDPRTemplate::TextOf("@1025"));
  BindSwitch(switchbutton1.get(), ConsentKeys::kAnalytics);
  BindSwitch(switchbutton2.get(), ConsentKeys::kAdvertising);
  if (engine::GameObject* b = bg.get()) b->SetActive(true);
  ShowPage(pageNum);
}

// The next opening starts at page 1 unless an entry point sets another page first.
void Gdpr::OnDestroy() { pageNum = 1; }

void Gdpr::FillTexts() {
  for (engine::Text* text : GetComponentsInChildren<engine::Text>(true)) {
    const std::string& name = text->gameObject().name();
    // An object name starting with "@" is itself the key of its text; other names keep the text
    // they have.
    if (!name.starts_with("@")) continue;
    if (!GDPRTemplate::Tem(name)) {
      engine::Debug::LogError("Gdpr: no text for " + name);
      continue;
    }
    text->SetText(GDPRTemplate::TextOf(name));
  }
}

// A switch shows the stored choice; flipping it stores the new one.
void Gdpr::BindSwitch(SwitchButton* button, const char* key) {
  if (!button) return;
  // The stored choice is shown before the listener is added, so setting it cannot write to the
  // store.
  button->SetIson(GetChoose(key));
  // The listener keeps the bare pointer `key`, which therefore has to outlive the button; the
  // ConsentKeys constants do.
  button->OnChange.AddListener([key](bool on) {
    engine::PlayerPrefs::SetInt(key, on ? ConsentKeys::kAllowed : ConsentKeys::kRefused);
    engine::PlayerPrefs::Save();
  });
}

// Activates one page and deactivates the others in the same pass. Missing page references are
// skipped, so a scene may have fewer than four pages.
void Gdpr::ShowPage(int page) {
  if (page < 1 || page > 4) {
    engine::Debug::LogWarning("Gdpr: no page " + std::to_string(page) + "; showing page 1");
    page = 1;
  }
  const engine::Ref<engine::GameObject>* pages[] = {&firstPage, &secondPage, &thirdPage, &fourthPage};
  for (int i = 0; i < 4; ++i)
    if (engine::GameObject* p = pages[i]->get()) p->SetActive(i + 1 == page);
}

// Asks the page objects themselves instead of remembering a number; if several are active, the
// lowest page counts.
int Gdpr::shownPage() const {
  const engine::Ref<engine::GameObject>* pages[] = {&firstPage, &secondPage, &thirdPage, &fourthPage};
  for (int i = 0; i < 4; ++i)
    if (engine::GameObject* p = pages[i]->get(); p && p->activeSelf()) return i + 1;
  return 0;
}

// The consent is posted before the game starts, so the native layer has been told by then.
// UserChoose is stored after StartGame returns: code that startGame calls directly still reads the
// earlier IsUserChoose().
void Gdpr::Accept() {
  PostConsent();
  StartGame();
  engine::PlayerPrefs::SetInt(ConsentKeys::kUserChoose, 1);
  engine::PlayerPrefs::Save();
}

void Gdpr::FirstPageAccept() {
  engine::PlayerPrefs::Save();
  Accept();
}
void Gdpr::SecondPageAccept() {
  engine::PlayerPrefs::Save();
  Accept();
}
void Gdpr::ThirdPageAccept() {
  engine::PlayerPrefs::Save();
  Accept();
}
void Gdpr::FirstPageNext() { ShowPage(2); }
void Gdpr::SecondPageNext() { ShowPage(3); }
// Goes back to page 2, where the Next handlers of pages 1 and 2 go forward.
void Gdpr::ThirdPageNext() {
  engine::PlayerPrefs::Save();
  ShowPage(2);
}
// Returns to page 3 without accepting. On the fourth page it is FourthPageNext that accepts.
void Gdpr::FourthPageAccept() { ShowPage(3); }
void Gdpr::FourthPageNext() { Accept(); }

bool Gdpr::Invoke(const std::string& handler) {
  using Handler = void (Gdpr::*)();
  // These strings are matched exactly, case included, against the handler names in scene files.
  // Renaming one here breaks the buttons that carry it.
  static const std::pair<const char*, Handler> handlers[] = {
      {"FirstPageAccept", &Gdpr::FirstPageAccept},   {"SecondPageAccept", &Gdpr::SecondPageAccept},
      {"ThirdPageAccept", &Gdpr::ThirdPageAccept},   {"FirstPageNext", &Gdpr::FirstPageNext},
      {"SecondPageNext", &Gdpr::SecondPageNext},     {"ThirdPageNext", &Gdpr::ThirdPageNext},
      {"FourthPageAccept", &Gdpr::FourthPageAccept}, {"FourthPageNext", &Gdpr::FourthPageNext},
  };
  for (const auto& [name, fn] : handlers)
    if (handler == name) {
      (this->*fn)();
      return true;
    }
  engine::Debug::LogError("Gdpr: no page handler named \"" + handler + "\"");
  return false;
}

// ---------------------------------------------------------------- page buttons

void GdprPageButton::Serialize(engine::Archive& ar) {
  ar("handler", handler);
  ar("gdpr", gdpr);
}

void GdprPageButton::Start() {
  // Uses the Button already on the object, or adds one, so the scene need not supply it.
  engine::Button* button = GetComponent<engine::Button>();
  if (!button) button = gameObject().AddComponent<engine::Button>();
  // The listener holds a Ref and looks it up at the click, so it does nothing once this component
  // has gone.
  engine::Ref<GdprPageButton> self(this);
  button->onClick.AddListener([self] {
    GdprPageButton* b = self.get();
    if (!b) return;
    if (Gdpr* g = b->gdpr.get()) {
      g->Invoke(b->handler);
    } else {
      engine::Debug::LogError("GdprPageButton " + b->gameObject().name() + ": no consent page to call");
    }
  });
}

TN_RUN_STATE("Gdpr", [] { Gdpr::ResetStatics(); });
