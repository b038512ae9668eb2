// Shapes more than one family of the art draws.
#include <cmath>

#include "content/art.h"

namespace sw::content {

std::vector<Vec2> HeartPoints(Vec2 centre, float scale, int points) {
  std::vector<Vec2> pts;
  for (int i = 0; i < points; ++i) {
    float t = i / static_cast<float>(points) * 6.2831853f;
    pts.push_back({centre.x + scale * 16 * std::pow(std::sin(t), 3.0f),
                   centre.y - scale * (13 * std::cos(t) - 5 * std::cos(2 * t) -
                                       2 * std::cos(3 * t) - std::cos(4 * t))});
  }
  return pts;
}

}  // namespace sw::content
