#include "platform/ui/input_field.h"

#include <cmath>

#include "platform/core/time.h"
#include "platform/devices/devices.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"
#include "platform/ui/text_input.h"

namespace sw::ui {
namespace {
bool Continuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}
}  // namespace

int Utf8Length(const std::string& s) {
  int n = 0;
  for (unsigned char c : s) n += !Continuation(c);
  return n;
}

std::string Utf8DropLast(const std::string& s) {
  if (s.empty()) return s;
  size_t i = s.size() - 1;
  while (i > 0 && Continuation(static_cast<unsigned char>(s[i]))) --i;
  return s.substr(0, i);
}

std::string Utf8Prefix(const std::string& s, int n) {
  int count = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (!Continuation(static_cast<unsigned char>(s[i]))) {
      if (count == n) return s.substr(0, i);
      ++count;
    }
  }
  return s;
}

std::string InputField::Limit(const std::string& t) const {
  std::string clean;
  // Line breaks and other control characters have no place in a one-line field.
  for (char c : t)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) clean += c;
  return characterLimit > 0 ? Utf8Prefix(clean, characterLimit) : clean;
}

void InputField::SetTextWithoutNotify(const std::string& t) {
  text_ = Limit(t);
  Refresh();
}

void InputField::SetText(const std::string& t) {
  std::string c = Limit(t);
  if (c == text_) return;
  text_ = c;
  Refresh();
  onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
  if (focused_ || !IsActive() || !IsInteractable()) return;
  focused_ = true;
  focus_frame_ = Time::frameCount();
  TextInput::Start();
  Refresh();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  focused_ = false;
  TextInput::Stop();
  Refresh();
  onEndEdit.Invoke(text_);
}

void InputField::Refresh() {
  if (Text* t = textComponent.get()) {
    // The caret blinks on real time so it shows while play is stopped.
    bool caret = focused_ && std::fmod(Time::unscaledTime(), 1.0) < 0.5;
    t->text = text_ + (caret ? "|" : "");
  }
  if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty() && !focused_);
}

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::LateUpdate() {
  Selectable::LateUpdate();
  Refresh();
}

void InputField::OnPointerClick(PointerEventData& e) {
  if (e.button != MouseButton::Left) return;
  ActivateInputField();
}

void InputField::OnSubmit(BaseEventData&) {
  // The Enter that started editing this frame must not end it at once.
  if (focused_ && focus_frame_ != Time::frameCount()) {
    DeactivateInputField();
    onSubmit.Invoke(text_);
  } else {
    ActivateInputField();
  }
}

void InputField::OnDeselect(BaseEventData& e) {
  DeactivateInputField();
  Selectable::OnDeselect(e);
}

void InputField::OnMove(AxisEventData& e) {
  // While editing, arrow keys belong to the text, not to the focus. A gamepad's d-pad or stick
  // types nothing: it ends the editing and moves on, or a pad alone could never leave the field.
  if (focused_) {
    bool arrow_key = false;
    for (const char* key : {"leftArrow", "rightArrow", "upArrow", "downArrow"}) {
      const ButtonState k = Devices::Key(key);
      arrow_key = arrow_key || k.held || k.down;
    }
    if (arrow_key) {
      e.used = true;
      return;
    }
    DeactivateInputField();
  }
  Selectable::OnMove(e);
}

void InputField::OnUpdateSelected(BaseEventData&) {
  if (!focused_) return;
  std::string t = text_;
  if (Devices::GetKeyDown("backspace")) t = Utf8DropLast(t);
  t += Devices::textInput();
  SetText(t);
}

}  // namespace sw::ui
