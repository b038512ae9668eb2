#pragma once
// InputProcessor: a value processor of a binding or an action, parsed from text such as
// "StickDeadzone(min=0.8)" or "NormalizeVector2,ScaleVector2(x=2,y=2)".
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace sw {

class InputProcessor {
 public:
  /// Parses a processor list. Unknown processors and malformed parameters are reported in
  /// `warnings` and left out, so a typo in the data weakens one binding instead of the game.
  static std::vector<InputProcessor> ParseList(std::string_view text,
                                               std::vector<std::string>* warnings = nullptr);
  /// Runs a list in order over a value (a vector, or a single value in x).
  static Vec2 ApplyAll(const std::vector<InputProcessor>& list, Vec2 value, bool is_vector);

  Vec2 Apply(Vec2 value, bool is_vector) const;
  const std::string& name() const { return name_; }

 private:
  enum class Kind { StickDeadzone, AxisDeadzone, NormalizeVector2, InvertVector2, ScaleVector2 };
  Kind kind_ = Kind::StickDeadzone;
  std::string name_;
  float a_ = 0, b_ = 0;  // min/max, x/y or invertX/invertY by kind
};

}  // namespace sw
