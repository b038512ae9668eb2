/*
 * Turns a colour index into a cursor picture's name and shows it, rejecting indices outside the
 * name list.
 */
#include "content/cursor_color.h"

#include "content/sprite_names.h"
#include "platform/render/cursor.h"

namespace sw::content {

bool SetCursorColor(int index) {
  const auto& names = CursorNames();
  if (index < 0 || index >= static_cast<int>(names.size())) return false;
  return Cursor::Set(names[static_cast<size_t>(index)], kCursorHotSpot);
}

}  // namespace sw::content
