#pragma once
// LocalizeText: keeps one interface label in the selected language. While enabled it follows
// every change of language; a label hidden meanwhile catches up when shown again.
#include <string>

#include "platform/localization/localized_string.h"
#include "platform/ui/text.h"

namespace Core {

class LocalizeText : public sw::ComponentT<LocalizeText> {
 public:
  sw::LocalizedString _localString;
  /// The label written to; when not set, the label on this object (found at the first write).
  sw::Ref<sw::ui::Text> _text;

  LocalizeText() = default;
  /// A copy keeps a label set in the scene but finds its own object's label by itself.
  LocalizeText(const LocalizeText& o);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void SetText(std::string value);

 private:
  bool text_looked_up_ = false;  // _text is the label found on this object, not a scene setting
};

}  // namespace Core
