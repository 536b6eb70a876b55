// The consent scene "GDPR": up to four pages about the use of the player's
// data, with a switch each for analytics and advertising and links to the
// privacy pages. Accepting hands the advertising consent to the native layer
// and runs the start-game completion the loading screen left in startGame.
//
// The switches store the player's choice under "ANALYTICS" and
// "ADVERTISING" (0 allowed, 1 refused); the consent posted on accepting
// follows the stored "ADVERTISING".
#pragma once

#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class SwitchButton;

class Gdpr : public engine::Component {
  TN_COMPONENT(Gdpr)
 public:
  static constexpr const char* kSceneName = "GDPR";

  // The page the scene opens on (1 to 4); back to 1 when the scene ends.
  static inline int pageNum = 1;
  // Opens the game; set by the loading screen.
  static inline std::function<void()> startGame;

  // Scene references.
  engine::Ref<engine::GameObject> bg;
  engine::Ref<engine::GameObject> firstPage, secondPage, thirdPage, fourthPage;
  engine::Ref<SwitchButton> switchbutton1;  // analytics
  engine::Ref<SwitchButton> switchbutton2;  // advertising
  engine::Ref<engine::GameObject> firsttitle, secondtitle, thirdtitle;
  engine::Ref<engine::Text> LineText;

  // Entry points.
  static void ShowOnAppLaunch();
  static void ChangeToThis(int index);
  static void GameSettingButtonGoDGPR();
  static bool IsEu();
  static bool IsUserChoose();
  static bool ChartBoostHasCD();
  static bool GetChoose(const std::string& name);
  static bool MTIsOpen();
  static std::string GetEmailDeviceUID();
  static void StartGame();

  // Page buttons (bound by name in the scene, see GdprPageButton).
  void FirstPageAccept();
  void SecondPageAccept();
  void ThirdPageAccept();
  void FirstPageNext();
  void SecondPageNext();
  void ThirdPageNext();
  void FourthPageAccept();
  void FourthPageNext();
  // Runs the handler of that name; false (logged) for an unknown name.
  bool Invoke(const std::string& handler);

  // The page shown now (1 to 4), 0 when none.
  int shownPage() const;

  void Start() override;
  void OnDestroy() override;
  void Serialize(engine::Archive& ar) override;

  // Back to the state of a fresh process (tests).
  static void ResetStatics();

 private:
  void ShowPage(int page);
  void Accept();
  void FillTexts();
  void BindSwitch(SwitchButton* button, const char* key);
  static void PostConsent();
};

// A consent page button: a click runs the page component's handler named
// `handler` ("FirstPageAccept", ...).
class GdprPageButton : public engine::Component {
  TN_COMPONENT(GdprPageButton)
 public:
  std::string handler;
  engine::Ref<Gdpr> gdpr;

  void Start() override;
  void Serialize(engine::Archive& ar) override;
};
