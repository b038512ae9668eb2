#pragma once
// Dropdown: shows the chosen option; a click or submit opens a list of the options on top of
// everything, where the pointer or directional input picks one. Cancel or a click outside
// closes the list without a change.
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/ui/selectable.h"

namespace sw::ui {

class Text;

class Dropdown : public ComponentT<Dropdown, Selectable>,
                 public PointerClickHandler,
                 public SubmitHandler,
                 public CancelHandler {
 public:
  struct OptionData {
    std::string text;
  };

  std::vector<OptionData> options;
  /// Shows the chosen option's text.
  Ref<Text> captionText;
  /// Look of the open list, in canvas units.
  float itemHeight = 56;
  float itemFontSize = 30;
  Color listColor{0.1f, 0.1f, 0.14f, 0.97f};
  Color itemColor{0.2f, 0.2f, 0.26f, 1};
  Color chosenItemColor{0.3f, 0.32f, 0.5f, 1};
  /// Fired with the new index when the choice changes through the widget or SetValue.
  Event<int> onValueChanged;

  int value() const { return value_; }
  /// Chooses an option (clamped to the list) and tells the listeners on a change.
  void SetValue(int index);
  /// Chooses an option without telling anyone (loading settings).
  void SetValueWithoutNotify(int index);
  void ClearOptions();
  void AddOptions(const std::vector<std::string>& texts);
  /// Rewrites the caption from the chosen option.
  void RefreshShownValue();

  /// Opens the list and selects the chosen option in it.
  void Show();
  /// Closes the list and gives the selection back to the drop-down if the list had it.
  void Hide();
  bool IsExpanded() const { return static_cast<bool>(list_); }
  /// The open list's root object, or null.
  GameObject* list() const { return list_.get(); }

  void Awake() override;
  void OnDisable() override;
  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit(BaseEventData& e) override;
  void OnCancel(BaseEventData& e) override;

  /// Called by the list's entries.
  void OnItemChosen(int index);

 private:
  int Clean(int index) const;
  Ref<GameObject> list_;
  int value_ = 0;
};

/// One entry of an open drop-down list.
class DropdownItem : public ComponentT<DropdownItem, Selectable>,
                     public PointerClickHandler,
                     public SubmitHandler,
                     public CancelHandler {
 public:
  Ref<Dropdown> owner;
  int index = 0;
  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit(BaseEventData& e) override;
  void OnCancel(BaseEventData& e) override;
};

/// The invisible screen-wide layer under an open list: a click on it closes the list.
class DropdownBlocker : public ComponentT<DropdownBlocker>, public PointerClickHandler {
 public:
  Ref<Dropdown> owner;
  void OnPointerClick(PointerEventData& e) override;
};

}  // namespace sw::ui
