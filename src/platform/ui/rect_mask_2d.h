#pragma once
// RectMask2D: cuts the drawing and the pointer hits of everything below to this element's box.
#include "platform/core/component.h"

namespace sw::ui {

class RectMask2D : public ComponentT<RectMask2D> {};

}  // namespace sw::ui
