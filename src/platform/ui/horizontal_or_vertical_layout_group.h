#pragma once
// Rows and columns: children side by side (horizontal) or one under another (vertical).
#include "platform/ui/layout_group.h"

namespace sw::ui {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  /// Sets the children's size along that axis: the main axis shares the space equally, the
  /// cross axis fills it. Off keeps each child's own size.
  bool childControlWidth = false;
  bool childControlHeight = false;

  void Arrange(const std::vector<RectTransform*>& children, Vec2 inner) override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
  void AppendSettings(std::vector<float>& out) const override;

 private:
  bool vertical_;
};

class HorizontalLayoutGroup
    : public ComponentT<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
 public:
  HorizontalLayoutGroup() : ComponentT(false) {}
};

class VerticalLayoutGroup
    : public ComponentT<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
 public:
  VerticalLayoutGroup() : ComponentT(true) {}
};

}  // namespace sw::ui
