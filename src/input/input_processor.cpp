/*
 * Parses processor text into a list and runs that list over control values. ParseList splits the
 * text into items, matches each name without regard to case and stores up to two numbers, whose
 * meaning depends on the kind. ApplyAll then feeds each processor's result to the next through
 * Apply. Bad items cost a warning, not an exception.
 */
#include "input/input_processor.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

#include "input/input_system.h"
#include "platform/core/float_chars.h"

namespace sw {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// The whole trimmed text must be a finite number, so trailing characters are refused. The
// lower-case words true and false become 1 and 0, which suits the invert switches.
std::optional<float> ParseNumber(std::string_view s) {
  s = Trim(s);
  if (s == "true") return 1.0f;
  if (s == "false") return 0.0f;
  float v = 0;
  auto [end, ec] = FloatFromChars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Scales a deflection between the dead-zone bounds to 0..1; a bound left at 0 takes the
// input layer's default.
float Deadzone(float magnitude, float min, float max) {
  // With min=0.8 and no max, the range is 0.8 to 0.925, so 0.85 gives 0.05 / 0.125 = 0.4. An
  // explicit 0 also counts as unset.
  if (min == 0) min = InputSystem::defaultDeadzoneMin;
  if (max == 0) max = InputSystem::defaultDeadzoneMax;
  if (magnitude < min) return 0;
  // Bounds that are equal or reversed act as a plain step, which also avoids dividing by zero
  // below.
  if (magnitude > max || max <= min) return 1;
  return std::min(1.0f, (magnitude - min) / (max - min));
}

}  // namespace

std::vector<InputProcessor> InputProcessor::ParseList(std::string_view text,
                                                      std::vector<std::string>* warnings) {
  std::vector<InputProcessor> out;
  auto warn = [&](std::string w) {
    if (warnings) warnings->push_back(std::move(w));
  };
  // Split at commas or semicolons outside parentheses.
  std::vector<std::string_view> items;
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    // One step past the end a comma is supplied, so the last item is closed like the others.
    char c = i < text.size() ? text[i] : ',';
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if ((c == ',' || c == ';') && depth <= 0) {
      std::string_view item = Trim(text.substr(start, i - start));
      if (!item.empty()) items.push_back(item);
      start = i + 1;
      // Reset at each split so that a stray ")" in one item does not upset the nesting count of
      // the next.
      depth = 0;
    }
  }
  for (std::string_view item : items) {
    std::string_view name = item;
    std::string_view params;
    if (size_t open = item.find('('); open != std::string_view::npos) {
      if (item.back() != ')') {
        warn("malformed processor \"" + std::string(item) + "\"");
        continue;
      }
      name = Trim(item.substr(0, open));
      params = item.substr(open + 1, item.size() - open - 2);
    }
    InputProcessor p;
    p.name_ = std::string(name);
    std::string key = Lower(name);
    // Both stay empty for NormalizeVector2, so it accepts no parameters; the empty-name test below
    // keeps "=1" from matching them.
    std::string pa, pb;  // parameter names of this kind
    if (key == "stickdeadzone") {
      p.kind_ = Kind::StickDeadzone, pa = "min", pb = "max";
    } else if (key == "axisdeadzone") {
      p.kind_ = Kind::AxisDeadzone, pa = "min", pb = "max";
    } else if (key == "normalizevector2") {
      p.kind_ = Kind::NormalizeVector2;
    } else if (key == "invertvector2") {
      // Starting from 1 makes a bare InvertVector2 flip both axes, and "inverty=false" leaves y as
      // it was.
      p.kind_ = Kind::InvertVector2, pa = "invertx", pb = "inverty", p.a_ = p.b_ = 1;
    } else if (key == "scalevector2") {
      p.kind_ = Kind::ScaleVector2, pa = "x", pb = "y", p.a_ = p.b_ = 1;
    } else {
      warn("unknown processor \"" + std::string(name) + "\"");
      continue;
    }
    bool ok = true;
    size_t pos = 0;
    while (ok && pos < params.size()) {
      size_t comma = params.find(',', pos);
      std::string_view param =
          params.substr(pos, comma == std::string_view::npos ? comma : comma - pos);
      pos = comma == std::string_view::npos ? params.size() : comma + 1;
      if (Trim(param).empty()) continue;
      size_t eq = param.find('=');
      std::optional<float> v =
          eq == std::string_view::npos ? std::nullopt : ParseNumber(param.substr(eq + 1));
      std::string pname = eq == std::string_view::npos ? "" : Lower(Trim(param.substr(0, eq)));
      if (!v || (pname != pa && pname != pb) || pname.empty()) {
        warn("bad parameter \"" + std::string(Trim(param)) + "\" of processor \"" + p.name_ + "\"");
        // One bad parameter drops the whole processor, so it does not run with half its settings.
        ok = false;
        break;
      }
      (pname == pa ? p.a_ : p.b_) = *v;
    }
    if (ok) out.push_back(p);
  }
  return out;
}

Vec2 InputProcessor::Apply(Vec2 value, bool is_vector) const {
  switch (kind_) {
    case Kind::StickDeadzone: {
      float m = is_vector ? value.Magnitude() : std::fabs(value.x);
      // Rest returns early, as the scaling below divides by m. Otherwise only the length changes:
      // with default bounds (0.3, 0.4) has length 0.5, becomes 0.46875 long and gives (0.28125,
      // 0.375).
      if (m <= 0) return {};
      float scaled = Deadzone(m, a_, b_);
      return value * (scaled / m);
    }
    case Kind::AxisDeadzone:
      if (is_vector) {
        // Each axis is scaled on its own and gets its sign back. The last factor holds a centred
        // axis at zero even if the bounds would lift it.
        return {std::copysign(Deadzone(std::fabs(value.x), a_, b_), value.x) * (value.x != 0),
                std::copysign(Deadzone(std::fabs(value.y), a_, b_), value.y) * (value.y != 0)};
      }
      return {std::copysign(Deadzone(std::fabs(value.x), a_, b_), value.x) * (value.x != 0), 0};
    case Kind::NormalizeVector2:
      return value.Normalized();
    case Kind::InvertVector2:
      return {a_ != 0 ? -value.x : value.x, b_ != 0 ? -value.y : value.y};
    case Kind::ScaleVector2:
      return {value.x * a_, value.y * b_};
  }
  return value;
}

Vec2 InputProcessor::ApplyAll(const std::vector<InputProcessor>& list, Vec2 value, bool is_vector) {
  // Order matters: normalizing (3, 4) and then scaling by 2 gives (1.2, 1.6), while the reverse
  // order gives (0.6, 0.8).
  for (const auto& p : list) value = p.Apply(value, is_vector);
  return value;
}

}  // namespace sw
