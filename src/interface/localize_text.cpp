/*
 * Writes a localized string into a Text, once in Awake and then on changes reported while the
 * component is enabled.
 */
#include "interface/localize_text.h"

#include "platform/core/game_object.h"

namespace Core {

// A Text found by lookup came from the source's own object, so the copy starts with null and finds
// its own; an assigned one is kept.
LocalizeText::LocalizeText(const LocalizeText& o)
    : ComponentT(o), _localString(o._localString), _text(o.text_looked_up_ ? nullptr : o._text) {}

void LocalizeText::Awake() {
  SetText(_localString.GetLocalizedString());
}

void LocalizeText::OnEnable() {
  _localString.AddStringChanged(this, &LocalizeText::SetText);
}

void LocalizeText::OnDisable() {
  _localString.RemoveStringChanged(this, &LocalizeText::SetText);
}

void LocalizeText::SetText(std::string value) {
  if (!_text) {
    _text = GetComponent<sw::ui::Text>();
    text_looked_up_ = true;
  }
  if (sw::ui::Text* t = _text.get()) t->text = std::move(value);
}

}  // namespace Core
