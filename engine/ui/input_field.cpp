/*
 * Edits a string with a caret and a selection, and shows it through a text component. Text is
 * stored as UTF-8, but caret, anchor, limit and lengths count code points, so edits decode the
 * text, change it and encode it again. Input arrives each frame from Update while the field is
 * focused, passes validation character by character, and ends in Edited, which notifies listeners
 * and refreshes the label. Activation saves the text for a possible cancel; deactivation may
 * restore it and then reports the end of the edit.
 */
#include "engine/ui/input_field.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/event_system.h"
#include "engine/serialize.h"
#include "engine/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

// One element per code point, so an index into the result can serve as a caret position, which a
// byte index into UTF-8 could not.
std::u32string Decode(std::string_view s) {
  std::vector<char32_t> v = DecodeUtf8(s);
  return std::u32string(v.begin(), v.end());
}

std::string Encode(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) AppendUtf8(out, c);
  return out;
}

bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
// Letters for the name rules: ASCII letters and every non-ASCII character.
bool IsLetter(char32_t c) { return IsAsciiLetter(c) || c >= 0x80; }
bool IsLower(char32_t c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(char32_t c) { return c >= 'A' && c <= 'Z'; }
// Changes ASCII letters only; accented and other letters pass through as they are.
char32_t ToUpper(char32_t c) { return IsLower(c) ? c - 'a' + 'A' : c; }
char32_t ToLower(char32_t c) { return IsUpper(c) ? c - 'A' + 'a' : c; }

}  // namespace

// Decodes the whole text on each call, so loops should keep the result.
int InputField::length() const { return static_cast<int>(Decode(text_).size()); }

void InputField::SetCharacterLimit(int limit) {
  // Zero stands for no limit, and negative values are turned into it.
  characterLimit_ = std::max(0, limit);
  if (characterLimit_ > 0 && length() > characterLimit_) SetText(text_);
}

// Sets up the rules that belong to a content type, overwriting earlier choices. Standard and
// Autocorrected leave the line type alone, the restricted types force a single line, and Custom
// touches nothing.
void InputField::SetContentType(ContentType type) {
  contentType_ = type;
  switch (type) {
    case ContentType::Standard:
      inputType = InputType::Standard;
      characterValidation = CharacterValidation::None;
      break;
    case ContentType::Autocorrected:
      inputType = InputType::AutoCorrect;
      characterValidation = CharacterValidation::None;
      break;
    case ContentType::IntegerNumber:
    case ContentType::DecimalNumber:
    case ContentType::Alphanumeric:
    case ContentType::Name:
    case ContentType::EmailAddress:
      lineType = LineType::SingleLine;
      inputType = InputType::Standard;
      characterValidation = type == ContentType::IntegerNumber   ? CharacterValidation::Integer
                            : type == ContentType::DecimalNumber ? CharacterValidation::Decimal
                            : type == ContentType::Alphanumeric  ? CharacterValidation::Alphanumeric
                            : type == ContentType::Name          ? CharacterValidation::Name
                                                                 : CharacterValidation::EmailAddress;
      break;
    case ContentType::Password:
    case ContentType::Pin:
      lineType = LineType::SingleLine;
      inputType = InputType::Password;
      characterValidation =
          type == ContentType::Pin ? CharacterValidation::Integer : CharacterValidation::None;
      break;
    case ContentType::Custom:
      break;
  }
  // The input type decides whether the label is masked, so the label must be redrawn.
  UpdateLabel();
}

// Returns the character to insert, perhaps changed in case, or 0 to refuse it. The text is the one
// before insertion and still includes any selection. The numeric rules also read the caret and
// anchor, so these must be set to match before the call.
char32_t InputField::Validate(const std::string& textUtf8, int pos, char32_t ch) const {
  if (characterValidation == CharacterValidation::None) return ch;
  std::u32string t = Decode(textUtf8);
  int n = static_cast<int>(t.size());
  pos = std::clamp(pos, 0, n);
  switch (characterValidation) {
    case CharacterValidation::Integer:
    case CharacterValidation::Decimal: {
      bool startsWithDash = n > 0 && t[0] == '-';
      bool selectionAtStart = caret_ == 0 || anchor_ == 0;
      // With "-12" fully selected, typing 7 at position 0 is allowed, because the sign goes away
      // with the selection.
      bool dashSelected = startsWithDash && caret_ != anchor_ && selectionAtStart;
      // Nothing goes in front of a sign, unless the sign is being replaced.
      if (pos == 0 && startsWithDash && !dashSelected) return 0;
      if (IsDigit(ch)) return ch;
      // A sign is taken at the front or when the selection touches the front.
      if (ch == '-' && (pos == 0 || selectionAtStart)) return ch;
      // Point and comma share one allowance: after "1.5" neither is accepted again.
      if ((ch == '.' || ch == ',') && characterValidation == CharacterValidation::Decimal &&
          t.find_first_of(U".,") == std::u32string::npos)
        return ch;
      return 0;
    }
    case CharacterValidation::Alphanumeric:
      return IsAsciiLetter(ch) || IsDigit(ch) ? ch : 0;
    case CharacterValidation::Name: {
      // The start of the text behaves as if a space came before it, so the first letter is
      // capitalized and a leading space or apostrophe is refused.
      char32_t last = pos > 0 ? t[pos - 1] : U' ';
      if (IsLetter(ch)) {
        // Case follows the preceding character: "mcDONALD" becomes "Mcdonald". After an apostrophe
        // either case is kept, so both "O'Neil" and "O'neil" can be typed.
        if (IsLower(ch) && last == U' ') return ToUpper(ch);
        if (IsUpper(ch) && last != U' ' && last != U'\'') return ToLower(ch);
        return ch;
      }
      // One apostrophe is allowed in the whole text, and it must follow something other than a
      // space.
      if (ch == U'\'' && last != U' ' && last != U'\'' && t.find(U'\'') == std::u32string::npos) return ch;
      if (ch == U' ' && last != U' ' && last != U'\'') return ch;
      return 0;
    }
    case CharacterValidation::EmailAddress: {
      static const std::u32string specials = U"!#$%&'*+-/=?^_`{|}~";
      if (IsAsciiLetter(ch) || IsDigit(ch)) return ch;
      if (ch == U'@') return t.find(U'@') == std::u32string::npos ? ch : 0;
      if (specials.find(ch) != std::u32string::npos) return ch;
      if (ch == U'.') {
        char32_t last = pos > 0 ? t[pos - 1] : U' ';
        // The character now at the position will follow the inserted one, so both neighbours are
        // checked to keep two dots from meeting.
        char32_t next = pos < n ? t[pos] : U'\n';
        return last != U'.' && next != U'.' ? ch : 0;
      }
      return 0;
    }
    case CharacterValidation::None:
      break;
  }
  return ch;
}

// Replaces the whole text: strips what the line type forbids, applies validation and limit, then
// stores the result and brings the caret back into range. Listeners hear of it only if the stored
// text really differs.
void InputField::ApplyText(std::string value, bool notify, bool updateLabel) {
  std::u32string in = Decode(value);
  std::u32string kept;
  for (char32_t c : in) {
    if (c == 0) continue;
    // Breaks and tabs are removed rather than refused, so a pasted "a\nb" becomes "ab".
    if (lineType == LineType::SingleLine && (c == '\n' || c == '\t' || c == '\r')) continue;
    kept.push_back(c);
  }
  std::u32string out;
  if (onValidateInput || characterValidation != CharacterValidation::None) {
    // Checked one by one, as if typed at the end.
    caret_ = anchor_ = static_cast<int>(kept.size());
    // The caret was moved off the front first, otherwise the numeric rules would think the front
    // selected and take a sign anywhere: "1-2" is stored as "12".
    for (char32_t c : kept) {
      if (characterLimit_ > 0 && static_cast<int>(out.size()) >= characterLimit_) break;
      std::string sofar = Encode(out);
      int pos = static_cast<int>(out.size());
      // A custom validator replaces the built-in rules instead of adding to them.
      char32_t v = onValidateInput ? onValidateInput(sofar, pos, c) : Validate(sofar, pos, c);
      if (v != 0) out.push_back(v);
    }
  } else {
    out = characterLimit_ > 0 && static_cast<int>(kept.size()) > characterLimit_
              ? kept.substr(0, characterLimit_)
              : kept;
  }
  std::string next = Encode(out);
  int n = static_cast<int>(out.size());
  // The new text may be shorter than the old one, and the editing methods use both positions as
  // indices without checking them.
  caret_ = std::clamp(caret_, 0, n);
  anchor_ = std::clamp(anchor_, 0, n);
  bool changed = next != text_;
  text_ = std::move(next);
  // Runs after the text is stored, so a listener that reads the field sees the new value.
  if (changed && notify) onValueChanged.Invoke(text_);
  if (updateLabel) UpdateLabel();
}

void InputField::SetCaretPosition(int pos) { caret_ = anchor_ = std::clamp(pos, 0, length()); }

void InputField::SelectAll() {
  // The caret goes to the end and the anchor stays at the front, so extending with shift moves the
  // end.
  anchor_ = 0;
  caret_ = length();
}

std::string InputField::selectedText() const {
  std::u32string t = Decode(text_);
  // The caret may stand on either side of the anchor, depending on the direction of the selection.
  int a = std::min(caret_, anchor_), b = std::max(caret_, anchor_);
  return Encode(t.substr(a, b - a));
}

// Removes the selected text and puts the caret where it began. Nobody is notified, so a caller
// that gets true must call Edited once its own change is complete.
bool InputField::DeleteSelection() {
  if (caret_ == anchor_) return false;
  std::u32string t = Decode(text_);
  int a = std::min(caret_, anchor_), b = std::max(caret_, anchor_);
  t.erase(a, b - a);
  text_ = Encode(t);
  caret_ = anchor_ = a;
  return true;
}

void InputField::Edited() {
  onValueChanged.Invoke(text_);
  UpdateLabel();
}

void InputField::Insert(char32_t ch) {
  if (readOnly) return;
  // The new character will land at the start of the selection, so it is validated for that place.
  int at = std::min(caret_, anchor_);
  if (onValidateInput)
    ch = onValidateInput(text_, at, ch);
  else
    ch = Validate(text_, at, ch);
  // Refusal comes before the deletion, so a forbidden key leaves the selection untouched.
  if (ch == 0) return;
  bool deleted = DeleteSelection();
  // Measured after the deletion, so a full field can still have text replaced: with a limit of 5
  // and "hello", selecting two letters leaves 3 and the new one fits.
  if (characterLimit_ > 0 && length() >= characterLimit_) {
    if (deleted) Edited();
    return;
  }
  std::u32string t = Decode(text_);
  t.insert(t.begin() + caret_, ch);
  text_ = Encode(t);
  caret_ = anchor_ = caret_ + 1;
  Edited();
}

void InputField::ProcessText(std::string_view typed) {
  for (char32_t c : DecodeUtf8(typed)) {
    // Typed text only reaches a focused field; a line break may end the edit.
    if (!focused_) return;
    if (c == '\b') {
      ProcessKey(KeyCode::Backspace);
    } else if (c == '\n' || c == '\r') {
      // One line type takes the break as text; the others treat it as a submit.
      if (lineType == LineType::MultiLineNewline)
        Insert('\n');
      else
        Finish(true);
    } else if (c >= 0x20 && c != 0x7F) {
      // Remaining control characters, such as tab, are dropped.
      Insert(c);
    }
  }
}

void InputField::ProcessKey(KeyCode key, bool shift) {
  if (!focused_) return;
  // Measured before any edit; the branches that change the text do not use it afterwards.
  int n = length();
  switch (key) {
    case KeyCode::Backspace:
      if (readOnly) return;
      if (DeleteSelection()) {
        Edited();
      } else if (caret_ > 0) {
        std::u32string t = Decode(text_);
        // Removes one code point, however many bytes it takes in UTF-8.
        t.erase(caret_ - 1, 1);
        text_ = Encode(t);
        caret_ = anchor_ = caret_ - 1;
        Edited();
      }
      return;
    case KeyCode::Delete:
      if (readOnly) return;
      if (DeleteSelection()) {
        Edited();
      } else if (caret_ < n) {
        std::u32string t = Decode(text_);
        // The caret needs no move, as the following text shifts back to it.
        t.erase(caret_, 1);
        text_ = Encode(t);
        Edited();
      }
      return;
    case KeyCode::LeftArrow:
    case KeyCode::RightArrow: {
      int step = key == KeyCode::LeftArrow ? -1 : 1;
      if (shift) {
        // The anchor stays put, which is what makes or extends the selection.
        caret_ = std::clamp(caret_ + step, 0, n);
      } else if (caret_ != anchor_) {
        // An arrow without shift closes the selection at its edge and takes no step: with 2 to 5
        // selected, left goes to 2 and right to 5.
        caret_ = anchor_ = step < 0 ? std::min(caret_, anchor_) : std::max(caret_, anchor_);
      } else {
        caret_ = anchor_ = std::clamp(caret_ + step, 0, n);
      }
      return;
    }
    case KeyCode::UpArrow:
    case KeyCode::DownArrow:
      // Vertical arrows jump to the start or end of the whole text, not by lines.
      caret_ = key == KeyCode::UpArrow ? 0 : n;
      if (!shift) anchor_ = caret_;
      return;
    case KeyCode::Return:
      if (lineType == LineType::MultiLineNewline)
        Insert('\n');
      else
        Finish(true);
      return;
    case KeyCode::Escape:
      // Must be set before Finish, because deactivation reads it to decide on restoring the
      // original text.
      wasCanceled_ = true;
      Finish(false);
      return;
    default:
      return;
  }
}

void InputField::Finish(bool submitted) {
  // The copy keeps the submitted value fixed while listeners run, even if one of them changes the
  // text.
  std::string value = text_;
  // Submit listeners run while the field is still focused and before the end-of-edit event.
  if (submitted) onSubmit.Invoke(value);
  DeactivateInputField();
}

void InputField::ActivateInputField() {
  // Returning when already focused also protects the saved original text and the caret from a
  // second activation.
  if (focused_ || !isActiveAndEnabled()) return;
  focused_ = true;
  wasCanceled_ = false;
  originalText_ = text_;
  if (onFocusSelectAll)
    SelectAll();
  else
    SetCaretPosition(length());
  UpdateLabel();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before any listener can run, so a nested call from one returns at once and the edit
  // ends a single time.
  focused_ = false;
  // Goes through ApplyText with notification, so listeners learn that the text went back.
  if (wasCanceled_ && restoreOriginalTextOnEscape) ApplyText(originalText_, true);
  wasCanceled_ = false;
  anchor_ = caret_;
  UpdateLabel();
  // Sent last, after a possible restore, so listeners get the final text.
  onEndEdit.Invoke(text_);
}

// Finds the gap between characters nearest to a screen point. Whenever the label or its layout
// cannot answer, the end of the text is returned.
int InputField::CaretAt(Vector2 screenPoint, const Camera* camera) const {
  Text* label = textComponent.get();
  RectTransform* rt = label ? label->rectTransform() : nullptr;
  Vector2 local;
  if (!rt || !RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, screenPoint, camera, local))
    return length();
  TextLayout layout = label->Layout();
  // Glyphs stand for the characters of the text other than line breaks.
  std::vector<int> charOfGlyph;
  std::u32string t = Decode(text_);
  for (int i = 0; i < static_cast<int>(t.size()); ++i)
    if (t[i] != '\n' && t[i] != '\r') charOfGlyph.push_back(i);
  // Glyphs are matched to characters by order alone, so differing counts leave no usable match.
  if (layout.glyphs.empty() || charOfGlyph.size() != layout.glyphs.size()) return length();
  // The first line whose bottom is below the point, then the nearest glyph edge on it.
  int line = layout.glyphs.back().line;
  // Local y grows upwards, so the first glyph whose bottom is at or below the point gives the
  // line; a point under all of them keeps the last line.
  for (const TextGlyph& g : layout.glyphs)
    if (local.y >= g.box.yMin()) {
      line = g.line;
      break;
    }
  int best = length();
  float bestDistance = 1e30f;
  for (size_t i = 0; i < layout.glyphs.size(); ++i) {
    const TextGlyph& g = layout.glyphs[i];
    if (g.line != line) continue;
    // The left edge stands for the gap before the character and the right edge for the one after:
    // with character 3 spanning x 30 to 40, a point at 37 is 3 from the right edge and gives 4.
    for (int edge = 0; edge < 2; ++edge) {
      float d = std::fabs(local.x - (edge ? g.box.xMax() : g.box.xMin()));
      if (d < bestDistance) {
        bestDistance = d;
        best = charOfGlyph[i] + edge;
      }
    }
  }
  return std::clamp(best, 0, length());
}

void InputField::UpdateLabel() {
  if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
  Text* label = textComponent.get();
  if (!label) return;
  if (inputType == InputType::Password) {
    std::string masked;
    // One mask character per code point, so the mask has the length the user typed and not the
    // byte count.
    for (int i = length(); i > 0; --i) AppendUtf8(masked, asteriskChar);
    label->SetText(masked);
  } else {
    label->SetText(text_);
  }
}

void InputField::OnPointerDown(PointerEventData& e) {
  // Read before the base call, so a press on an unfocused field does not place the caret even if
  // that call brings focus.
  bool hadFocus = focused_;
  Selectable::OnPointerDown(e);
  if (hadFocus && e.button == InputButton::Left && inputType != InputType::Password)
    SetCaretPosition(CaretAt(e.position, e.pressEventCamera.get()));
}

void InputField::OnPointerClick(PointerEventData& e) {
  if (e.button != InputButton::Left || !IsInteractable()) return;
  ActivateInputField();
}

void InputField::OnSubmit(BaseEventData&) {
  if (!IsInteractable() || focused_) return;
  ActivateInputField();
  // Update compares this with the current frame and skips input for the rest of it.
  activatedBySubmitFrame_ = Time::frameCount();
}

void InputField::OnSelect(BaseEventData& e) {
  Selectable::OnSelect(e);
  if (IsInteractable()) ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& e) {
  // The edit ends before the base class handles losing the selection.
  DeactivateInputField();
  Selectable::OnDeselect(e);
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  UpdateLabel();
}

void InputField::OnDisable() {
  // A disabled field must not stay focused, so the edit ends here with its usual events.
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::Update() {
  Selectable::Update();
  if (!focused_) return;
  if (!IsInteractable()) {
    // A field that stops being interactable during an edit ends it instead of holding the focus.
    DeactivateInputField();
    return;
  }
  // The Return that focused the field does not also end the edit.
  if (activatedBySubmitFrame_ == Time::frameCount()) return;
  // Characters go in before the keys below are handled, so letters typed in the same frame as
  // Return are part of the submitted text.
  ProcessText(Input::inputString());
  // Input has no modifier keys, so arrows never extend the selection here.
  for (KeyCode k : {KeyCode::Backspace, KeyCode::Delete, KeyCode::LeftArrow, KeyCode::RightArrow,
                    KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::Return, KeyCode::Escape})
    if (focused_ && Input::GetKeyDown(k)) ProcessKey(k);
}

void InputField::Serialize(Archive& ar) {
  Selectable::Serialize(ar);
  ContentType type = contentType_;
  ar("contentType", type);
  ar("lineType", lineType);
  ar("inputType", inputType);
  ar("characterValidation", characterValidation);
  ar("characterLimit", characterLimit_);
  ar("readOnly", readOnly);
  ar("textComponent", textComponent);
  ar("placeholder", placeholder);
  // Read into a copy, so that the loaded text goes through ApplyText and its rules instead of
  // straight into the field.
  std::string value = text_;
  ar("text", value);
  if (ar.reading()) {
    // Applied only when saved, because it overwrites the line type, input type and validation just
    // read, which must survive on their own otherwise.
    if (ar.has("contentType")) SetContentType(type);
    characterLimit_ = std::max(0, characterLimit_);
    // Comes last, as it needs the final line type, validation and limit. It is silent: listeners
    // should not take loading for an edit, and OnEnable refreshes the label.
    ApplyText(value, false, false);
  }
}

}  // namespace engine
