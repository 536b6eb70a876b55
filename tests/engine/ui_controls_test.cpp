/*
 * Tests buttons, toggles and input fields on a canvas, both by calling their event handlers
 * directly and by injecting taps, text and keys that a Step then delivers. The fixture's Make
 * functions build the controls under a shared canvas. Toggles and fields append what they report
 * to one list of strings, so a test can check the order of notifications as well as their content.
 * Tests clear that list after their setup when earlier entries would get in the way.
 */
#include <gtest/gtest.h>

#include "engine/event_system.h"
#include "engine/input.h"
#include "tests/engine/ui_test_support.h"

using namespace engine;
using namespace uitest;

namespace {

const Vector2 kCentre{540, 1080};

// TEST_F takes the suite name from the fixture name, so the aliases below give each control its
// own suite over this one class.
class UiControlsFixture : public ::testing::Test {
 protected:
  Button& MakeButton(const std::string& name, Vector2 pos = {}) {
    GameObject& go = MakeRect(name, &canvas.transform(), {200, 100}, pos);
    // The button tests rely on this Image in two ways: it is what taps hit, and targetGraphic is
    // read without having been set here.
    go.AddComponent<Image>();
    return *go.AddComponent<Button>();
  }
  Toggle& MakeToggle(const std::string& name, ToggleGroup* group, bool on) {
    GameObject& go = MakeRect(name, &canvas.transform(), {50, 50});
    go.AddComponent<Image>();
    auto* t = go.AddComponent<Toggle>();
    t->graphic = &MakeImage(name + "/mark", &go.transform(), {40, 40});
    t->SetIsOnWithoutNotify(on);
    t->SetGroup(group);
    // Added last, so that setting this toggle's initial state and group records nothing from it.
    // Entries read "a+" for on and "a-" for off.
    t->onValueChanged.AddListener([this, name](bool v) { changes.push_back(name + (v ? "+" : "-")); });
    return *t;
  }
  InputField& MakeField() {
    GameObject& go = MakeRect("field", &canvas.transform(), {400, 60});
    go.AddComponent<Image>();
    auto* f = go.AddComponent<InputField>();
    f->textComponent = MakeRect("text", &go.transform(), {400, 60}).AddComponent<Text>();
    f->placeholder = MakeRect("hint", &go.transform(), {400, 60}).AddComponent<Text>();
    f->onValueChanged.AddListener([this](std::string v) { changes.push_back("value:" + v); });
    f->onSubmit.AddListener([this](std::string v) { changes.push_back("submit:" + v); });
    f->onEndEdit.AddListener([this](std::string v) { changes.push_back("end:" + v); });
    return *f;
  }
  Engine e;
  Canvas& canvas = MakeCanvas();
  std::vector<std::string> changes;
  PointerEventData left = PointerAt(kCentre);
};

using UiButton = UiControlsFixture;
using UiToggle = UiControlsFixture;
using UiInputField = UiControlsFixture;

}  // namespace

TEST_F(UiButton, ClicksOnlyWhileInteractableAndActive) {
  Button& b = MakeButton("ok");
  int clicks = 0;
  b.onClick.AddListener([&] { ++clicks; });
  b.OnPointerClick(left);
  BaseEventData submit;
  b.OnSubmit(submit);
  EXPECT_EQ(clicks, 2);

  // Each of the next four clicks fails for a single reason: wrong button, button not interactable,
  // canvas group not interactable, object inactive. The earlier obstacle is lifted before the next
  // one is tried, so the count stays at 2.
  PointerEventData right = left;
  right.button = InputButton::Right;
  b.OnPointerClick(right);
  b.SetInteractable(false);
  b.OnPointerClick(left);
  b.SetInteractable(true);
  auto* group = canvas.gameObject().AddComponent<CanvasGroup>();
  group->interactable = false;
  b.OnPointerClick(left);
  group->interactable = true;
  b.gameObject().SetActive(false);
  b.OnPointerClick(left);
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiButton, TintsItsGraphicByState) {
  Button& b = MakeButton("ok");
  Graphic& g = *b.targetGraphic;
  EXPECT_TRUE(g.rendererColor() == b.colors.normalColor);
  b.OnPointerEnter(left);
  EXPECT_TRUE(g.rendererColor() == b.colors.highlightedColor);
  b.OnPointerDown(left);
  EXPECT_TRUE(g.rendererColor() == b.colors.pressedColor);
  EXPECT_TRUE(b.IsPressed());
  b.OnPointerUp(left);
  b.OnPointerExit(left);
  // Pressing selected it.
  EXPECT_EQ(b.currentSelectionState(), Selectable::SelectionState::Selected);
  auto* group = canvas.gameObject().AddComponent<CanvasGroup>();
  group->interactable = false;
  // The group's flag is set without telling the button, so a frame is run before the tint is
  // checked.
  e.Step();
  EXPECT_TRUE(g.rendererColor() == b.colors.disabledColor);
}

TEST_F(UiButton, TapThroughTheEventSystemClicksTheTopmostButton) {
  Button& back = MakeButton("back");
  Button& front = MakeButton("front", {50, 0});
  int backClicks = 0, frontClicks = 0;
  back.onClick.AddListener([&] { ++backClicks; });
  front.onClick.AddListener([&] { ++frontClicks; });
  Input::Tap(kCentre);  // both cover it; the later sibling is on top
  e.Step();
  EXPECT_EQ(frontClicks, 1);
  EXPECT_EQ(backClicks, 0);
  // The back button spans x 440 to 640 and the front one 490 to 690, so x = 450 meets the back one
  // alone.
  Input::Tap(kCentre - Vector2(90, 0));  // only the back one is there
  e.Step();
  EXPECT_EQ(backClicks, 1);
  // With its image no longer a raycast target, the front button lets the tap through to the one
  // behind it.
  front.GetComponent<Image>()->raycastTarget = false;
  Input::Tap(kCentre);
  e.Step();
  EXPECT_EQ(backClicks, 2);
  EXPECT_EQ(frontClicks, 1);
}

TEST_F(UiToggle, GroupKeepsExactlyOneOn) {
  GameObject& holder = MakeRect("group", &canvas.transform());
  auto* group = holder.AddComponent<ToggleGroup>();
  Toggle& a = MakeToggle("a", group, true);
  Toggle& b = MakeToggle("b", group, false);
  Toggle& c = MakeToggle("c", group, false);
  e.Step();
  changes.clear();

  b.OnPointerClick(left);
  // The toggle that loses its place reports before the one that was clicked.
  EXPECT_EQ(changes, (std::vector<std::string>{"a-", "b+"}));
  EXPECT_FALSE(a.isOn());
  EXPECT_TRUE(b.isOn());
  EXPECT_FLOAT_EQ(a.graphic->rendererColor().a, 0);
  EXPECT_FLOAT_EQ(b.graphic->rendererColor().a, 1);

  // The one that is on cannot be switched off...
  changes.clear();
  b.OnPointerClick(left);
  EXPECT_TRUE(b.isOn());
  EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{&b}));

  // ...unless the group allows it.
  group->allowSwitchOff = true;
  b.OnPointerClick(left);
  EXPECT_FALSE(b.isOn());
  EXPECT_FALSE(group->AnyTogglesOn());

  changes.clear();
  // Setting without notifying still obeys the group: turning a on turns c off, and neither change
  // is recorded.
  c.SetIsOnWithoutNotify(true);
  a.SetIsOnWithoutNotify(true);
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{&a}));
  group->SetAllTogglesOff();
  // Only a was on, so only a reports a change.
  EXPECT_EQ(changes, (std::vector<std::string>{"a-"}));
}

TEST_F(UiToggle, ToggleWithoutGroupFlipsAndIgnoresNonInteractable) {
  Toggle& t = MakeToggle("solo", nullptr, false);
  t.OnPointerClick(left);
  t.OnPointerClick(left);
  t.SetInteractable(false);
  t.OnPointerClick(left);
  EXPECT_EQ(changes, (std::vector<std::string>{"solo+", "solo-"}));
}

TEST_F(UiInputField, ContentTypesFilterAndLimitTheText) {
  using C = InputField::ContentType;
  struct Case {
    C type;
    int limit;
    std::string typed;
    std::string expected;
  };
  // A limit of 0 means no limit. A minus sign counts towards the limit, so "-1234" cut to 3 gives
  // "-12", and it is accepted only in front. Decimals keep the first separator, point or comma.
  // Names collapse double spaces, fix the case of letters and drop the second apostrophe.
  // Addresses drop the repeated dot, the second @ and the space.
  const Case cases[] = {
      {C::Standard, 0, "any thing!", "any thing!"},
      {C::Standard, 5, "abcdefg", "abcde"},
      {C::Standard, 3, "中文字符", "中文字"},  // characters, not bytes
      {C::IntegerNumber, 0, "12-3a4", "1234"},
      {C::IntegerNumber, 0, "-12", "-12"},
      {C::IntegerNumber, 3, "-1234", "-12"},
      {C::DecimalNumber, 0, "1.2.3", "1.23"},
      {C::DecimalNumber, 0, "-0,5", "-0,5"},
      {C::Alphanumeric, 0, "ab c_1!", "abc1"},
      {C::Name, 0, "john  o'neil o'x SMITH", "John O'neil Ox Smith"},
      {C::EmailAddress, 0, "a..b@@c.d e", "a.b@c.de"},
      {C::Pin, 0, "12ab34", "1234"},
  };
  InputField& f = MakeField();
  for (const Case& c : cases) {
    f.SetText("");
    f.SetContentType(c.type);
    f.SetCharacterLimit(c.limit);
    // The field has to be focused here, since ProcessText does nothing otherwise.
    f.ActivateInputField();
    f.ProcessText(c.typed);
    EXPECT_EQ(f.text(), c.expected) << "typed " << c.typed;
    f.DeactivateInputField();
    // Text set from code goes through the same rules.
    f.SetText(c.typed);
    EXPECT_EQ(f.text(), c.expected) << "set " << c.typed;
  }
}

TEST_F(UiInputField, PasswordsShowMasksAndPlaceholderShowsWhenEmpty) {
  InputField& f = MakeField();
  EXPECT_TRUE(f.placeholder->enabled());
  f.SetContentType(InputField::ContentType::Password);
  f.SetText("secret");
  EXPECT_EQ(f.text(), "secret");
  // The mask has one asterisk per character and affects only the shown text; text() keeps the real
  // value.
  EXPECT_EQ(f.textComponent->text(), "******");
  EXPECT_FALSE(f.placeholder->enabled());
  f.SetContentType(InputField::ContentType::Standard);
  EXPECT_EQ(f.textComponent->text(), "secret");
}

TEST_F(UiInputField, EditingKeysSubmitAndCancel) {
  InputField& f = MakeField();
  f.SetText("hello");
  changes.clear();
  f.OnPointerClick(left);
  ASSERT_TRUE(f.isFocused());
  EXPECT_EQ(f.selectedText(), "hello");  // focusing selects everything
  // The first letter replaces the selected "hello", and every letter reports separately: "h",
  // "he", "hey".
  f.ProcessText("hey");
  EXPECT_EQ(f.text(), "hey");
  // The caret moves between e and y, so Backspace removes the e and Delete then removes the y.
  f.ProcessKey(KeyCode::LeftArrow);
  f.ProcessKey(KeyCode::Backspace);
  EXPECT_EQ(f.text(), "hy");
  f.ProcessKey(KeyCode::Delete);
  EXPECT_EQ(f.text(), "h");
  f.ProcessKey(KeyCode::Return);
  EXPECT_FALSE(f.isFocused());
  EXPECT_EQ(changes, (std::vector<std::string>{"value:h", "value:he", "value:hey", "value:hy", "value:h",
                                               "submit:h", "end:h"}));

  // Escape puts the text back as it was when the edit began.
  changes.clear();
  f.ActivateInputField();
  f.ProcessText("xyz");
  f.ProcessKey(KeyCode::Escape);
  EXPECT_EQ(f.text(), "h");
  // Restoring the text is reported as a value change before the edit ends, and no submit is sent.
  EXPECT_EQ(changes, (std::vector<std::string>{"value:x", "value:xy", "value:xyz", "value:h", "end:h"}));

  // Nothing reaches a field that is not focused.
  f.ProcessText("q");
  EXPECT_EQ(f.text(), "h");
}

TEST_F(UiInputField, TypesWhatInputDeliversWhileSelected) {
  InputField& f = MakeField();
  Input::Tap(kCentre);
  e.Step();
  ASSERT_TRUE(f.isFocused());
  Input::InjectText("hi");
  e.Step();
  EXPECT_EQ(f.text(), "hi");
  // Press and release are both injected before the Step, and together they erase a single
  // character.
  Input::InjectKey(KeyCode::Backspace, true);
  Input::InjectKey(KeyCode::Backspace, false);
  e.Step();
  EXPECT_EQ(f.text(), "h");
  // Pressing elsewhere deselects the field and ends the edit.
  Input::Tap({10, 10});
  e.Step();
  EXPECT_FALSE(f.isFocused());
  EXPECT_EQ(changes.back(), "end:h");
}
