// A one-line (or multi-line) text entry field.
//
// A field is edited while focused: it gains focus when selected or clicked
// and loses it when deselected, on Return (single-line fields) and on
// Escape (which can restore the text it had). While focused it reads the
// frame's typed text and editing keys from Input in its update; the same
// editing is open to callers through ProcessText and ProcessKey. Typed text
// is filtered by the content type's character rules and cut at the
// character limit (counted in characters, not bytes).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/input.h"
#include "engine/ui/selectable.h"

namespace engine {

class Text;

class InputField : public Selectable, public IPointerClickHandler, public ISubmitHandler {
  TN_COMPONENT(InputField)
 public:
  enum class ContentType {
    Standard = 0,
    Autocorrected = 1,
    IntegerNumber = 2,
    DecimalNumber = 3,
    Alphanumeric = 4,
    Name = 5,
    EmailAddress = 6,
    Password = 7,
    Pin = 8,
    Custom = 9,
  };
  enum class LineType { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };
  enum class InputType { Standard = 0, AutoCorrect = 1, Password = 2 };
  enum class CharacterValidation {
    None = 0,
    Integer = 1,
    Decimal = 2,
    Alphanumeric = 3,
    Name = 4,
    EmailAddress = 5
  };

  const std::string& text() const { return text_; }
  // Filtered and cut like typed text; listeners hear the change.
  void SetText(std::string value) { ApplyText(std::move(value), true); }
  void SetTextWithoutNotify(std::string value) { ApplyText(std::move(value), false); }
  // 0: no limit. Lowering it cuts the current text.
  int characterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int limit);
  ContentType contentType() const { return contentType_; }
  // Sets the line type, input type and character rules that go with it.
  void SetContentType(ContentType type);
  LineType lineType = LineType::SingleLine;
  InputType inputType = InputType::Standard;
  CharacterValidation characterValidation = CharacterValidation::None;
  char32_t asteriskChar = '*';
  bool readOnly = false;
  bool restoreOriginalTextOnEscape = true;
  // Focusing selects the whole text (else the caret goes to the end).
  bool onFocusSelectAll = true;

  // Shows the text (asterisks for passwords); the placeholder shows while
  // the text is empty.
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;

  Signal<std::string> onValueChanged;
  Signal<std::string> onSubmit;
  Signal<std::string> onEndEdit;
  // Replaces the character rules when set: returns the character to insert
  // at `pos` (characters) of `text`, or 0 to refuse it.
  std::function<char32_t(const std::string& text, int pos, char32_t ch)> onValidateInput;

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();
  // Caret and selection, in characters; the selection runs between the
  // anchor and the caret.
  int caretPosition() const { return caret_; }
  void SetCaretPosition(int pos);
  int selectionAnchorPosition() const { return anchor_; }
  void SelectAll();
  std::string selectedText() const;

  // Typed text: inserted at the caret over the selection; '\b' deletes
  // backwards; a line break ends a single-line edit (and is inserted into
  // multi-line-newline fields); other control characters are ignored.
  void ProcessText(std::string_view typed);
  // Editing keys: Backspace, Delete, arrows (Up and Down jump to the start
  // and the end), Return and Escape.
  void ProcessKey(KeyCode key, bool shift = false);
  // The character rules alone: `ch` as it would be inserted at `pos` of
  // `text`, or 0 when refused.
  char32_t Validate(const std::string& text, int pos, char32_t ch) const;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Serialize(Archive& archive) override;

 private:
  void ApplyText(std::string value, bool notify, bool updateLabel = true);
  void Insert(char32_t ch);
  bool DeleteSelection();
  void Edited();
  void Finish(bool submitted);
  void UpdateLabel();
  int length() const;
  // The caret position under a screen point, from the text component's layout.
  int CaretAt(Vector2 screenPoint, const Camera* camera) const;

  std::string text_;
  std::string originalText_;
  int characterLimit_ = 0;
  ContentType contentType_ = ContentType::Standard;
  bool focused_ = false;
  bool wasCanceled_ = false;
  int caret_ = 0;
  int anchor_ = 0;
  int activatedBySubmitFrame_ = -1;
};

}  // namespace engine
