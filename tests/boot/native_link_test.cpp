// The application component and the native bridge of this build (the Android
// variant in test mode): the boot starts it, messages addressed to
// "_VTLibraryHost_" reach it, and the back key and focus changes reach the
// native layer as actions (which test mode drops, and the test watches).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boot_fixture.h"
#include "engine/input.h"
#include "engine/messages.h"
#include "platform/host/desktop_lifecycle.h"
#include "platform/native/native_action.h"
#include "platform/native/vt_native_android.h"
#include "platform/sound/common.h"

namespace {

using A = VTNativeAction;
using boot_test::BootTest;

// One action that test mode did not carry out, with its parameter. The defaulted comparison lets
// whole lists be checked at once, order included.
struct Dropped {
  int action;
  std::string param;
  friend bool operator==(const Dropped&, const Dropped&) = default;
};

// Watches the bridge through its onDropped hook. In test mode actions are dropped instead of sent,
// so the list shows what would have gone to the native layer, in order.
class NativeLink : public BootTest {
 protected:
  NativeLink() {
    VTNative_Android::Current().onDropped = [this](int a, const std::string& p) {
      dropped.push_back({a, p});
    };
  }
  // The bridge is reached through Current() and is not owned by the test, while the hook captures
  // this object. It is cleared first because BootTest's destructor takes the engine down
  // afterwards, when `dropped` no longer exists.
  ~NativeLink() override { VTNative_Android::Current().onDropped = nullptr; }

  // Gives the action codes alone, for a check that does not pin the parameter text.
  std::vector<int> DroppedActions() const {
    std::vector<int> out;
    for (const Dropped& d : dropped) out.push_back(d.action);
    return out;
  }

  std::vector<Dropped> dropped;
};

TEST_F(NativeLink, TheBootStartsTheBridgeInTestModeOnce) {
  AddApplication();
  ASSERT_TRUE(RunBoot());
  EXPECT_EQ(log_.Count("你在使用MOBILE_TEST宏，所有QSUtils模块都不会运行"), 1);
  // The boot logs its test-mode line and finishes, yet started() stays false, so code must not
  // take a finished boot as a sign that the bridge runs.
  EXPECT_FALSE(VTNative::Instance().started()) << "test mode does not start the native side";
}

TEST_F(NativeLink, MessagesToTheHostObjectReachTheBridge) {
  AddApplication();
  std::vector<MoreGameEvent> events;
  QSApplication::onMoreGameEventCallback.AddListener([&](MoreGameEvent e) { events.push_back(e); });
  std::vector<std::pair<int, std::string>> answers;
  VTNative::Instance().ShowMessageBoxYesNo("Quit?", 7, [&](int tag, const std::string& value) {
    answers.push_back({tag, value});
  });

  // A message is three fields joined by "#$#". Here they are "0", an empty text and "68", which
  // arrives as MoreGameEvent::Show; 70 arrives as Selected. In the third message "7" and "Y"
  // become the tag and value of the answer.
  EXPECT_TRUE(engine::SendMessage("_VTLibraryHost_", "Native_Callback", "0#$##$#68"));
  EXPECT_TRUE(engine::SendMessage("_VTLibraryHost_", "Native_Callback", "0#$##$#70"));
  // Not the dispatcher's: the last callback-style action gets it.
  EXPECT_TRUE(engine::SendMessage("_VTLibraryHost_", "Native_Callback", "7#$#Y#$#3"));
  // Malformed: ignored.
  EXPECT_TRUE(engine::SendMessage("_VTLibraryHost_", "Native_Callback", "7#$#Y"));

  EXPECT_EQ(events, (std::vector<MoreGameEvent>{MoreGameEvent::Show, MoreGameEvent::Selected}));
  EXPECT_EQ(answers, (std::vector<std::pair<int, std::string>>{{7, "Y"}}));
  // Just opening the dialog produced an action. The four incoming messages, the malformed one
  // included, sent nothing back.
  EXPECT_EQ(DroppedActions(), std::vector<int>{A::ACTION_VOID_CALLBACK_DIALOG_YESNO});
}

TEST_F(NativeLink, WithTheApplicationGoneMoreGameMessagesReachNothing) {
  ApplicationScene& app = AddApplication();
  int events = 0;
  QSApplication::onMoreGameEventCallback.AddListener([&](MoreGameEvent) { ++events; });
  engine::Destroy(app.gameObject());
  engine_->Step();
  // The bridge is called directly because the object that SendMessage would look up has been
  // destroyed. The listener is still registered, so a count of zero shows that the message stopped
  // before the event.
  VTNative::Instance().Native_Callback("0#$##$#69");
  EXPECT_EQ(events, 0);
}

TEST_F(NativeLink, MinimisingAndRestoringTheWindowReachTheLifeCycleEventsByName) {
  AddApplication();
  // The lifecycle helper is given the host's name, so pause and resume travel the same route by
  // name as messages from the native layer.
  DesktopLifecycle::Create(QSApplication::kHostName);
  std::vector<std::string> events;
  QSApplication::onApplicationDidEnterBackground.AddListener([&] { events.push_back("background"); });
  QSApplication::onApplicationWillEnterForeground.AddListener([&] { events.push_back("foreground"); });
  engine_->Step();
  engine_->SendApplicationPause(true);
  engine_->SendApplicationPause(false);
  EXPECT_EQ(events, (std::vector<std::string>{"background", "foreground"}));
}

TEST_F(NativeLink, TheBackKeyAsksTheNativeLayerToConfirmQuitting) {
  AddApplication();
  engine_->Step();
  engine::Input::InjectKey(engine::KeyCode::Escape, true);
  engine_->Step();
  // Pressing the key does nothing yet: the request to quit goes out on release. Holding the key
  // down therefore cannot ask repeatedly.
  EXPECT_TRUE(dropped.empty());
  engine::Input::InjectKey(engine::KeyCode::Escape, false);
  engine_->Step();
  EXPECT_EQ(dropped, (std::vector<Dropped>{{A::ACTION_VOID_CONFIRM_QUIT, ""}}));
}

TEST_F(NativeLink, LosingFocusClearsAndSchedulesTheRemindersGainingItOnlyClears) {
  AddApplication();
  engine_->SendApplicationFocus(true);
  EXPECT_EQ(dropped, (std::vector<Dropped>{{A::_ACTION_VOID_LOCAL_NOTIFI_CLEARALL, ""}}));
  // Emptied so that the next comparison sees only what losing focus adds. Both changes produce the
  // same single action, and the difference shows in the reminder text below.
  dropped.clear();
  engine_->SendApplicationFocus(false);
  EXPECT_EQ(dropped, (std::vector<Dropped>{{A::_ACTION_VOID_LOCAL_NOTIFI_CLEARALL, ""}}));
  // Test mode builds the last of the seven reminders (a days-4-6-8 text) and sends nothing.
  const std::string& last = VTNative_Android::Current().lastNotificationParam();
  // With an empty text the prefix check below would shrink to a lone "|" and prove little, so the
  // text must exist first.
  ASSERT_FALSE(Common::GetString("fourthday").empty());
  EXPECT_TRUE(last.starts_with(Common::GetString("fourthday") + "|")) << last;
  EXPECT_NE(last.find("|0|"), std::string::npos) << "reminders do not clear earlier ones: " << last;
}

}  // namespace
