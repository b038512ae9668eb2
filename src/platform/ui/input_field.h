#pragma once
// InputField: a one-line text entry. Clicking or submitting starts editing (and the system's
// text input, so accents and on-screen keyboards work); Enter or leaving the field ends it.
#include <string>

#include "platform/core/event.h"
#include "platform/ui/selectable.h"

namespace sw::ui {

class Text;
class Graphic;

class InputField : public ComponentT<InputField, Selectable>,
                   public PointerClickHandler,
                   public SubmitHandler,
                   public UpdateSelectedHandler {
 public:
  /// Shows the text (with a caret while editing).
  Ref<Text> textComponent;
  /// Shown while the text is empty and the field is not being edited.
  Ref<Graphic> placeholder;
  /// Most characters (code points) kept; 0 for no limit.
  int characterLimit = 0;
  /// Fired with the text after each change while editing.
  Event<std::string> onValueChanged;
  /// Fired with the text when editing ends.
  Event<std::string> onEndEdit;
  /// Fired with the text, after onEndEdit, when a submit (Enter, the south button) ends editing.
  Event<std::string> onSubmit;

  const std::string& text() const { return text_; }
  /// Sets the text (cut to the limit) and tells onValueChanged on a change.
  void SetText(const std::string& t);
  void SetTextWithoutNotify(const std::string& t);
  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  void OnDisable() override;
  void LateUpdate() override;
  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit(BaseEventData& e) override;
  void OnDeselect(BaseEventData& e) override;
  void OnMove(AxisEventData& e) override;
  void OnUpdateSelected(BaseEventData& e) override;

 private:
  std::string Limit(const std::string& t) const;
  void Refresh();
  std::string text_;
  bool focused_ = false;
  long focus_frame_ = -1;
};

/// Number of UTF-8 code points in s.
int Utf8Length(const std::string& s);
/// s without its last UTF-8 code point.
std::string Utf8DropLast(const std::string& s);
/// The first n code points of s, never cutting a character in two.
std::string Utf8Prefix(const std::string& s, int n);

}  // namespace sw::ui
